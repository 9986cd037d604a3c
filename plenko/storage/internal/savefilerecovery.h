#pragma once

#include <string>

namespace plenko {

/// Moves the file at path aside to "<path>.unreadable-<UTC time>" (a
/// number is added when that name is taken), so that nothing written to
/// path later can destroy it. Returns the new name; "" on failure, with
/// the reason in error (when given).
std::string keepFileAside(const std::string& path, std::string* error);

/// For a save file that is there but cannot be read whole (why: over its
/// cap, a read error): moves it aside as keepFileAside does and writes one
/// Warning line naming both files, what could not be read and, after, what
/// happens instead; or says it could not be kept aside.
void keepUnreadableFile(const std::string& path, const std::string& why, const char* after);

/// Removes the temporary files "<path>.<pid>-<n>.tmp" that writers of path
/// left behind when they were killed, but only those whose process is gone;
/// a live writer's file is left to it. Returns how many were removed.
int removeStaleTemporaries(const std::string& path);

} // namespace plenko
