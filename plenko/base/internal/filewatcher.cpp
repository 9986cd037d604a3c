/*
 * Turns inotify events on folders into the paths of watched files that changed. watch() registers
 * a file's folder once and remembers the file; takeChanges() joins folder and event name back into
 * a path and looks it up among those files. The lookup compares text, so paths must have gone
 * through canonicalPath() first.
 */
#include "plenko/base/internal/filewatcher.h"

#include <limits.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace plenko {

namespace {

constexpr std::uint32_t kChangeEvents = IN_CLOSE_WRITE | IN_MOVED_TO;

} // namespace

FileWatcher::FileWatcher() : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

FileWatcher::~FileWatcher()
{
    if (fd >= 0)
        close(fd);
}

bool FileWatcher::isOpen() const
{
    return fd >= 0;
}

bool FileWatcher::watch(const std::string& path)
{
    if (fd < 0)
        return false;
    if (files.count(path))
        return true;
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == 0 ? "/" : slash == std::string::npos ? "." : path.substr(0, slash);
    if (!watchOfFolder.count(folder)) {
        const int wd = inotify_add_watch(fd, folder.c_str(), kChangeEvents | IN_ONLYDIR);
        if (wd < 0)
            return false;
        folders[wd] = folder;
        watchOfFolder[folder] = wd;
    }
    files.insert(path);
    return true;
}

bool FileWatcher::isWatched(const std::string& path) const
{
    return files.count(path) != 0;
}

std::vector<std::string> FileWatcher::takeChanges()
{
    std::vector<std::string> changed;
    if (fd < 0)
        return changed;
    // Events are read in place through a cast pointer, so the buffer needs the alignment of
    // inotify_event.
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = read(fd, buffer, sizeof buffer);
        // With the queue empty, the non-blocking read fails instead of waiting, which ends the
        // loop.
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in length: len counts the name bytes, padding included, after the fixed
            // part. Advancing before the checks lets continue skip an event without reading it
            // again.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = folders.find(event->wd);
            if (folder == folders.end() || event->len == 0 || !(event->mask & kChangeEvents))
                continue;
            // The root is already a slash, so it is dropped before joining: "/" and "a.png" give
            // "/a.png", not "//a.png", which would match no entry in files.
            const std::string path = (folder->second == "/" ? "" : folder->second) + "/" + event->name;
            if (files.count(path) && std::find(changed.begin(), changed.end(), path) == changed.end())
                changed.push_back(path);
        }
    }
    return changed;
}

std::string FileWatcher::canonicalPath(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved))
        return path;
    const std::string base(resolved);
    return (base == "/" ? "" : base) + "/" + name;
}

} // namespace plenko
