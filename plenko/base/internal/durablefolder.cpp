/*
 * Syncs the directory itself, because fsync on a file need not cover its directory entry.
 */
#include "plenko/base/internal/durablefolder.h"

#include <fcntl.h>
#include <unistd.h>

namespace plenko {

void makeRenamesLast(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace plenko
