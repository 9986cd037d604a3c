#include "plenko/devtools/internal/recordingsession.h"

#include <cinttypes>

#include "plenko/base/internal/frameinput.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/random.h"
#include "plenko/devtools/internal/scenehash.h"

namespace plenko {

bool RecordingSession::open(const std::string& path, const Vec2& windowSize)
{
    // The sequence starts again from its seed, so that a replay, which sets
    // that seed before the game's first scene, draws what this run draws
    // from here on.
    const std::uint64_t seed = getRandomSeed();
    setRandomSeed(seed);
    _writing = _writer.open(path, seed, windowSize, currentSavedValues());
    if (_writing)
        logAt(LogLevel::Info, "Recording to \"%s\" (seed %" PRIu64 ")", path.c_str(), seed);
    return _writing;
}

void RecordingSession::filterInput(FrameInput& input)
{
    if (!_writing)
        return;
    if (_writer.frameCount() == 0)
        _writer.addCursor(input.cursorX, input.cursorY);
    for (const PointerEvent& event : input.pointers)
        _writer.addPointer(event);
    for (const KeyEvent& event : input.keys)
        _writer.addKey(event);
    for (const GamepadEvent& event : input.pads)
        _writer.addGamepad(event);
}

bool RecordingSession::endFrame(Node* scene)
{
    // A write that failed said so once; the game plays on unrecorded.
    if (_writing) {
        _writer.addScene(SceneHash(scene));
        _writing = _writer.endFrame();
    }
    return true;
}

} // namespace plenko
