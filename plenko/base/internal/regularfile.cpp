#include "plenko/base/internal/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plenko {

namespace {

const char kNotRegular[] = "not a regular file";

void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// The reason for the open() that just failed.
std::string cannotOpen()
{
    return std::string("cannot open the file (") + std::strerror(errno) + ")";
}

// Appends up to cap + 1 bytes of fd to bytes: one byte past the cap is
// enough to know the file is over it.
template <typename Bytes>
bool readAll(int fd, std::size_t cap, Bytes& bytes, std::string* error)
{
    char chunk[64 * 1024];
    for (;;) {
        const std::size_t room = cap - bytes.size() + 1;
        const ssize_t count = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            setError(error, std::string("cannot read the file (") + std::strerror(errno) + ")");
            return false;
        }
        if (count == 0)
            return true;
        if (bytes.size() + static_cast<std::size_t>(count) > cap) {
            setError(error, "larger than the " + describeSize(cap) + " limit");
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

template <typename Bytes>
bool readCapped(const std::string& path, std::size_t cap, Bytes& bytes, std::string* error)
{
    bytes.clear();
    const int fd = openRegularFile(path, error);
    if (fd < 0)
        return false;
    const bool read = readAll(fd, cap, bytes, error);
    ::close(fd);
    if (!read)
        bytes.clear();
    return read;
}

// fd when it was opened on a regular file, made blocking again; otherwise
// closed, and -1.
int keepIfRegular(int fd, std::string* error)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        setError(error, kNotRegular);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace

int openRegularFile(const std::string& path, std::string* error)
{
    // O_NONBLOCK keeps open() itself from waiting for a FIFO's writer; the
    // type is then checked on what was opened, not on the path, so a file
    // swapped for a link in between cannot slip through.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        setError(error, cannotOpen());
        return -1;
    }
    return keepIfRegular(fd, error);
}

bool readRegularFile(const std::string& path, std::size_t cap, std::string& bytes, std::string* error)
{
    return readCapped(path, cap, bytes, error);
}

bool readRegularFile(const std::string& path, std::size_t cap, std::vector<unsigned char>& bytes, std::string* error)
{
    return readCapped(path, cap, bytes, error);
}

std::string refusalToReplace(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return "";
    return kNotRegular;
}

int createRegularFile(const std::string& path, std::string* error)
{
    const std::string refusal = refusalToReplace(path);
    if (!refusal.empty()) {
        setError(error, refusal);
        return -1;
    }
    // Without O_TRUNC: a node that took the file's place since the check is
    // refused below untouched; only a regular file is emptied.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        setError(error, cannotOpen());
        return -1;
    }
    const int kept = keepIfRegular(fd, error);
    if (kept >= 0 && ::ftruncate(kept, 0) != 0) {
        setError(error, cannotOpen());
        ::close(kept);
        return -1;
    }
    return kept;
}

std::string describeSize(std::size_t bytes)
{
    constexpr std::size_t kKiB = 1024;
    constexpr std::size_t kMiB = 1024 * kKiB;
    if (bytes >= kMiB && bytes % kMiB == 0)
        return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0)
        return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace plenko
