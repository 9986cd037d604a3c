#pragma once

#include <string>

namespace plenko {

/// A shared library the engine opens when it is first needed (dlopen)
/// rather than with the program. A dependency that only some games use, and
/// that brings dozens of libraries of its own (the sound mixer with its
/// codecs and sound servers, the HTTP library with its TLS), then costs
/// nothing before the first frame, and nothing at all to a game that never
/// uses it. Once open, the library stays loaded for the rest of the process
/// (its code may still run on threads it started). Not thread-safe: each
/// object belongs to one loader.
class SharedLibrary {
public:
    /// Opens the library by its file name (a soname such as "libcurl.so.4",
    /// found as the dynamic loader finds any dependency); false with the
    /// loader's reason in error (when given).
    bool open(const char* fileName, std::string* error);

    /// Sets function to the library's function called name (or one of the
    /// libraries it depends on); false with the reason in error (when given)
    /// when there is none. Function is a pointer of the function's declared
    /// type.
    template <typename Function>
    bool resolve(const char* name, Function& function, std::string* error)
    {
        void* address = find(name, error);
        function = reinterpret_cast<Function>(address);
        return address != nullptr;
    }

private:
    void* find(const char* name, std::string* error);

    std::string _filename;
    void* _handle = nullptr;
};

/// The outcome of loading a library's functions once: the table when every
/// step worked, the reason otherwise. Kept in a function-local static by
/// each loader.
template <typename Functions>
struct LoadedFunctions {
    Functions functions{};
    bool ready = false;
    std::string error;

    /// The table, or null with the reason in error (when given).
    const Functions* answer(std::string* reason) const
    {
        if (!ready && reason)
            *reason = error;
        return ready ? &functions : nullptr;
    }
};

} // namespace plenko
