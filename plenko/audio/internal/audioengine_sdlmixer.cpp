#include "plenko/audio/internal/audioengine_sdlmixer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plenko/audio/internal/sdlmixerlibrary.h"
#include "plenko/audio/internal/voice.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/internal/reloadfamilies.h"
#include "plenko/base/internal/sdlsubsystems.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"

namespace plenko {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixingChannels = 32;

// Effects are read whole before they are decoded. An effect is a few
// seconds: 32 MiB is three minutes of CD-quality WAV; beyond that a file is
// not one to hold in memory (music is streamed instead).
constexpr std::size_t kMaxEffectBytes = 32u << 20;
// Bytes of device output a frame: 16-bit stereo.
constexpr int kBytesPerFrame = 4;
static_assert(kMixingChannels == 32, "channelVoices has a place for every channel");

// The opener of the engine that is still opening, if any (frame-loop
// thread only). The process must not take its libraries down while a thread
// is still inside them: at exit it waits for the opener.
std::thread* s_pendingOpener = nullptr;

void finishOpeningAtExit()
{
    if (s_pendingOpener && s_pendingOpener->joinable())
        s_pendingOpener->join();
}

// While held, a new engine waits here instead of starting its opener.
bool s_holding = false;
AudioEngineSDLMixer* s_heldEngine = nullptr;

} // namespace

AudioEngineSDLMixer::AudioEngineSDLMixer()
{
    if (s_holding)
        s_heldEngine = this;
    else
        startOpening();
}

void AudioEngineSDLMixer::holdOpening()
{
    s_holding = true;
}

void AudioEngineSDLMixer::releaseOpening()
{
    s_holding = false;
    if (s_heldEngine)
        s_heldEngine->startOpening();
    s_heldEngine = nullptr;
}

void AudioEngineSDLMixer::startOpening()
{
    if (_openingstarted)
        return;
    _openingstarted = true;
    // Loading SDL_mixer (with its codecs and sound-server libraries) and
    // opening the device take tens of milliseconds that the game's start
    // need not wait for; the first operation waits for whatever is left.
    _opener = std::thread(&AudioEngineSDLMixer::openDevice, this);
    static const bool registered = std::atexit(finishOpeningAtExit) == 0;
    (void)registered;
    s_pendingOpener = &_opener;
}

bool AudioEngineSDLMixer::ensureOpen()
{
    startOpening();
    if (_opener.joinable()) {
        _opener.join();
        s_pendingOpener = nullptr;
        if (!_openerror.empty())
            logAt(LogLevel::Warning, "%s", _openerror.c_str());
    }
    return _open;
}

int AudioEngineSDLMixer::playingCount() const
{
    // Not joined yet: no operation has played anything.
    if (_opener.joinable() || !_open)
        return 0;
    // A voice that ended still holds its channel until the next operation.
    int ended = 0;
    {
        std::lock_guard<std::mutex> hold(voiceLock);
        for (const Voice* voice : channelVoices)
            ended += voice && voice->hasEnded();
    }
    return _mix->playing(-1) - ended + (_mix->playingMusic() ? 1 : 0);
}

void AudioEngineSDLMixer::openDevice()
{
    const StartupLog::Span span("sound-device");
    std::string error;
    _mix = sdlMixerFunctions(&error);
    if (!_mix) {
        _openerror = "AudioEngine: cannot load the sound library, sound is off (" + error + ")";
        return;
    }
    // SDL would otherwise take SIGINT and SIGTERM for its event queue, which
    // nothing here reads: the game could no longer be interrupted.
    _mix->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::lock_guard<std::mutex> starting(sdlSubsystemLock());
    if (_mix->initSubSystem(SDL_INIT_AUDIO) != 0) {
        _openerror = std::string("AudioEngine: no sound device, sound is off (") + _mix->getError() + ")";
        return;
    }
    if (_mix->openAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        _openerror = std::string("AudioEngine: no sound device, sound is off (") + _mix->getError() + ")";
        _mix->quitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _mix->allocateChannels(kMixingChannels);
    _open = true;
}

AudioEngineSDLMixer::~AudioEngineSDLMixer()
{
    if (s_heldEngine == this)
        s_heldEngine = nullptr;
    // A device that was never asked for is not opened just to be closed:
    // that would load the sound library at the very end of a silent run.
    if (!_openingstarted || !ensureOpen())
        return;
    // Every channel stops before the sounds it may be reading are freed.
    stopAllEffects();
    stopBackgroundMusic();
    for (auto& entry : sounds) {
        if (entry.second)
            _mix->freeChunk(entry.second);
    }
    sounds.clear();
    if (silence)
        _mix->freeChunk(silence);
    silence = nullptr;
    _mix->closeAudio();
    std::lock_guard<std::mutex> stopping(sdlSubsystemLock());
    _mix->quitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioEngineSDLMixer::decodeFile(const std::string& path, std::size_t cap, std::string& reason) const
{
    std::vector<unsigned char> bytes;
    if (!readRegularFile(ResourcePath::find(path), cap, bytes, &reason))
        return nullptr;
    if (bytes.empty()) {
        reason = "the file is empty";
        return nullptr;
    }
    SDL_RWops* source = _mix->rwFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = source ? _mix->loadWavRw(source, 1) : nullptr;
    if (!chunk)
        reason = _mix->getError();
    return chunk;
}

Mix_Chunk* AudioEngineSDLMixer::loadSound(const std::string& path, std::size_t cap)
{
    const StartupLog::Span span("sound");
    std::string reason;
    Mix_Chunk* chunk = decodeFile(path, cap, reason);
    if (!chunk && _failedpaths.emplace(path, reason).second)
        logAt(LogLevel::Warning, "AudioEngine: cannot play \"%s\" (%s)", path.c_str(), reason.c_str());
    return chunk;
}

Mix_Chunk* AudioEngineSDLMixer::getSound(const std::string& path)
{
    auto found = sounds.find(path);
    if (found != sounds.end())
        return found->second;
    Mix_Chunk* chunk = loadSound(path, kMaxEffectBytes);
    sounds.emplace(path, chunk);
    noteLoadedFile(path);
    return chunk;
}

void AudioEngineSDLMixer::listFiles(std::vector<std::string>& names) const
{
    for (const auto& entry : sounds)
        names.push_back(entry.first);
}

bool AudioEngineSDLMixer::reloadFile(const std::string& path)
{
    if (!_openingstarted || !ensureOpen())
        return false;
    bool reloaded = false;
    for (auto& entry : sounds) {
        if (canonicalFilePath(ResourcePath::find(entry.first)) != path)
            continue;
        std::string reason;
        Mix_Chunk* fresh = decodeFile(entry.first, kMaxEffectBytes, reason);
        if (!fresh) {
            logAt(LogLevel::Warning, "AudioEngine: \"%s\" changed but cannot be played (%s): the old sound stays",
                  entry.first.c_str(), reason.c_str());
            continue;
        }
        if (Mix_Chunk* old = entry.second) {
            // The mixer reads a chunk for as long as a channel or a voice
            // plays it.
            for (int channel = 0; channel < kMixingChannels; ++channel) {
                if (_mix->getChunk(channel) == old)
                    _mix->haltChannel(channel);
            }
            const auto* samples = reinterpret_cast<const std::int16_t*>(old->abuf);
            for (auto sound = playingSounds.begin(); sound != playingSounds.end();) {
                if (sound->second.voice->source() != samples) {
                    ++sound;
                    continue;
                }
                haltVoiceChannel(sound->second.channel);
                sound = playingSounds.erase(sound);
            }
            _mix->freeChunk(old);
        }
        entry.second = fresh;
        _failedpaths.erase(entry.first);
        reloaded = true;
    }
    return reloaded;
}

int AudioEngineSDLMixer::playOnFreeChannel(Mix_Chunk* chunk, float volume, bool loop) const
{
    // The channel is chosen first so that its volume is set before the mixer
    // can play a single sample: a channel keeps the volume of whatever
    // played on it last.
    const int channel = _mix->groupAvailable(-1);
    if (channel < 0)
        return -1;
    // Written so that NaN is silence rather than an undefined conversion.
    const float level = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    _mix->volume(channel, static_cast<int>(level * MIX_MAX_VOLUME + 0.5f));
    return _mix->playChannel(channel, chunk, loop ? -1 : 0);
}

bool AudioEngineSDLMixer::preloadEffect(const std::string& path, std::string* error)
{
    // SDL_mixer's own text for a file it cannot open says nothing useful.
    const int fd = openRegularFile(ResourcePath::find(path), error);
    if (fd < 0)
        return false;
    ::close(fd);
    if (!ensureOpen())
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
    if (!ensureOpen())
        return;
    Mix_Chunk* chunk = getSound(path);
    if (!chunk)
        return;
    // When all channels are busy the effect is dropped (-1): the others play on.
    effectChannel = playOnFreeChannel(chunk, volume, false);
}

_Mix_Music* AudioEngineSDLMixer::openMusic(const std::string& path, std::string& reason) const
{
    const int fd = openRegularFile(ResourcePath::find(path), &reason);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        reason = std::string("cannot open the file (") + std::strerror(errno) + ")";
        ::close(fd);
        return nullptr;
    }
    // The stream owns the file from here, and the music the stream (freed
    // with it, or at once when it cannot be decoded).
    SDL_RWops* source = _mix->rwFromFp(file, SDL_TRUE);
    if (!source) {
        reason = _mix->getError();
        std::fclose(file);
        return nullptr;
    }
    Mix_Music* opened = _mix->loadMusRw(source, 1);
    if (!opened)
        reason = _mix->getError();
    return opened;
}

void AudioEngineSDLMixer::playBackgroundMusic(const std::string& path, bool loop)
{
    if (!ensureOpen())
        return;
    // One music at a time: the one playing would otherwise go on where no
    // call could reach it any more.
    stopBackgroundMusic();
    const StartupLog::Span span("music");
    std::string reason;
    Mix_Music* opened = openMusic(path, reason);
    if (opened) {
        _mix->volumeMusic(MIX_MAX_VOLUME);
        if (_mix->playMusic(opened, loop ? -1 : 0) == 0) {
            music = opened;
            return;
        }
        reason = _mix->getError();
        _mix->freeMusic(opened);
    }
    if (_failedpaths.emplace(path, reason).second)
        logAt(LogLevel::Warning, "AudioEngine: cannot play \"%s\" (%s)", path.c_str(), reason.c_str());
}

void AudioEngineSDLMixer::pauseBackgroundMusic()
{
    if (ensureOpen() && music)
        _mix->pauseMusic();
}

void AudioEngineSDLMixer::resumeBackgroundMusic()
{
    if (ensureOpen() && music)
        _mix->resumeMusic();
}

void AudioEngineSDLMixer::stopBackgroundMusic()
{
    if (!ensureOpen() || !music)
        return;
    // Halted before it is freed: the mixer must never read a music that is
    // gone.
    _mix->haltMusic();
    _mix->freeMusic(music);
    music = nullptr;
}

void AudioEngineSDLMixer::setBackgroundMusicVolume(float volume)
{
    if (!ensureOpen() || !music)
        return;
    // Written so that NaN is silence rather than an undefined conversion.
    const float level = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    _mix->volumeMusic(static_cast<int>(level * MIX_MAX_VOLUME + 0.5f));
}

bool AudioEngineSDLMixer::ensureSilence()
{
    if (silence)
        return true;
    // Long enough that the mixer asks for the voice's frames a buffer at a
    // time rather than in pieces.
    silentBytes.assign(static_cast<std::size_t>(kBufferFrames) * kBytesPerFrame, 0);
    silence = _mix->quickLoadRaw(silentBytes.data(), static_cast<Uint32>(silentBytes.size()));
    return silence != nullptr;
}

void AudioEngineSDLMixer::renderVoice(int channel, void* stream, int length, void* engine)
{
    auto* self = static_cast<AudioEngineSDLMixer*>(engine);
    std::lock_guard<std::mutex> hold(self->voiceLock);
    if (channel < 0 || channel >= kMixingChannels)
        return;
    if (Voice* voice = self->channelVoices[static_cast<std::size_t>(channel)])
        voice->render(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(length / kBytesPerFrame));
}

void AudioEngineSDLMixer::haltVoiceChannel(int channel)
{
    {
        std::lock_guard<std::mutex> hold(voiceLock);
        channelVoices[static_cast<std::size_t>(channel)] = nullptr;
    }
    // Halting a playing channel takes its effects off too; one that stopped
    // already keeps them, and would silence the next effect played there.
    if (_mix->playing(channel))
        _mix->haltChannel(channel);
    _mix->unregisterAllEffects(channel);
}

void AudioEngineSDLMixer::reapEndedSounds()
{
    for (auto sound = playingSounds.begin(); sound != playingSounds.end();) {
        const int channel = sound->second.channel;
        bool ended;
        {
            std::lock_guard<std::mutex> hold(voiceLock);
            ended = sound->second.voice->hasEnded();
        }
        // A channel halted from outside (every channel at once) plays
        // nothing or, by now, another sound.
        const bool lost = !_mix->playing(channel) || _mix->getChunk(channel) != silence;
        if (!ended && !lost) {
            ++sound;
            continue;
        }
        if (!lost)
            haltVoiceChannel(channel);
        else {
            std::lock_guard<std::mutex> hold(voiceLock);
            if (channelVoices[static_cast<std::size_t>(channel)] == sound->second.voice.get())
                channelVoices[static_cast<std::size_t>(channel)] = nullptr;
        }
        sound = playingSounds.erase(sound);
    }
}

SoundHandle AudioEngineSDLMixer::playSound(const std::string& path, const SoundOptions& options)
{
    if (!ensureOpen())
        return 0;
    reapEndedSounds();
    Mix_Chunk* chunk = getSound(path);
    if (!chunk || !ensureSilence())
        return 0;
    const int channel = _mix->groupAvailable(-1);
    if (channel < 0)
        return 0;
    auto voice = std::make_unique<Voice>(reinterpret_cast<const std::int16_t*>(chunk->abuf),
                                         chunk->alen / kBytesPerFrame, options);
    // The voice sets its own level: the channel passes it on unchanged.
    _mix->volume(channel, MIX_MAX_VOLUME);
    {
        std::lock_guard<std::mutex> hold(voiceLock);
        channelVoices[static_cast<std::size_t>(channel)] = voice.get();
    }
    if (_mix->registerEffect(channel, &AudioEngineSDLMixer::renderVoice, nullptr, this) == 0 ||
        _mix->playChannel(channel, silence, -1) < 0) {
        haltVoiceChannel(channel);
        return 0;
    }
    const SoundHandle handle = nextSound++;
    playingSounds.emplace(handle, PlayingSound{std::move(voice), channel});
    return handle;
}

template <typename Change>
bool AudioEngineSDLMixer::changeVoice(SoundHandle sound, Change change)
{
    if (sound == 0 || !ensureOpen())
        return false;
    auto found = playingSounds.find(sound);
    if (found == playingSounds.end())
        return false;
    std::lock_guard<std::mutex> hold(voiceLock);
    if (found->second.voice->hasEnded())
        return false;
    change(*found->second.voice);
    return true;
}

void AudioEngineSDLMixer::stopSound(SoundHandle sound)
{
    auto found = sound != 0 && ensureOpen() ? playingSounds.find(sound) : playingSounds.end();
    if (found == playingSounds.end())
        return;
    haltVoiceChannel(found->second.channel);
    playingSounds.erase(found);
}

void AudioEngineSDLMixer::pauseSound(SoundHandle sound)
{
    changeVoice(sound, [](Voice& voice) { voice.setPaused(true); });
}

void AudioEngineSDLMixer::resumeSound(SoundHandle sound)
{
    changeVoice(sound, [](Voice& voice) { voice.setPaused(false); });
}

void AudioEngineSDLMixer::setSoundVolume(SoundHandle sound, float volume)
{
    changeVoice(sound, [volume](Voice& voice) { voice.setVolume(volume); });
}

void AudioEngineSDLMixer::setSoundPitch(SoundHandle sound, float pitch)
{
    changeVoice(sound, [pitch](Voice& voice) { voice.setPitch(pitch); });
}

void AudioEngineSDLMixer::setSoundPan(SoundHandle sound, float pan)
{
    changeVoice(sound, [pan](Voice& voice) { voice.setPan(pan); });
}

void AudioEngineSDLMixer::setSoundLoops(SoundHandle sound, int loops)
{
    changeVoice(sound, [loops](Voice& voice) { voice.setLoops(loops); });
}

bool AudioEngineSDLMixer::isSoundPlaying(SoundHandle sound)
{
    if (sound == 0 || !ensureOpen())
        return false;
    reapEndedSounds();
    return playingSounds.count(sound) != 0;
}

void AudioEngineSDLMixer::stopAllEffects()
{
    if (!ensureOpen())
        return;
    for (const auto& entry : playingSounds)
        haltVoiceChannel(entry.second.channel);
    playingSounds.clear();
    _mix->haltChannel(-1);
    effectChannel = -1;
}

} // namespace plenko
