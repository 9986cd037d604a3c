#pragma once

#include <string>

namespace plenko {

/// Replaces the file at path with bytes through a temporary file in the same
/// directory: written, flushed to disk, then renamed over it, so readers and
/// crashes only ever see the old content or the new one. The file keeps its
/// permission bits. A path that names anything but a regular file (a device,
/// a FIFO, a socket, a directory, links followed) is refused with error "not
/// a regular file" and left as it was. True on success; on failure the old
/// file is untouched, no temporary remains and error (when given) says which
/// step failed.
bool replaceFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

} // namespace plenko
