#pragma once

#include <string>

namespace testsupport {

/// The standard base64 text of bytes, "=" padded, on one line: what tile
/// map files carry their layers' data in.
std::string base64(const std::string& bytes);

} // namespace testsupport
