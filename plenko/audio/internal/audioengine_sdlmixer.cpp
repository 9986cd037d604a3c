#include "plenko/audio/internal/audioengine_sdlmixer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "plenko/audio/internal/sdlmixerlibrary.h"
#include "plenko/base/internal/filewatcher.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/internal/resourcewatch.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"

namespace plenko {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixingChannels = 32;

// Files are read whole before they are decoded. An effect is a few seconds:
// 32 MiB is three minutes of CD-quality WAV. Music is decoded whole too
// (see playBackgroundMusic): 64 MiB is five minutes of WAV or an hour of
// compressed sound. Beyond these a file is not one to hold in memory.
constexpr std::size_t kMaxEffectBytes = 32u << 20;
constexpr std::size_t kMaxMusicBytes = 64u << 20;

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
    return _mix->playing(-1);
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
    _mix->haltChannel(-1);
    for (auto& entry : sounds) {
        if (entry.second)
            _mix->freeChunk(entry.second);
    }
    sounds.clear();
    if (musicSound)
        _mix->freeChunk(musicSound);
    musicSound = nullptr;
    _mix->closeAudio();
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
    ResourceWatch::noteLoaded(path);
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
        if (FileWatcher::canonicalPath(ResourcePath::find(entry.first)) != path)
            continue;
        std::string reason;
        Mix_Chunk* fresh = decodeFile(entry.first, kMaxEffectBytes, reason);
        if (!fresh) {
            logAt(LogLevel::Warning, "AudioEngine: \"%s\" changed but cannot be played (%s): the old sound stays",
                  entry.first.c_str(), reason.c_str());
            continue;
        }
        if (Mix_Chunk* old = entry.second) {
            // The mixer reads a chunk for as long as a channel plays it.
            for (int channel = 0; channel < kMixingChannels; ++channel) {
                if (_mix->getChunk(channel) == old)
                    _mix->haltChannel(channel);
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

void AudioEngineSDLMixer::playBackgroundMusic(const std::string& path, bool loop)
{
    if (!ensureOpen())
        return;
    // Music is a whole decoded chunk on an ordinary channel rather than
    // SDL_mixer's streamed music, which allows only one at a time: a second
    // music is meant to start while the first plays on.
    Mix_Chunk* chunk = loadSound(path, kMaxMusicBytes);
    if (!chunk)
        return;
    int channel = playOnFreeChannel(chunk, 1.0f, loop);
    if (channel < 0) {
        _mix->freeChunk(chunk);
        return;
    }
    musicSound = chunk;
    musicChannel = channel;
}

bool AudioEngineSDLMixer::isMusicOnChannel() const
{
    return musicSound && musicChannel >= 0 && _mix->playing(musicChannel) && _mix->getChunk(musicChannel) == musicSound;
}

void AudioEngineSDLMixer::pauseBackgroundMusic()
{
    if (ensureOpen() && isMusicOnChannel())
        _mix->pause(musicChannel);
}

void AudioEngineSDLMixer::resumeBackgroundMusic()
{
    if (ensureOpen() && isMusicOnChannel())
        _mix->resume(musicChannel);
}

void AudioEngineSDLMixer::stopBackgroundMusic()
{
    if (!ensureOpen() || !musicSound)
        return;
    // The channel is halted before the chunk is freed: the mixer must never
    // read a sound that is gone.
    if (isMusicOnChannel())
        _mix->haltChannel(musicChannel);
    _mix->freeChunk(musicSound);
    musicSound = nullptr;
    musicChannel = -1;
}

void AudioEngineSDLMixer::setBackgroundMusicVolume(float volume)
{
    if (!ensureOpen() || !musicSound)
        return;
    // The volume belongs to the music's chunk, not to its channel: a channel
    // keeps its volume for whatever plays on it next, and that may be an effect.
    float clamped = std::clamp(volume, 0.0f, 1.0f);
    _mix->volumeChunk(musicSound, static_cast<int>(clamped * MIX_MAX_VOLUME + 0.5f));
}

} // namespace plenko
