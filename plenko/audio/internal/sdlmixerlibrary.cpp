/*
 * Binds SDL and SDL_mixer at run time: load() opens the library and fills a table of function
 * pointers by symbol name, and sdlMixerFunctions() keeps that one result in a static for every
 * later call. The table counts as ready only when every lookup succeeded, so one missing symbol
 * turns the whole library down. A failed load is kept too: later calls do not try again.
 */
#include "plenko/audio/internal/sdlmixerlibrary.h"

#include "plenko/base/internal/sharedlibrary.h"

namespace plenko {

namespace {

// The build supplies this macro, so the library to open is fixed at compile time.
constexpr const char* kLibraryFile = PLENKO_SDLMIXER_LIBRARY;

using LoadedMixer = LoadedFunctions<SdlMixerFunctions>;

LoadedMixer load()
{
    LoadedMixer mixer;
    SharedLibrary library;
    SdlMixerFunctions& f = mixer.functions;
    std::string& e = mixer.error;
    // Opening comes first, and the && chain stops at the first step that fails: without
    // Mix_OpenAudio, nothing from Mix_AllocateChannels on is looked up and ready is false. A
    // pointer added to SdlMixerFunctions needs its own resolve here, or ready could be true with
    // that pointer never looked up.
    mixer.ready =
        library.open(kLibraryFile, &e) && library.resolve("SDL_SetHint", f.setHint, &e) &&
        library.resolve("SDL_InitSubSystem", f.initSubSystem, &e) &&
        library.resolve("SDL_QuitSubSystem", f.quitSubSystem, &e) && library.resolve("SDL_GetError", f.getError, &e) &&
        library.resolve("Mix_OpenAudio", f.openAudio, &e) &&
        library.resolve("Mix_AllocateChannels", f.allocateChannels, &e) &&
        library.resolve("Mix_CloseAudio", f.closeAudio, &e) &&
        library.resolve("SDL_RWFromConstMem", f.rwFromConstMem, &e) &&
        library.resolve("Mix_LoadWAV_RW", f.loadWavRw, &e) && library.resolve("Mix_FreeChunk", f.freeChunk, &e) &&
        library.resolve("Mix_GroupAvailable", f.groupAvailable, &e) && library.resolve("Mix_Volume", f.volume, &e) &&
        library.resolve("Mix_VolumeChunk", f.volumeChunk, &e) &&
        library.resolve("Mix_PlayChannel", f.playChannel, &e) && library.resolve("Mix_Playing", f.playing, &e) &&
        library.resolve("Mix_GetChunk", f.getChunk, &e) && library.resolve("Mix_Pause", f.pause, &e) &&
        library.resolve("Mix_Resume", f.resume, &e) && library.resolve("Mix_HaltChannel", f.haltChannel, &e) &&
        library.resolve("Mix_QuickLoad_RAW", f.quickLoadRaw, &e) &&
        library.resolve("Mix_RegisterEffect", f.registerEffect, &e) &&
        library.resolve("Mix_UnregisterAllEffects", f.unregisterAllEffects, &e) &&
        library.resolve("SDL_RWFromFP", f.rwFromFp, &e) && library.resolve("Mix_LoadMUS_RW", f.loadMusRw, &e) &&
        library.resolve("Mix_FreeMusic", f.freeMusic, &e) && library.resolve("Mix_PlayMusic", f.playMusic, &e) &&
        library.resolve("Mix_HaltMusic", f.haltMusic, &e) && library.resolve("Mix_PauseMusic", f.pauseMusic, &e) &&
        library.resolve("Mix_ResumeMusic", f.resumeMusic, &e) &&
        library.resolve("Mix_VolumeMusic", f.volumeMusic, &e) &&
        library.resolve("Mix_PlayingMusic", f.playingMusic, &e);
    return mixer;
}

} // namespace

const SdlMixerFunctions* sdlMixerFunctions(std::string* error)
{
    // The first call loads; the audio engine's opener thread makes it.
    static const LoadedMixer mixer = load();
    // The static is const once loaded, so threads can read the table without a lock.
    return mixer.answer(error);
}

} // namespace plenko
