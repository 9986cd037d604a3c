#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace plenko {

/// Tells which of a set of files were written or replaced, through inotify.
///
/// The folders of the files are watched, not the files: a file replaced by
/// a rename (as editors and exporters save) is a new inode that a watch on
/// the old one would never see. A file counts as changed when a writer
/// closes it (IN_CLOSE_WRITE) or another file is renamed onto its name
/// (IN_MOVED_TO), so a file written in several steps is seen once, whole,
/// when its writer is done. A link, FIFO, device node or folder made in its
/// place (IN_CREATE of anything but a regular file) counts too, so that the
/// loader gets to refuse it.
///
/// When the system's event queue overflows, events were lost: every watched
/// file is then checked against what was last seen of it (its inode, size
/// and modification time) and the ones that differ count as changed.
///
/// Internal. Not thread-safe: one thread owns it.
class FileWatcher {
public:
    /// Opens a non-blocking inotify descriptor; isOpen() tells whether the
    /// system gave one.
    FileWatcher();
    /// Closes the descriptor (and with it every watch).
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    /// True when the inotify descriptor is open.
    bool isOpen() const;
    /// Adds path (as canonicalFilePath gives it) to the watched files, watching
    /// its folder. False when the folder cannot be watched; watching a file
    /// twice changes nothing.
    bool watch(const std::string& path);
    /// Whether path (canonical) is watched.
    bool isWatched(const std::string& path) const;
    /// Reads every event waiting, without blocking, and gives the watched
    /// files that changed since the last call, each once, in the order of
    /// their first change (those found by the check after an overflow
    /// last). overflowed (when given) tells whether the queue overflowed.
    std::vector<std::string> takeChanges(bool* overflowed = nullptr);

private:
    /// What a watched file was when last seen; all zero when it was missing.
    struct Seen {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = 0;
        long long modifiedSeconds = 0;
        long long modifiedNanoseconds = 0;
        bool operator==(const Seen& other) const;
    };
    static Seen look(const std::string& path);
    /// Appends the watched files that differ from what was last seen.
    void findChangedByLooking(std::vector<std::string>& changed);

    int fd;
    // Watch descriptor -> folder (canonical, no trailing slash).
    std::unordered_map<int, std::string> folders;
    std::unordered_map<std::string, int> watchOfFolder;
    std::unordered_map<std::string, Seen> files;
};

} // namespace plenko
