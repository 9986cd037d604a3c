#include "plenko/audio/internal/audioengine_sdlmixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "plenko/base/internal/startuplog.h"
#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"

namespace plenko {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixingChannels = 32;

} // namespace

AudioEngineSDLMixer::AudioEngineSDLMixer()
{
    const StartupLog::Span span("sound-device");
    // SDL would otherwise take SIGINT and SIGTERM for its event queue, which
    // nothing here reads: the game could no longer be interrupted.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: no sound device, sound is off (%s)", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        log("AudioEngine: no sound device, sound is off (%s)", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kMixingChannels);
    _open = true;
}

AudioEngineSDLMixer::~AudioEngineSDLMixer()
{
    if (!_open)
        return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioEngineSDLMixer::loadSound(const std::string& path)
{
    const StartupLog::Span span("sound");
    Mix_Chunk* chunk = Mix_LoadWAV(ResourcePath::find(path).c_str());
    if (!chunk && _failedpaths.emplace(path, Mix_GetError()).second)
        log("AudioEngine: cannot play \"%s\" (%s)", path.c_str(), Mix_GetError());
    return chunk;
}

Mix_Chunk* AudioEngineSDLMixer::getSound(const std::string& path)
{
    auto found = sounds.find(path);
    if (found != sounds.end())
        return found->second;
    Mix_Chunk* chunk = loadSound(path);
    sounds.emplace(path, chunk);
    return chunk;
}

int AudioEngineSDLMixer::playOnFreeChannel(Mix_Chunk* chunk, float volume, bool loop)
{
    // The channel is chosen first so that its volume is set before the mixer
    // can play a single sample: a channel keeps the volume of whatever
    // played on it last.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0)
        return -1;
    // Written so that NaN is silence rather than an undefined conversion.
    const float level = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    Mix_Volume(channel, static_cast<int>(level * MIX_MAX_VOLUME + 0.5f));
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

bool AudioEngineSDLMixer::preloadEffect(const std::string& path, std::string* error)
{
    // SDL_mixer's own text for a file it cannot open says nothing useful.
    std::FILE* file = std::fopen(ResourcePath::find(path).c_str(), "rb");
    if (!file) {
        if (error)
            *error = std::string("cannot open the file (") + std::strerror(errno) + ")";
        return false;
    }
    std::fclose(file);
    if (!_open)
        return true;
    Mix_Chunk* chunk = getSound(path);
    if (chunk && chunk->alen > 0)
        return true;
    if (error)
        *error = chunk ? "holds no sound" : _failedpaths[path];
    return false;
}

void AudioEngineSDLMixer::playEffect(const std::string& path)
{
    playEffect(path, 1.0f);
}

void AudioEngineSDLMixer::playEffect(const std::string& path, float volume)
{
    if (!_open)
        return;
    Mix_Chunk* chunk = getSound(path);
    if (!chunk)
        return;
    // When all channels are busy the effect is dropped (-1): the others play on.
    effectChannel = playOnFreeChannel(chunk, volume, false);
}

void AudioEngineSDLMixer::playBackgroundMusic(const std::string& path, bool loop)
{
    if (!_open)
        return;
    // Music is a whole decoded chunk on an ordinary channel rather than
    // SDL_mixer's streamed music, which allows only one at a time: a second
    // music is meant to start while the first plays on.
    Mix_Chunk* chunk = loadSound(path);
    if (!chunk)
        return;
    int channel = playOnFreeChannel(chunk, 1.0f, loop);
    if (channel < 0) {
        Mix_FreeChunk(chunk);
        return;
    }
    musicSound = chunk;
    musicChannel = channel;
}

bool AudioEngineSDLMixer::isMusicOnChannel() const
{
    return musicSound && musicChannel >= 0 && Mix_Playing(musicChannel) && Mix_GetChunk(musicChannel) == musicSound;
}

void AudioEngineSDLMixer::pauseBackgroundMusic()
{
    if (_open && isMusicOnChannel())
        Mix_Pause(musicChannel);
}

void AudioEngineSDLMixer::resumeBackgroundMusic()
{
    if (_open && isMusicOnChannel())
        Mix_Resume(musicChannel);
}

void AudioEngineSDLMixer::stopBackgroundMusic()
{
    if (!_open || !musicSound)
        return;
    // The channel is halted before the chunk is freed: the mixer must never
    // read a sound that is gone.
    if (isMusicOnChannel())
        Mix_HaltChannel(musicChannel);
    Mix_FreeChunk(musicSound);
    musicSound = nullptr;
    musicChannel = -1;
}

void AudioEngineSDLMixer::setBackgroundMusicVolume(float volume)
{
    if (!_open || !musicSound)
        return;
    // The volume belongs to the music's chunk, not to its channel: a channel
    // keeps its volume for whatever plays on it next, and that may be an effect.
    float clamped = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeChunk(musicSound, static_cast<int>(clamped * MIX_MAX_VOLUME + 0.5f));
}

} // namespace plenko
