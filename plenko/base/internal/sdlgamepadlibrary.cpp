/*
 * Fills the table of SDL functions by opening the library and looking up each name, once per
 * process. load() gathers table, outcome and error in one LoadedSdl, from which
 * sdlGamepadFunctions() answers every call.
 */
#include "plenko/base/internal/sdlgamepadlibrary.h"

#include "plenko/base/internal/sharedlibrary.h"

namespace plenko {

namespace {

constexpr const char* kLibraryFile = PLENKO_SDL_LIBRARY;

using LoadedSdl = LoadedFunctions<SdlGamepadFunctions>;

LoadedSdl load()
{
    LoadedSdl sdl;
    SharedLibrary library;
    SdlGamepadFunctions& f = sdl.functions;
    std::string& e = sdl.error;
    // The && chain stops at the first step that fails, so the error tells of that step, and ready
    // is true only when every function was found.
    sdl.ready =
        library.open(kLibraryFile, &e) && library.resolve("SDL_SetHint", f.setHint, &e) &&
        library.resolve("SDL_InitSubSystem", f.initSubSystem, &e) &&
        library.resolve("SDL_QuitSubSystem", f.quitSubSystem, &e) && library.resolve("SDL_GetError", f.getError, &e) &&
        library.resolve("SDL_PumpEvents", f.pumpEvents, &e) && library.resolve("SDL_PeepEvents", f.peepEvents, &e) &&
        library.resolve("SDL_FlushEvents", f.flushEvents, &e) &&
        library.resolve("SDL_NumJoysticks", f.numJoysticks, &e) &&
        library.resolve("SDL_IsGameController", f.isGameController, &e) &&
        library.resolve("SDL_JoystickGetDeviceInstanceID", f.deviceInstanceId, &e) &&
        library.resolve("SDL_GameControllerOpen", f.openController, &e) &&
        library.resolve("SDL_GameControllerClose", f.closeController, &e) &&
        library.resolve("SDL_GameControllerName", f.controllerName, &e) &&
        library.resolve("SDL_GameControllerGetJoystick", f.controllerJoystick, &e) &&
        library.resolve("SDL_JoystickInstanceID", f.joystickInstanceId, &e) &&
        library.resolve("SDL_GameControllerAddMapping", f.addMapping, &e) &&
        library.resolve("SDL_GameControllerRumble", f.rumble, &e);
    // SharedLibrary has no destructor that closes its handle, so the pointers stay valid after the
    // local object goes.
    return sdl;
}

} // namespace

const SdlGamepadFunctions* sdlGamepadFunctions(std::string* error)
{
    // A failure is kept too: later calls give the same reason without trying again.
    static const LoadedSdl sdl = load();
    return sdl.answer(error);
}

} // namespace plenko
