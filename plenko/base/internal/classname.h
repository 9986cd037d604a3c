#pragma once

#include <string>
#include <typeinfo>

namespace plenko {

// The demangled name of a class as a game writes it after
// "using namespace plenko": engine classes lose their "plenko::" prefix
// (Sprite), the game's own keep their namespaces. Internal.
std::string readableClassName(const std::type_info& type);

} // namespace plenko
