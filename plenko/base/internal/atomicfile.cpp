#include "plenko/base/internal/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "plenko/base/internal/durablefolder.h"
#include "plenko/base/internal/regularfile.h"

namespace plenko {

namespace {

std::string describe(const char* step, int code)
{
    return std::string(step) + ": " + std::strerror(code);
}

std::string directoryOf(const std::string& path)
{
    // "logs/a.txt" gives "logs", "a.txt" gives "." and "/a.txt" gives "/", where the plain substr
    // would be empty.
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// O_EXCL with a per-process name keeps two processes (or a leftover of a
// killed one) from ever writing into the same temporary file.
int createTemporary(const std::string& path, std::string* name)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = path + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; other errors go back at once with errno
        // intact.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const std::string& bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take fewer bytes than asked: with 4 of 10 written, the next turn starts at
        // byte 4 with 6 left.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool replaceFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    // A rename would put a plain file in place of a device node, a FIFO or
    // a socket (a directory only refuses it later, with a less telling
    // reason): such a path is left as it is.
    std::string refusal = refusalToReplace(path);
    if (!refusal.empty()) {
        if (error)
            *error = refusal;
        return false;
    }
    std::string temporary;
    int fd = createTemporary(path, &temporary);
    if (fd < 0) {
        if (error)
            *error = describe("create temporary file", errno);
        return false;
    }

    const char* failedStep = nullptr;
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        fchmod(fd, existing.st_mode & 07777);
    if (!writeAll(fd, bytes))
        failedStep = "write";
    else if (fsync(fd) != 0)
        failedStep = "fsync";
    int code = errno;
    if (close(fd) != 0 && !failedStep) {
        failedStep = "close";
        code = errno;
    }
    // Asked again just before the rename: the node may have come while the
    // bytes were written.
    if (!failedStep)
        refusal = refusalToReplace(path);
    if (!failedStep && refusal.empty() && rename(temporary.c_str(), path.c_str()) != 0) {
        failedStep = "rename";
        code = errno;
    }
    if (failedStep || !refusal.empty()) {
        unlink(temporary.c_str());
        if (error)
            *error = failedStep ? describe(failedStep, code) : refusal;
        return false;
    }
    makeRenamesLast(directoryOf(path));
    return true;
}

} // namespace plenko
