#pragma once

#include <cstddef>
#include <string>

namespace plenko {

// Text taken from an outside file (a frame name, a word of a recording) as a
// log line may quote it: control bytes written as \xNN (a backslash as \\),
// so a line can neither be split nor carry terminal escapes, and more than
// limit bytes cut to their first limit, followed by "... (N bytes)". UTF-8
// beyond ASCII is kept as it is; a cut never splits a character. Internal.
std::string quotableText(const std::string& text, std::size_t limit = 64);

} // namespace plenko
