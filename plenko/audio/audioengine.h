#pragma once

#include <string>

#include "plenko/audio/soundoptions.h"
#include "plenko/base/export.h"
#include "plenko/base/ref.h"

namespace plenko {

/// The sound interface games use: one background music with pause, resume,
/// stop and volume, streamed from its file; any number of overlapping short
/// effects; and sounds a game controls while they play (playSound: stop,
/// pause, volume, pitch, pan, loops).
///
/// Relative paths are looked up as ResourcePath describes: the working
/// directory, the program's folder, then the folders the game added. Every
/// operation is meant for the frame-loop thread. Failures (no sound device, a
/// file that cannot be decoded) are never reported to the caller: the sound
/// is simply not heard, and one Warning line says why. Effects and sounds
/// are read whole before they are decoded, music is read as it plays: a file
/// that is not a regular file (a device, a FIFO, a directory: refused
/// without being read or waited on) or an effect over 32 MiB (counted on the
/// bytes read) is such a failure.
class PLENKO_API AudioEngine : public Ref {
public:
    /// For the engine's own implementation; games use getInstance().
    AudioEngine() = default;
    /// Lets an implementation be destroyed through this interface (the
    /// engine's end does).
    ~AudioEngine() override = default;

    /// The engine's sound, created with new on the first call (reference
    /// count 1, not autoreleased; the engine holds that reference). Closed
    /// and released when the engine ends (the director's release); asking
    /// for it after that, before a new Application exists, stops the process
    /// with one line naming the mistake.
    static AudioEngine* getInstance();

    /// Stops and frees the music playing, if any, then opens the file and
    /// starts it, once or repeating until stopped, at full volume. Music is
    /// decoded as it plays (its memory does not grow with its length), and
    /// its first sound does not wait for the whole file.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    /// Pauses the music; does nothing when there is none.
    virtual void pauseBackgroundMusic() = 0;
    /// Resumes a paused music; does nothing when there is none.
    virtual void resumeBackgroundMusic() = 0;
    /// Stops the music and frees it; does nothing when there is none.
    virtual void stopBackgroundMusic() = 0;
    /// Sets the music's volume, 0 (silent) to 1 (full); values outside are
    /// clamped. Does nothing when there is no music.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    /// Starts one more instance of the effect at full volume; calls in quick
    /// succession overlap. Each path is loaded once and kept for the whole
    /// run.
    virtual void playEffect(const std::string& path) = 0;
    /// The same at a volume from 0 (silent) to 1 (full, the file's own
    /// level); values outside are clamped. The volume belongs to this
    /// instance only: others of the same effect keep theirs.
    virtual void playEffect(const std::string& path, float volume) = 0;
    /// Loads the effect now, as its first playEffect would, so that a game
    /// can find out at start whether its sounds are usable. True when the
    /// sound can be played; false with the reason in error (when given)
    /// otherwise. Without a sound device nothing can be decoded, so only
    /// whether the file can be read is checked.
    virtual bool preloadEffect(const std::string& path, std::string* error) = 0;

    /// Starts the sound of the file (loaded once per path and kept, as an
    /// effect is) with options, and gives its handle; 0 when nothing was
    /// started (no device, a file that cannot be decoded, every mixing
    /// channel busy). A sound ends when it has played its loops, or when
    /// stopped.
    virtual SoundHandle playSound(const std::string& path, const SoundOptions& options) = 0;
    /// Stops the sound at once (its output ends here); it has ended.
    virtual void stopSound(SoundHandle sound) = 0;
    /// Holds the sound where it is, silent, until resumed.
    virtual void pauseSound(SoundHandle sound) = 0;
    /// Goes on from where the sound was paused.
    virtual void resumeSound(SoundHandle sound) = 0;
    /// As SoundOptions::volume, from the next sample on.
    virtual void setSoundVolume(SoundHandle sound, float volume) = 0;
    /// As SoundOptions::pitch, from the next sample on.
    virtual void setSoundPitch(SoundHandle sound, float pitch) = 0;
    /// As SoundOptions::pan, from the next sample on.
    virtual void setSoundPan(SoundHandle sound, float pan) = 0;
    /// As SoundOptions::loops, counted from the start of the pass playing
    /// now (1: this pass is the last).
    virtual void setSoundLoops(SoundHandle sound, int loops) = 0;
    /// True from playSound until the sound ends or is stopped (paused
    /// included); false for 0 and for a sound that has ended.
    virtual bool isSoundPlaying(SoundHandle sound) = 0;
    /// Stops every effect and every sound started with playSound; the music
    /// plays on.
    virtual void stopAllEffects() = 0;
};

} // namespace plenko
