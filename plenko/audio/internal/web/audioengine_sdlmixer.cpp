/*
 * Answers the audio calls of a game without producing sound. Requests to play something, and
 * preloads that find their file, pass through ensureOpen(), which logs on its first call and
 * reports that no device is open. The remaining calls return at once and leave no log line.
 */
#include "plenko/audio/internal/audioengine_sdlmixer.h"

#include <unistd.h>

#include "plenko/audio/internal/voice.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"

namespace plenko {

// The browser build has no SDL_mixer yet: this is the engine without a
// sound device, as the desktop's is when none opens. Every operation does
// nothing; the first says so in one line, and a preload still checks that
// the file is there.
AudioEngineSDLMixer::AudioEngineSDLMixer() = default;

AudioEngineSDLMixer::~AudioEngineSDLMixer() = default;

void AudioEngineSDLMixer::holdOpening()
{
}

void AudioEngineSDLMixer::releaseOpening()
{
}

bool AudioEngineSDLMixer::ensureOpen()
{
    // Nothing here clears the flag, so the warning is not repeated however many sounds the game
    // asks for.
    if (!_openingstarted) {
        _openingstarted = true;
        logAt(LogLevel::Warning, "AudioEngine: no sound in the browser build yet, sound is off");
    }
    return false;
}

int AudioEngineSDLMixer::playingCount() const
{
    return 0;
}

// The caller's list is left as it was.
void AudioEngineSDLMixer::listFiles(std::vector<std::string>&) const
{
}

bool AudioEngineSDLMixer::reloadFile(const std::string&)
{
    return false;
}

void AudioEngineSDLMixer::playBackgroundMusic(const std::string&, bool)
{
    ensureOpen();
}

void AudioEngineSDLMixer::pauseBackgroundMusic()
{
}

void AudioEngineSDLMixer::resumeBackgroundMusic()
{
}

void AudioEngineSDLMixer::stopBackgroundMusic()
{
}

void AudioEngineSDLMixer::setBackgroundMusicVolume(float)
{
}

void AudioEngineSDLMixer::playEffect(const std::string&)
{
    ensureOpen();
}

void AudioEngineSDLMixer::playEffect(const std::string&, float)
{
    ensureOpen();
}

bool AudioEngineSDLMixer::preloadEffect(const std::string& path, std::string* error)
{
    // Being able to open the file is the whole test: it is closed unread, so a file that holds no
    // valid sound passes too. A failure returns before ensureOpen() and does not use up the
    // warning.
    const int fd = openRegularFile(ResourcePath::find(path), error);
    if (fd < 0)
        return false;
    ::close(fd);
    ensureOpen();
    // True although there is no device, so a game that stops on a failed preload still runs.
    return true;
}

SoundHandle AudioEngineSDLMixer::playSound(const std::string&, const SoundOptions&)
{
    ensureOpen();
    return 0;
}

void AudioEngineSDLMixer::stopSound(SoundHandle)
{
}

void AudioEngineSDLMixer::pauseSound(SoundHandle)
{
}

void AudioEngineSDLMixer::resumeSound(SoundHandle)
{
}

void AudioEngineSDLMixer::setSoundVolume(SoundHandle, float)
{
}

void AudioEngineSDLMixer::setSoundPitch(SoundHandle, float)
{
}

void AudioEngineSDLMixer::setSoundPan(SoundHandle, float)
{
}

void AudioEngineSDLMixer::setSoundLoops(SoundHandle, int)
{
}

bool AudioEngineSDLMixer::isSoundPlaying(SoundHandle)
{
    // playSound() hands out only 0, so no handle can be playing, and a game waiting for a sound to
    // finish goes on at once.
    return false;
}

void AudioEngineSDLMixer::stopAllEffects()
{
}

} // namespace plenko
