#pragma once

#include <cstddef>
#include <string>

namespace plenko {

// Why a map cannot be used: thrown inside the readers, deep in their field
// checks, and turned into their one reason string where they are entered.
// `text` names the place within the file ("layer \"Ground\": ..."); the
// reader puts the file's name in front. Internal.
struct MapProblem {
    std::string text;
};

// A name taken from a file (or a path it names), quoted for a reason
// string, cut after limit bytes.
std::string quotedName(const std::string& name, std::size_t limit = 64);

} // namespace plenko
