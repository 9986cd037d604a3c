#pragma once

#include <string>

#include "plenko/devtools/internal/filewatcher.h"

namespace plenko {

/// Live reload: watches the pictures, sheets, sounds, fonts and tile maps the game
/// loaded and, once per frame, loads again the ones that changed on disk, so
/// that everything showing or playing them takes the new contents without
/// the game doing anything (see Director::setWatchResources).
///
/// Made by the director only while watching is on: with it off there is no
/// inotify descriptor and nothing is done per frame or per load beyond one
/// test of a null pointer. Each file whose new contents were taken writes
/// one Debug line, "[ResourceWatch]: reloaded <file>"; one that does not
/// decode keeps the old contents and writes one Warning line (its family's);
/// so does one replaced by anything but a regular file (a link to a device,
/// a FIFO, a folder), which its loader refuses without reading or waiting.
/// When the system's event queue overflowed, one Warning line says so and
/// the files found changed by their size and time are loaded again.
///
/// Internal. Frame-loop thread only, with the GL context current.
class ResourceWatch {
public:
    /// Opens the watcher and watches every file loaded so far. Logs one
    /// Warning line when the system gives no inotify descriptor (nothing is
    /// then reloaded).
    ResourceWatch();
    /// Stops watching.
    ~ResourceWatch();
    ResourceWatch(const ResourceWatch&) = delete;
    ResourceWatch& operator=(const ResourceWatch&) = delete;

    /// Once per frame: loads again every watched file that was written or
    /// replaced since the last call, each once, in the order pictures,
    /// sheets, sounds, fonts, maps.
    void reloadChanged();

private:
    // The loaders' notes (setLoadedFileListener), to the watch that is on.
    static void noteLoaded(const std::string& name);
    void watchName(const std::string& name);

    FileWatcher watcher;
};

} // namespace plenko
