#pragma once

#include <memory>
#include <string>

#include "plenko/base/vec2.h"

namespace plenko {

class Node;
struct FrameInput;

// A recording or a replay as the director runs it: it sees each frame's
// input before the event dispatcher does, and the scene once the frame is
// drawn. Internal.
class InputSession {
public:
    virtual ~InputSession() = default;

    // Starts recording to path (PLENKO_RECORD, Director::startRecording);
    // null, with one Warning line, when the file cannot be written.
    static std::unique_ptr<InputSession> record(const std::string& path, const Vec2& windowSize);
    // Starts replaying the recording at path (PLENKO_REPLAY,
    // Director::startReplay); null, with one Error line, when it cannot be
    // read, is malformed or was made with another window size.
    static std::unique_ptr<InputSession> replay(const std::string& path, const Vec2& windowSize);

    // The frame's input step: a recording writes the input down, a replay
    // drops it for what the recording holds for this frame.
    virtual void filterInput(FrameInput& input) = 0;
    // The frame is drawn: a recording writes the scene's hash, a replay
    // compares it. False when the game should end after this frame (the
    // replay matched to its end, or differed).
    virtual bool endFrame(Node* scene) = 0;
    // The game ended before the session did (its own end(), the window's
    // close button). False when that fails the session: a replay that did
    // not reach its recording's end says so in one line.
    virtual bool endEarly() { return true; }
    // True once a replay differed or could not go on.
    virtual bool hasFailed() const { return false; }
    // True when frames should run back to back (PLENKO_REPLAY_FAST=1).
    virtual bool isUnpaced() const { return false; }
};

} // namespace plenko
