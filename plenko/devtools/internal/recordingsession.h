#pragma once

#include "plenko/devtools/internal/inputsession.h"
#include "plenko/devtools/internal/recordingwriter.h"

namespace plenko {

// Writes every frame's input and scene hash to a recording. Internal.
class RecordingSession : public InputSession {
public:
    // Opens the file and writes the header; false when it cannot (the
    // writer's Warning line).
    bool open(const std::string& path, const Vec2& windowSize);

    void filterInput(FrameInput& input) override;
    bool endFrame(Node* scene) override;

private:
    RecordingWriter _writer;
    bool _writing = false;
};

} // namespace plenko
