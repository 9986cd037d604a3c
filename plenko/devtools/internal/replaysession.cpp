/*
 * Plays a recording back in place of real input and checks that the game does the same again.
 * Opening reads the header and the first frame, so one recorded frame is ready before the game
 * asks for input. In each frame the input is replaced first; at its end the scene's hash is
 * compared with the recorded one and the next frame is fetched. The first difference, a malformed
 * line or the recording's end finishes the replay, and the result is kept for when the game ends.
 */
#include "plenko/devtools/internal/replaysession.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "plenko/base/internal/engineoptions.h"
#include "plenko/base/internal/frameinput.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/random.h"
#include "plenko/devtools/internal/recordingreader.h"
#include "plenko/devtools/internal/scenehash.h"

namespace plenko {

namespace {

// The first node in tree order whose own hash is not the recorded one.
std::string firstDifference(const std::vector<std::uint64_t>& expected, const SceneHash& actual)
{
    const std::vector<std::uint64_t>& nodes = actual.nodes();
    // Runs to the longer of the two lists, so an added or removed tail is found as well. With 3
    // nodes expected and 2 present that match, the answer is that node 2 is missing; a differing
    // hash earlier on is named instead.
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
    // The totals differed, yet no single node does, so there is no node to name.
    return "none by itself (the nodes match one by one)";
}

} // namespace

ReplaySession::ReplaySession() = default;
// Defined where RecordingReader is a complete type, which the unique_ptr needs to destroy it.
ReplaySession::~ReplaySession() = default;

bool ReplaySession::open(const std::string& path, const Vec2& windowSize, RecordingLimits limits)
{
    _path = path;
    std::string reason;
    // A device or a FIFO would read for ever or block the game before its
    // first frame.
    const int fd = openRegularFile(path, &reason);
    if (fd < 0) {
        logAt(LogLevel::Error, "Cannot replay \"%s\": %s", path.c_str(), reason.c_str());
        return false;
    }
    _reader = std::make_unique<RecordingReader>(LineStream(fd), limits);
    if (!_reader->readHeader()) {
        logAt(LogLevel::Error, "Cannot replay \"%s\": %s", path.c_str(), _reader->error().c_str());
        return false;
    }
    const RecordingHeader& header = _reader->header();
    // Pointer positions are design pixels, so the real window may have any
    // size; but a game of another design size is another layout, and every
    // position recorded would land elsewhere.
    if (header.width != windowSize.x || header.height != windowSize.y) {
        logAt(LogLevel::Error, "Cannot replay \"%s\": it was recorded in a %g x %g window, this game's is %g x %g",
              path.c_str(), static_cast<double>(header.width), static_cast<double>(header.height),
              static_cast<double>(windowSize.x), static_cast<double>(windowSize.y));
        return false;
    }
    // Read ahead here so that filterInput() has frame 0 at hand, and so that a recording without a
    // whole frame is refused before the game starts.
    const RecordingReader::Next first = _reader->next(_recorded);
    if (first == RecordingReader::Next::Refused) {
        logAt(LogLevel::Error, "Cannot replay \"%s\": %s", path.c_str(), _reader->error().c_str());
        return false;
    }
    if (first == RecordingReader::Next::End) {
        warnOfDroppedEnd();
        logAt(LogLevel::Error, "Cannot replay \"%s\": it holds no whole frame, so nothing can be checked",
              path.c_str());
        return false;
    }
    // The seed and the save store are replaced after the last check that can refuse, so a refused
    // replay leaves both as they were.
    setRandomSeed(header.seed);
    if (header.holdsStore)
        replaceSaveStoreWith(header.store);
    else
        logAt(LogLevel::Warning,
              "Replaying \"%s\": the recording does not hold the save store; the game reads and writes the real "
              "save file",
              path.c_str());
    _unpaced = EngineOptions::current().replayFast;
    logAt(LogLevel::Info, "Replaying \"%s\": seed %" PRIu64 "%s", path.c_str(), header.seed,
          _unpaced ? ", unpaced" : "");
    return true;
}

void ReplaySession::filterInput(FrameInput& input)
{
    // Real input, pads included, is not heard: the recording's is.
    input.pointers.clear();
    input.keys.clear();
    input.pads.clear();
    // The writer records the cursor at frame 0 alone, so the position is kept in members and given
    // again in frames that have none.
    if (_recorded.hasCursor) {
        _cursorX = _recorded.cursorX;
        _cursorY = _recorded.cursorY;
    }
    input.cursorX = _cursorX;
    input.cursorY = _cursorY;
    if (_done)
        return;
    // Moves the events out of _recorded; its hash and node changes stay there for endFrame(),
    // which must come after this call.
    input.pointers = std::move(_recorded.pointers);
    input.keys = std::move(_recorded.keys);
    input.pads = std::move(_recorded.pads);
}

bool ReplaySession::endFrame(Node* scene)
{
    if (_done)
        return false;
    // A negative count means the size is unchanged. Resizing comes before the hashes are stored,
    // as the loop below indexes without a check: from {a, b, c}, a count of 2 and a change at 1 to
    // x give {a, x}.
    if (_recorded.nodeCount >= 0)
        _expectedNodes.resize(static_cast<std::size_t>(_recorded.nodeCount));
    // Applied in matching frames too: a recorded frame holds changes alone, so a skipped one would
    // make a later difference name the wrong node.
    for (const auto& [index, hash] : _recorded.nodes)
        _expectedNodes[index] = hash;
    const SceneHash actual(scene);
    // The total decides; the node list serves to say where the scenes part.
    if (actual.total() != _recorded.hash) {
        logResult("replay of \"%s\" differs at frame %zu: expected hash %s, actual %s; first node that "
                  "differs: %s",
                  _path.c_str(), _frame, SceneHash::hex(_recorded.hash).c_str(), SceneHash::hex(actual.total()).c_str(),
                  firstDifference(_expectedNodes, actual).c_str());
        _failed = true;
        _done = true;
        return false;
    }
    // Counts matched frames, and so is also the number of the frame checked next.
    ++_frame;
    return advance();
}

bool ReplaySession::advance()
{
    // Starts from an empty frame, so that no cursor, count or node change of the last one is
    // applied again.
    _recorded = RecordedFrame();
    switch (_reader->next(_recorded)) {
    case RecordingReader::Next::Frame:
        return true;
    case RecordingReader::Next::End:
        // A dropped end is a warning and not a failure: the whole frames before it were all
        // matched.
        warnOfDroppedEnd();
        logResult("replay matched %zu frames", _frame);
        break;
    case RecordingReader::Next::Refused:
        logResult("Cannot replay \"%s\": %s", _path.c_str(), _reader->error().c_str());
        // Fails the replay even though the frames before the malformed line matched.
        _failed = true;
        break;
    }
    _done = true;
    return false;
}

// Gives the final verdict, true for a full match. As advance() fetches the next frame straight
// after a match, a replay not yet done still has a frame to check: a game that ends after 7 of 10
// frames fails with 7 matched.
bool ReplaySession::endEarly()
{
    if (_done)
        return !_failed;
    logResult("replay of \"%s\" ended early: the game ended after %zu matched frames, before the recording's end",
              _path.c_str(), _frame);
    _failed = true;
    _done = true;
    return false;
}

void ReplaySession::warnOfDroppedEnd() const
{
    if (!_reader->warning().empty())
        logAt(LogLevel::Warning, "Replaying \"%s\": %s", _path.c_str(), _reader->warning().c_str());
}

} // namespace plenko
