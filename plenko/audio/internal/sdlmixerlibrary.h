#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace plenko {

/// The SDL and SDL_mixer functions the audio engine calls, from SDL_mixer as
/// it is opened on first use (see SharedLibrary); SDL comes with it.
struct SdlMixerFunctions {
    SDL_bool (*setHint)(const char* name, const char* value);
    int (*initSubSystem)(Uint32 flags);
    void (*quitSubSystem)(Uint32 flags);
    const char* (*getError)();
    int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    int (*allocateChannels)(int count);
    void (*closeAudio)();
    SDL_RWops* (*rwFromConstMem)(const void* memory, int size);
    Mix_Chunk* (*loadWavRw)(SDL_RWops* source, int freeSource);
    void (*freeChunk)(Mix_Chunk* chunk);
    int (*groupAvailable)(int tag);
    int (*volume)(int channel, int volume);
    int (*volumeChunk)(Mix_Chunk* chunk, int volume);
    int (*playChannel)(int channel, Mix_Chunk* chunk, int loops);
    int (*playing)(int channel);
    Mix_Chunk* (*getChunk)(int channel);
    void (*pause)(int channel);
    void (*resume)(int channel);
    int (*haltChannel)(int channel);
    Mix_Chunk* (*quickLoadRaw)(Uint8* memory, Uint32 length);
    int (*registerEffect)(int channel, Mix_EffectFunc_t effect, Mix_EffectDone_t done, void* argument);
    int (*unregisterAllEffects)(int channel);
    SDL_RWops* (*rwFromFp)(FILE* file, SDL_bool autoclose);
    Mix_Music* (*loadMusRw)(SDL_RWops* source, int freeSource);
    void (*freeMusic)(Mix_Music* music);
    int (*playMusic)(Mix_Music* music, int loops);
    int (*haltMusic)();
    void (*pauseMusic)();
    void (*resumeMusic)();
    int (*volumeMusic)(int volume);
    int (*playingMusic)();
};

/// SDL_mixer, loaded by the first call (from any thread: later callers wait
/// for the first and see the same answer). Null when it cannot be loaded (or
/// lacks a function); error (when given) then says why.
const SdlMixerFunctions* sdlMixerFunctions(std::string* error);

} // namespace plenko
