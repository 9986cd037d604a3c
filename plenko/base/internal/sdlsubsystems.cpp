#include "plenko/base/internal/sdlsubsystems.h"

namespace plenko {

std::mutex& sdlSubsystemLock()
{
    // Never destroyed: the sound device's opener may still be at work while
    // the process exits.
    static auto* lock = new std::mutex;
    return *lock;
}

} // namespace plenko
