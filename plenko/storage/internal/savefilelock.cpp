#include "plenko/storage/internal/savefilelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace plenko {

SaveFileLock::SaveFileLock(const std::string& path)
{
    // flock, not fcntl: an fcntl lock belongs to the whole process, so
    // closing any other descriptor of the file would drop it, and two
    // threads would not keep each other out.
    _fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (_fd < 0)
        return;
    int result;
    do {
        result = flock(_fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        close(_fd);
        _fd = -1;
    }
}

SaveFileLock::~SaveFileLock()
{
    // Closing lets the lock go.
    if (_fd >= 0)
        close(_fd);
}

bool SaveFileLock::held() const
{
    return _fd >= 0;
}

} // namespace plenko
