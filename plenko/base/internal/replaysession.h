#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plenko/base/internal/inputsession.h"
#include "plenko/base/internal/recording.h"

namespace plenko {

// Plays a recording back: each frame gets the recorded input instead of
// the real one, and ends with its scene compared to the recorded hash. The
// first frame that differs is told in one Error line and ends the run; a
// run that reaches the recording's end says "replay matched N frames".
// Internal.
class ReplaySession : public InputSession {
public:
    // Reads the recording, checks it against the game's window size and sets
    // its seed; false with one Error line when it cannot be replayed.
    bool open(const std::string& path, const Vec2& windowSize);

    void filterInput(FrameInput& input) override;
    bool endFrame(Node* scene) override;
    bool hasFailed() const override { return _failed; }
    bool isUnpaced() const override { return _unpaced; }

private:
    Recording _recording;
    std::string _path;
    std::size_t _frame = 0;
    double _cursorX = 0.0;
    double _cursorY = 0.0;
    // The recorded node hashes as of the frame being compared.
    std::vector<std::uint64_t> _expectedNodes;
    bool _failed = false;
    bool _unpaced = false;
};

} // namespace plenko
