/*
 * Creates the file nodes that loader and writer tests run into, and stops a test that hangs or
 * grows too large. A test can loop over a list of kinds, make each with makeSpecialFile() and name
 * it with describe(). LoadGuard polls time and memory on its own thread, because the code under
 * test may be blocked. Its destructor sets _done under the mutex, wakes that thread and joins it.
 */
#include "specialfiles.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace testsupport {

namespace {

std::size_t residentBytes()
{
    // The first two statm fields are total and resident size in pages: 300 resident pages of 4096
    // bytes give 1228800.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

std::vector<SpecialFile> allSpecialFiles()
{
    return {SpecialFile::ZeroDevice, SpecialFile::Fifo, SpecialFile::Folder};
}

std::vector<SpecialFile> nodesNotToReplace()
{
    std::vector<SpecialFile> kinds = {SpecialFile::Fifo, SpecialFile::Folder};
    // mknod() of a device node needs root, so other users get the list without it.
    if (geteuid() == 0)
        kinds.insert(kinds.begin(), SpecialFile::DeviceNode);
    return kinds;
}

unsigned int fileType(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0u;
}

const char* describe(SpecialFile kind)
{
    switch (kind) {
    case SpecialFile::ZeroDevice:
        return "a link to /dev/zero";
    case SpecialFile::Fifo:
        return "a FIFO";
    case SpecialFile::Folder:
        return "a folder";
    case SpecialFile::DeviceNode:
        return "a device node";
    }
    return "?";
}

bool makeSpecialFile(SpecialFile kind, const std::string& path)
{
    switch (kind) {
    case SpecialFile::ZeroDevice:
        return symlink("/dev/zero", path.c_str()) == 0;
    case SpecialFile::Fifo:
        return mkfifo(path.c_str(), 0600) == 0;
    case SpecialFile::Folder:
        return mkdir(path.c_str(), 0700) == 0;
    case SpecialFile::DeviceNode:
        return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    }
    return false;
}

LoadGuard::LoadGuard(std::string what, std::chrono::milliseconds deadline, std::size_t maxGrowth)
    : _what(std::move(what)), _start(std::chrono::steady_clock::now()), _deadline(deadline),
      _limit(residentBytes() + maxGrowth)
{
    // Started in the body, after _start and _limit are set, because watch() reads both.
    _thread = std::thread(&LoadGuard::watch, this);
}

LoadGuard::~LoadGuard()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _done = true;
    }
    _wake.notify_one();
    _thread.join();
}

std::chrono::milliseconds LoadGuard::elapsed() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start);
}

void LoadGuard::watch()
{
    std::unique_lock<std::mutex> lock(_mutex);
    // Each 5 ms timeout with _done still false runs one check. The lock is held during it, so the
    // destructor waits for at most that check.
    while (!_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return _done; })) {
        const char* why = nullptr;
        if (elapsed() > _deadline)
            why = "is still running after its deadline";
        else if (residentBytes() > _limit)
            why = "took too much memory";
        if (why) {
            std::fprintf(stderr, "LoadGuard: %s %s: ending the test\n", _what.c_str(), why);
            std::fflush(stderr);
            std::abort();
        }
    }
}

} // namespace testsupport
