#pragma once

#include <SDL.h>

#include <string>

namespace plenko {

/// The SDL functions the gamepads call, from SDL 2 as it is opened on first
/// use (see SharedLibrary): a game that never reads a pad never loads it.
struct SdlGamepadFunctions {
    SDL_bool (*setHint)(const char* name, const char* value);
    int (*initSubSystem)(Uint32 flags);
    void (*quitSubSystem)(Uint32 flags);
    const char* (*getError)();
    void (*pumpEvents)();
    int (*peepEvents)(SDL_Event* events, int count, SDL_eventaction action, Uint32 minType, Uint32 maxType);
    void (*flushEvents)(Uint32 minType, Uint32 maxType);
    int (*numJoysticks)();
    SDL_bool (*isGameController)(int index);
    SDL_JoystickID (*deviceInstanceId)(int index);
    SDL_GameController* (*openController)(int index);
    void (*closeController)(SDL_GameController* controller);
    const char* (*controllerName)(SDL_GameController* controller);
    SDL_Joystick* (*controllerJoystick)(SDL_GameController* controller);
    SDL_JoystickID (*joystickInstanceId)(SDL_Joystick* joystick);
    int (*addMapping)(const char* mapping);
    int (*rumble)(SDL_GameController* controller, Uint16 low, Uint16 high, Uint32 milliseconds);
};

/// SDL 2, loaded by the first call; null when it cannot be loaded (or lacks
/// a function), error (when given) then saying why. Main thread.
const SdlGamepadFunctions* sdlGamepadFunctions(std::string* error);

} // namespace plenko
