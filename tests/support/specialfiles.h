#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

/// The kinds of outside file a loader must refuse without reading it or
/// waiting on it.
enum class SpecialFile {
    ZeroDevice, ///< a symbolic link to /dev/zero: reads for ever, size 0
    Fifo,       ///< a FIFO nobody writes: its reader waits for ever
    Folder,     ///< a directory
    DeviceNode, ///< a character device node of its own (root only): /dev/full's
};

/// The first three kinds, for a table of files a loader reads.
std::vector<SpecialFile> allSpecialFiles();
/// The nodes a writer must leave as they are: a device node of its own (when
/// the test runs as root), a FIFO and a folder.
std::vector<SpecialFile> nodesNotToReplace();
/// The file type bits (S_IFMT) of path itself, links not followed; 0 when
/// it does not exist.
unsigned int fileType(const std::string& path);
/// "a link to /dev/zero", "a FIFO", "a folder": for SCOPED_TRACE.
const char* describe(SpecialFile kind);
/// Makes a file of kind at path (which must not exist); true on success.
bool makeSpecialFile(SpecialFile kind, const std::string& path);

/// For its lifetime, ends the process with one line on standard error (so
/// the test fails rather than hangs or takes the machine's memory) when the
/// code under test takes longer than the deadline or the process grows
/// beyond maxGrowth bytes of resident memory over what it held at the start.
class LoadGuard {
public:
    LoadGuard(std::string what, std::chrono::milliseconds deadline = std::chrono::seconds(5),
              std::size_t maxGrowth = std::size_t(512) << 20);
    ~LoadGuard();
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;

    /// How long since the guard was made.
    std::chrono::milliseconds elapsed() const;

private:
    void watch();

    std::string _what;
    std::chrono::steady_clock::time_point _start;
    std::chrono::milliseconds _deadline;
    std::size_t _limit;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _done = false;
    std::thread _thread;
};

} // namespace testsupport
