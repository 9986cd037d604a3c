/*
 * Turns a type's mangled name into readable text, keeping the mangled form when demangling fails.
 */
#include "plenko/base/internal/classname.h"

#include <cxxabi.h>

#include <cstdlib>

namespace plenko {

std::string readableClassName(const std::type_info& type)
{
    const char* mangled = type.name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler's buffer comes from malloc; freeing null after a failure is harmless.
    std::free(demangled);
    const std::string engine = "plenko::";
    if (name.compare(0, engine.size(), engine) == 0)
        name.erase(0, engine.size());
    return name;
}

} // namespace plenko
