/*
 * Moves the whole process, not just one thread, into a new directory and back again on
 * destruction.
 */
#include "scratchdir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

ScratchDir::ScratchDir()
{
    char pattern[] = "/tmp/plenko-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    _path = made ? made : "/tmp";
    _previous = std::filesystem::current_path().string();
    std::filesystem::current_path(_path);
}

ScratchDir::~ScratchDir()
{
    // Leaves the directory before removing it, and ignores filesystem errors during cleanup.
    std::error_code ignored;
    std::filesystem::current_path(_previous, ignored);
    // When mkdtemp failed, _path is /tmp itself, which must not be deleted.
    if (_path != "/tmp")
        std::filesystem::remove_all(_path, ignored);
}
