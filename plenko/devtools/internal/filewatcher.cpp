/*
 * Follows a set of files through one inotify descriptor. watch() puts a watch on a file's folder
 * and notes the file's present state; takeChanges() drains the queue, turns each event's folder
 * and name back into a path and keeps the paths found in files. The noted states are refreshed for
 * what changed, and are compared with the disk only after the queue overflowed, when the events
 * alone no longer tell everything.
 */
#include "plenko/devtools/internal/filewatcher.h"

#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace plenko {

namespace {

constexpr std::uint32_t kChangeEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
// A regular file's creation is followed by its writer's close: only the
// close counts. Anything else made under a watched name is done at once.
constexpr std::uint32_t kWatchedEvents = kChangeEvents | IN_CREATE;

// lstat, not stat: a link put at path must count as a link even when it leads to a regular file. A
// path that is gone again gives false.
bool madeAsNonRegular(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

void addOnce(std::vector<std::string>& changed, const std::string& path)
{
    if (std::find(changed.begin(), changed.end(), path) == changed.end())
        changed.push_back(path);
}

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
        const int wd = inotify_add_watch(fd, folder.c_str(), kWatchedEvents | IN_ONLYDIR);
        if (wd < 0)
            return false;
        folders[wd] = folder;
        watchOfFolder[folder] = wd;
    }
    // Looked at after the folder's watch is in place, so a write between the two steps still
    // arrives as an event.
    files.emplace(path, look(path));
    return true;
}

bool FileWatcher::isWatched(const std::string& path) const
{
    return files.count(path) != 0;
}

std::vector<std::string> FileWatcher::takeChanges(bool* overflowed)
{
    std::vector<std::string> changed;
    bool lost = false;
    if (fd >= 0) {
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            const ssize_t length = read(fd, buffer, sizeof buffer);
            // The descriptor is non-blocking, so an empty queue ends the loop here with EAGAIN
            // instead of holding the thread.
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // len counts the name with its zero padding, so this lands on the next event's
                // header.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW)
                    lost = true;
                // The overflow event carries wd -1, which no folder has, so it is skipped here
                // once lost is set.
                const auto folder = folders.find(event->wd);
                if (folder == folders.end() || event->len == 0 || !(event->mask & kWatchedEvents))
                    continue;
                const std::string path = (folder->second == "/" ? "" : folder->second) + "/" + event->name;
                if (!files.count(path))
                    continue;
                if ((event->mask & kChangeEvents) || madeAsNonRegular(path))
                    addOnce(changed, path);
            }
        }
    }
    // Noted after the queue is drained, so that an overflow check, now or in a later call,
    // compares with the newest state.
    for (const std::string& path : changed)
        files[path] = look(path);
    if (lost)
        findChangedByLooking(changed);
    if (overflowed)
        *overflowed = lost;
    return changed;
}

bool FileWatcher::Seen::operator==(const Seen& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
}

FileWatcher::Seen FileWatcher::look(const std::string& path)
{
    Seen seen;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return seen;
    seen.device = info.st_dev;
    seen.inode = info.st_ino;
    seen.size = info.st_size;
    seen.modifiedSeconds = info.st_mtim.tv_sec;
    seen.modifiedNanoseconds = info.st_mtim.tv_nsec;
    return seen;
}

void FileWatcher::findChangedByLooking(std::vector<std::string>& changed)
{
    for (auto& [path, seen] : files) {
        // A deleted file looks all zero, so after an overflow its removal counts as a change too.
        const Seen now = look(path);
        if (now == seen)
            continue;
        seen = now;
        addOnce(changed, path);
    }
}

} // namespace plenko
