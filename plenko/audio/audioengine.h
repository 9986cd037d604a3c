#pragma once

#include <string>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"

namespace plenko {

/// The sound interface games use: one background music with pause, resume,
/// stop and volume, and any number of overlapping short effects.
///
/// Relative paths are looked up as ResourcePath describes: the working
/// directory, the program's folder, then the folders the game added. Every
/// operation is meant for the frame-loop thread. Failures (no sound device, a
/// file that cannot be decoded) are never reported to the caller: the sound
/// is simply not heard, and one Warning line says why. Files are read whole
/// before they are decoded: one that is not a regular file (a device, a
/// FIFO, a directory: refused without being read or waited on), an effect
/// over 32 MiB or a music over 64 MiB (counted on the bytes read) is such a
/// failure.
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

    /// Loads the file afresh and starts it, once or repeating until stopped.
    /// A music that is already playing is neither stopped nor released: it
    /// plays on, and only the new one answers the other music operations.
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
};

} // namespace plenko
