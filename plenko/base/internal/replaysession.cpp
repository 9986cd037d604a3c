/*
 * Feeds a recorded run back to the frame loop and checks the scene it produces, frame by frame.
 * open() has to succeed first, since it fills _recording and seeds the random generator. After
 * that, filterInput() and endFrame() work on the frame at _frame, which only endFrame() advances,
 * so the input given and the hash compared belong to the same recorded frame. The recording stores
 * node hashes as changes, and _expectedNodes accumulates them so that a mismatch can be traced to
 * a node.
 */
#include "plenko/base/internal/replaysession.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "plenko/base/internal/frameinput.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/recordingreader.h"
#include "plenko/base/internal/scenehash.h"
#include "plenko/base/random.h"

namespace plenko {

namespace {

bool readWhole(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return !file.bad();
}

// The first node in tree order whose own hash is not the recorded one.
std::string firstDifference(const std::vector<std::uint64_t>& expected, const SceneHash& actual)
{
    // The loop runs to the longer list, so a node added or lost at the end is found too: with 3
    // expected and 2 actual hashes that agree, index 2 is told as missing.
    const std::vector<std::uint64_t>& nodes = actual.nodes();
    for (std::size_t i = 0; i < expected.size() || i < nodes.size(); ++i) {
        if (i >= nodes.size())
            return "node " + std::to_string(i) + " is missing (the scene has " + std::to_string(nodes.size()) +
                   " nodes, the recording " + std::to_string(expected.size()) + ")";
        if (i >= expected.size())
            return "node " + std::to_string(i) + ", " + actual.describe(i) + ", is new (the recording has " +
                   std::to_string(expected.size()) + " nodes)";
        if (nodes[i] != expected[i])
            return "node " + std::to_string(i) + ", " + actual.describe(i);
    }
    // Reached when only the totals disagree, as when a recording's node lines do not add up to its
    // hash line.
    return "none by itself (the nodes match one by one)";
}

} // namespace

bool ReplaySession::open(const std::string& path, const Vec2& windowSize)
{
    _path = path;
    std::string text;
    if (!readWhole(path, text)) {
        logAt(LogLevel::Error, "Cannot replay \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    RecordingReader reader;
    if (!reader.read(text)) {
        logAt(LogLevel::Error, "Cannot replay \"%s\": %s", path.c_str(), reader.error().c_str());
        return false;
    }
    _recording = reader.recording();
    // Pointer positions are design pixels, so the real window may have any
    // size; but a game of another design size is another layout, and every
    // position recorded would land elsewhere.
    if (_recording.width != windowSize.x || _recording.height != windowSize.y) {
        logAt(LogLevel::Error, "Cannot replay \"%s\": it was recorded in a %g x %g window, this game's is %g x %g",
              path.c_str(), static_cast<double>(_recording.width), static_cast<double>(_recording.height),
              static_cast<double>(windowSize.x), static_cast<double>(windowSize.y));
        return false;
    }
    if (!reader.warning().empty())
        logAt(LogLevel::Warning, "Replaying \"%s\": %s", path.c_str(), reader.warning().c_str());
    // Seeded only after every check has passed, so a refused recording leaves the random generator
    // as it was.
    setRandomSeed(_recording.seed);
    const char* fast = std::getenv("PLENKO_REPLAY_FAST");
    // Only the exact value "1" turns pacing off; unset, empty or "true" keep it on.
    _unpaced = fast && std::strcmp(fast, "1") == 0;
    logAt(LogLevel::Info, "Replaying \"%s\": %zu frames, seed %" PRIu64 "%s", path.c_str(), _recording.frames.size(),
          _recording.seed, _unpaced ? ", unpaced" : "");
    return true;
}

void ReplaySession::filterInput(FrameInput& input)
{
    // Real events are dropped before anything else, so none reach the game even once the recorded
    // frames have run out.
    input.pointers.clear();
    input.keys.clear();
    if (_frame >= _recording.frames.size()) {
        input.cursorX = _cursorX;
        input.cursorY = _cursorY;
        return;
    }
    const RecordedFrame& frame = _recording.frames[_frame];
    // A frame without a cursor keeps the last one recorded, which is why the position lives in
    // members and not in the frame.
    if (frame.hasCursor) {
        _cursorX = frame.cursorX;
        _cursorY = frame.cursorY;
    }
    input.cursorX = _cursorX;
    input.cursorY = _cursorY;
    input.pointers = frame.pointers;
    input.keys = frame.keys;
}

bool ReplaySession::endFrame(Node* scene)
{
    // An empty recording ends here on its first frame, reported as 0 frames matched.
    if (_frame >= _recording.frames.size()) {
        logAt(LogLevel::Info, "replay matched %zu frames", _recording.frames.size());
        return false;
    }
    const RecordedFrame& frame = _recording.frames[_frame];
    // A negative count means the number of nodes did not change. The resize comes before the loop,
    // which writes by index: going from 3 nodes to 5 keeps entries 0 to 2 and leaves 3 and 4 zero
    // until their own lines fill them.
    if (frame.nodeCount >= 0)
        _expectedNodes.resize(static_cast<std::size_t>(frame.nodeCount));
    for (const auto& [index, hash] : frame.nodes)
        _expectedNodes[index] = hash;
    const SceneHash actual(scene);
    // The totals alone decide; the node lists are walked only to word the report.
    if (actual.total() != frame.hash) {
        logAt(LogLevel::Error,
              "replay of \"%s\" differs at frame %zu: expected hash %s, actual %s; first node that "
              "differs: %s",
              _path.c_str(), _frame, SceneHash::hex(frame.hash).c_str(), SceneHash::hex(actual.total()).c_str(),
              firstDifference(_expectedNodes, actual).c_str());
        // Both a mismatch and the recording's end return false, and this flag is what tells them
        // apart.
        _failed = true;
        return false;
    }
    // Once advanced, the index equals the number of frames matched: after index 2 of a 3-frame
    // recording it is 3, the number logged below.
    ++_frame;
    if (_frame < _recording.frames.size())
        return true;
    logAt(LogLevel::Info, "replay matched %zu frames", _frame);
    return false;
}

} // namespace plenko
