#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plenko/devtools/internal/inputsession.h"
#include "plenko/devtools/internal/recording.h"

namespace plenko {

class RecordingReader;

// Plays a recording back: each frame gets the recorded input instead of
// the real one, and ends with its scene compared to the recorded hash. The
// recording is read as the frames go, one frame ahead. Its verdict is one
// line: "replay matched N frames" once every frame matched, or the reason
// it failed (the first frame that differs, a line refused on the way, a
// game that ended before the recording did), which ends the run. Internal.
class ReplaySession : public InputSession {
public:
    ReplaySession();
    ~ReplaySession() override;

    // Opens the recording, reads its header and first frame, checks it
    // against the game's window size, sets its seed and puts the save store
    // it holds in place of the real one; false with one Error line when it
    // cannot be replayed. limits: how much the reader may hold.
    bool open(const std::string& path, const Vec2& windowSize, RecordingLimits limits = {});

    void filterInput(FrameInput& input) override;
    bool endFrame(Node* scene) override;
    bool endEarly() override;
    bool hasFailed() const override { return _failed; }
    bool isUnpaced() const override { return _unpaced; }

private:
    // Reads the frame after the one just matched; false, with the verdict
    // written, when there is none or the rest is refused.
    bool advance();
    void warnOfDroppedEnd() const;

    std::unique_ptr<RecordingReader> _reader;
    RecordedFrame _recorded;
    std::string _path;
    std::size_t _frame = 0;
    double _cursorX = 0.0;
    double _cursorY = 0.0;
    // The recorded node hashes as of the frame being compared.
    std::vector<std::uint64_t> _expectedNodes;
    bool _done = false;
    bool _failed = false;
    bool _unpaced = false;
};

} // namespace plenko
