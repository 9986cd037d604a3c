#include "plenko/devtools/internal/resourcewatch.h"

#include <vector>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/reloadfamilies.h"
#include "plenko/base/internal/reloadnotices.h"
#include "plenko/base/resourcepath.h"

namespace plenko {

namespace {

// The watch that loaders report to; null while watching is off.
ResourceWatch* s_active = nullptr;

} // namespace

ResourceWatch::ResourceWatch()
{
    if (!watcher.isOpen()) {
        logAt(LogLevel::Warning, "[ResourceWatch]: the system gives no file watch: files are not reloaded");
        return;
    }
    s_active = this;
    setLoadedFileListener(&ResourceWatch::noteLoaded);
    std::vector<std::string> names;
    listLoadedPictures(names);
    listLoadedSheets(names);
    listLoadedSounds(names);
    listLoadedFonts(names);
    listLoadedMaps(names);
    for (const std::string& name : names)
        watchName(name);
}

ResourceWatch::~ResourceWatch()
{
    if (s_active != this)
        return;
    s_active = nullptr;
    setLoadedFileListener(nullptr);
}

void ResourceWatch::noteLoaded(const std::string& name)
{
    if (s_active)
        s_active->watchName(name);
}

void ResourceWatch::watchName(const std::string& name)
{
    watcher.watch(canonicalFilePath(ResourcePath::find(name)));
}

void ResourceWatch::reloadChanged()
{
    bool overflowed = false;
    const std::vector<std::string> changed = watcher.takeChanges(&overflowed);
    if (overflowed)
        logAt(LogLevel::Warning,
              "[ResourceWatch]: the system's queue of file events overflowed: every watched file was checked by "
              "its size and time instead");
    for (const std::string& path : changed) {
        // Pictures first: a sheet whose picture changed checks its frames
        // against the new size.
        bool taken = reloadPictures(path);
        taken = reloadSheets(path) || taken;
        taken = reloadSounds(path) || taken;
        taken = reloadFonts(path) || taken;
        taken = reloadMaps(path) || taken;
        // Once every family holds the new contents: a sprite cut from a
        // sheet sees its new picture and its new frames together.
        ReloadNotices::deliver();
        if (taken)
            logAt(LogLevel::Debug, "[ResourceWatch]: reloaded %s", path.c_str());
    }
}

} // namespace plenko
