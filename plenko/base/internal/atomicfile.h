#pragma once

#include <string>

namespace plenko {

/// Replaces the file at path with bytes through a temporary file in the same
/// directory: written, flushed to disk, then renamed over it, so readers and
/// crashes only ever see the old content or the new one. The file keeps its
/// permission bits. True on success; on failure the old file is untouched,
/// no temporary remains and error (when given) says which step failed.
bool replaceFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

} // namespace plenko
