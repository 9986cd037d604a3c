#include "plenko/base/internal/sharedlibrary.h"

#include <dlfcn.h>

namespace plenko {

namespace {

void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

} // namespace

bool SharedLibrary::open(const char* fileName, std::string* error)
{
    _filename = fileName;
    // Every symbol at once: a function missing from the library shows here,
    // not in the middle of a game. Local: nothing else binds to it by chance.
    _handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* reason = dlerror();
        setError(error, reason ? reason : std::string("cannot load ") + fileName);
    }
    return _handle != nullptr;
}

void* SharedLibrary::find(const char* name, std::string* error)
{
    if (!_handle) {
        setError(error, _filename + " is not loaded");
        return nullptr;
    }
    dlerror();
    void* address = dlsym(_handle, name);
    if (!address)
        setError(error, _filename + " has no " + name);
    return address;
}

} // namespace plenko
