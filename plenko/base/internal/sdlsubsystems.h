#pragma once

#include <mutex>

namespace plenko {

// SDL counts its started subsystems without a lock of its own, and the
// sound device opens on a thread while the frame loop may start the
// gamepads: every start and stop of an SDL subsystem in the engine holds
// this lock. Internal.
std::mutex& sdlSubsystemLock();

} // namespace plenko
