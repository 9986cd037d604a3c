#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plenko {

// Reading outside files without trusting them. A path that names a device,
// a FIFO, a socket or a directory (directly or through a link) would read
// for ever, block the frame loop or fail in odd ways; every loader opens its
// files here instead, and refuses such a path with one line. Internal.

// Opens path for reading when it names a regular file, never blocking: a
// FIFO is opened without waiting for a writer, then refused. Returns a
// close-on-exec descriptor in blocking mode, or -1 with error (when given)
// saying why: "not a regular file" or "cannot open the file (reason)".
int openRegularFile(const std::string& path, std::string* error);

// The whole content of the regular file at path, at most cap bytes. The cap
// is checked on the bytes actually read, not on the size the file system
// reports (a file that grows while it is read stops at the cap too). False,
// with bytes cleared and error saying why, for a path openRegularFile
// refuses, a read error or a file over the cap ("larger than the N MiB
// limit").
bool readRegularFile(const std::string& path, std::size_t cap, std::string& bytes, std::string* error);
bool readRegularFile(const std::string& path, std::size_t cap, std::vector<unsigned char>& bytes, std::string* error);

// Why a write must not go to path: empty when path does not exist or is a
// regular file (links followed), "not a regular file" for anything else
// (a device, a FIFO, a socket, a directory). Writers that replace a file
// through a rename ask this first, so they never put a file in place of a
// device node.
std::string refusalToReplace(const std::string& path);

// Opens path for writing, created (mode 0666 less the umask) or emptied,
// when it does not exist or is a regular file, never blocking on a FIFO.
// Returns a close-on-exec descriptor in blocking mode, or -1 with error
// (when given) saying why: "not a regular file" (nothing was opened, the
// node is as it was) or "cannot open the file (reason)".
int createRegularFile(const std::string& path, std::string* error);

// "16 MiB", "512 KiB" or "100 bytes": a cap as messages write it.
std::string describeSize(std::size_t bytes);

} // namespace plenko
