#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "plenko/audio/audioengine.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace plenko {

struct SdlMixerFunctions;
class Voice;

/// The audio engine on SDL_mixer: 44100 Hz 16-bit stereo output, 32 mixing
/// channels for the effects and the sounds of playSound, and SDL_mixer's
/// music stream for the one music. A sound of playSound is a Voice rendered
/// by the mixer's thread into a channel that plays silence (an effect of
/// the channel's own writes the voice's frames): SDL_mixer has no pitch, and
/// this way pitch, pan and loops change while the sound plays. SDL is started for audio
/// only; the window belongs to GLFW. SDL_mixer itself, with its codecs and
/// sound-server libraries, is loaded when the device is opened.
///
/// The device is opened on a thread of its own, started by the constructor,
/// so the game's start does not wait for it; every operation first waits
/// for that thread to be done (at once, when the device has long been open).
/// Without a sound device every operation does nothing; the failure is
/// logged once, by the first operation. A file that cannot be decoded is logged once per path and
/// never heard. Frame-loop thread only. Games reach it only through
/// AudioEngine::getInstance.
class AudioEngineSDLMixer : public AudioEngine {
public:
    /// Starts opening the sound device (see the class comment).
    AudioEngineSDLMixer();
    /// While held (from holdOpening() to releaseOpening()), an engine made
    /// meanwhile starts opening the device only at the release, or at its
    /// first operation if that comes first. The engine's start-up holds it
    /// until the first frame is out: loading SDL_mixer and loading the
    /// window system's libraries both take the dynamic loader's lock (thread
    /// starts wait for it too), and on a busy machine the opener takes
    /// processor time from the first frame. Frame-loop thread only.
    static void holdOpening();
    /// Ends the hold (see holdOpening()).
    static void releaseOpening();

    /// Waits for the opening, stops every channel, frees the sounds and
    /// closes the device. Runs when the engine ends.
    ~AudioEngineSDLMixer() override;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    void playEffect(const std::string& path) override;
    void playEffect(const std::string& path, float volume) override;
    bool preloadEffect(const std::string& path, std::string* error) override;
    SoundHandle playSound(const std::string& path, const SoundOptions& options) override;
    void stopSound(SoundHandle sound) override;
    void pauseSound(SoundHandle sound) override;
    void resumeSound(SoundHandle sound) override;
    void setSoundVolume(SoundHandle sound, float volume) override;
    void setSoundPitch(SoundHandle sound, float pitch) override;
    void setSoundPan(SoundHandle sound, float pan) override;
    void setSoundLoops(SoundHandle sound, int loops) override;
    bool isSoundPlaying(SoundHandle sound) override;
    void stopAllEffects() override;

    /// Adds the path of every effect loaded so far, as given (live reload).
    void listFiles(std::vector<std::string>& names) const;
    /// Decodes again each effect loaded from path (canonical, see
    /// FileWatcher) and plays the new sound from then on; copies of the old
    /// one still playing are stopped before it is freed. A file that does
    /// not decode keeps the old sound, with one Warning line. True when a
    /// new sound was taken.
    bool reloadFile(const std::string& path);
    /// Channels playing now (effects and music); 0 without a device, and
    /// while the device is still being opened (nothing has played yet). Never
    /// waits.
    int playingCount() const;

private:
    /// Starts the opener thread, once.
    void startOpening();
    /// Starts the opener if it has not started, waits for it on the first
    /// call (and logs its failure); true while the device is open.
    bool ensureOpen();
    /// The opener's work: loads SDL_mixer, starts SDL's audio and the
    /// mixer's device; on failure leaves the reason in _openerror.
    void openDevice();
    /// The cached effect for the path, loaded on first use; null when the
    /// file could not be decoded (kept, so the path is not tried again).
    Mix_Chunk* getSound(const std::string& path);
    /// Decodes a whole file of at most cap bytes into memory; null (and one
    /// log line per path) on failure.
    Mix_Chunk* loadSound(const std::string& path, std::size_t cap);
    /// Reads the regular file at path (at most cap bytes) and decodes it;
    /// null with the reason on failure. SDL_mixer never opens the path
    /// itself, so no device or FIFO reaches it.
    Mix_Chunk* decodeFile(const std::string& path, std::size_t cap, std::string& reason) const;
    /// Opens the music file as a stream SDL_mixer reads as it plays; null
    /// with the reason on failure.
    _Mix_Music* openMusic(const std::string& path, std::string& reason) const;
    /// The looping silence that voices play on, made on first use.
    bool ensureSilence();
    /// The mixer thread's effect on a voice's channel: writes the voice's
    /// next frames over the channel's silence.
    static void renderVoice(int channel, void* stream, int length, void* engine);
    /// Runs change on the voice of sound under the voices' lock; false (and
    /// nothing run) for a sound that is not playing.
    template <typename Change>
    bool changeVoice(SoundHandle sound, Change change);
    /// Halts the channels of voices that ended (or whose channel was halted
    /// from outside) and forgets them.
    void reapEndedSounds();
    /// Takes the voice of the entry off its channel and halts the channel.
    void haltVoiceChannel(int channel);
    /// Starts chunk on a free channel at volume (0 to 1), looping for ever
    /// when loop is set; the channel, or -1 when every channel is busy.
    int playOnFreeChannel(Mix_Chunk* chunk, float volume, bool loop) const;

    /// Effect sounds loaded so far, by path as given.
    std::unordered_map<std::string, Mix_Chunk*> sounds;
    /// The background music; null when there is none.
    _Mix_Music* music = nullptr;

    /// A sound of playSound: its voice and the channel it plays on.
    struct PlayingSound {
        std::unique_ptr<Voice> voice;
        int channel;
    };
    std::unordered_map<SoundHandle, PlayingSound> playingSounds;
    SoundHandle nextSound = 1;
    /// The voice each channel renders (null for none), read by the mixer's
    /// thread: guarded by voiceLock, as are the voices themselves. No
    /// SDL_mixer call is made while it is held (the mixer's thread holds
    /// SDL's lock while it waits for this one).
    std::array<Voice*, 32> channelVoices{};
    mutable std::mutex voiceLock;
    /// Zeros the silent chunk plays, and the chunk.
    std::vector<unsigned char> silentBytes;
    Mix_Chunk* silence = nullptr;
    /// The channel of the most recently started effect; -1 before any.
    int effectChannel = -1;

    /// False when the device could not be opened: everything is then silent.
    bool _open = false;
    /// SDL_mixer, loaded when the device is opened; null before and when it
    /// cannot be loaded.
    const SdlMixerFunctions* _mix = nullptr;
    /// Why the device could not be opened, as the line to log; "" otherwise.
    std::string _openerror;
    /// Set once the opener has been started.
    bool _openingstarted = false;
    /// Opens the device; written by the opener, read once it is joined.
    std::thread _opener;
    /// Paths already reported as undecodable, so each is logged once, with
    /// SDL_mixer's reason.
    std::unordered_map<std::string, std::string> _failedpaths;
};

} // namespace plenko
