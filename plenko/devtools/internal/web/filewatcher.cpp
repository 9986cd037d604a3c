#include "plenko/devtools/internal/filewatcher.h"

namespace plenko {

// A page has no file watch (its files are packed into it), so live reload
// is off in the browser: ResourceWatch says so once when it starts.
FileWatcher::FileWatcher() : fd(-1)
{
}

FileWatcher::~FileWatcher() = default;

bool FileWatcher::isOpen() const
{
    return false;
}

bool FileWatcher::watch(const std::string&)
{
    return false;
}

bool FileWatcher::isWatched(const std::string&) const
{
    return false;
}

std::vector<std::string> FileWatcher::takeChanges(bool* overflowed)
{
    if (overflowed)
        *overflowed = false;
    return {};
}

} // namespace plenko
