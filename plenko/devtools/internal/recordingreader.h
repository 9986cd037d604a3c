#pragma once

#include <string>

#include "plenko/devtools/internal/linestream.h"
#include "plenko/devtools/internal/recording.h"

namespace plenko {

// Reads a recording (docs/recording-format.md) as a stream: the header
// first, then one frame at a time, reading one frame ahead, so a replay
// holds two frames at most whatever the file's size. A frame's lines keep
// their order; a line may stand among the lines of the frame before or
// after its own (an event moved to the next frame needs only its number
// changed), never further away. Blank lines and lines starting with '#' are
// skipped. Every frame up to the last one with a "hash" line must have
// exactly one; the lines of the frames after it, and a last line without its
// line end, are what a game killed while writing leaves: they are dropped,
// and warning() says so. Anything else that is not as the format says, or
// passes a limit, refuses the rest of the file, with error() naming the
// line. Internal.
class RecordingReader {
public:
    enum class Next { Frame, End, Refused };

    explicit RecordingReader(LineStream lines, RecordingLimits limits = {});

    // Reads the header and the save store it may hold; false on a malformed
    // one (see error()).
    bool readHeader();
    const RecordingHeader& header() const { return _header; }

    // The next whole frame, 0 first, into frame; End after the last whole
    // one (warning() then says what was dropped, if anything); Refused once
    // the file turned out malformed (see error()), and from then on.
    Next next(RecordedFrame& frame);

    // "line N: what is wrong", once refused.
    const std::string& error() const { return _error; }
    // What was dropped from the end, or empty.
    const std::string& warning() const { return _warning; }

    // A frame's lines while they are read, with where they stood. Internal
    // to the reader.
    struct Pending {
        RecordedFrame frame;
        long firstLine = 0;
        long hashLine = 0;
        std::size_t bytes = 0;
        std::vector<long> nodeLines;
    };
    // A line split into its words. Internal to the reader.
    struct Line {
        long number = 0;
        std::size_t bytes = 0;
        std::vector<std::string> words;
    };

private:
    // The next line that is not blank or a note; false at the end of the
    // text (_cutLine set when it ended inside a line).
    bool nextLine(Line& line);
    void readStore(Line& line, bool& more);
    // Takes line into the frames being read; false when it belongs to a
    // frame after the next (the current frame is then whole).
    bool take(const Line& line);
    // Checks the current frame is whole and hands it out.
    void finish(RecordedFrame& frame, long followingLine, unsigned long followingFrame);
    Next end(RecordedFrame& frame);
    void dropEnd(const Pending& from, unsigned long number);

    LineStream _lines;
    RecordingLimits _limits;
    RecordingHeader _header;
    std::string _error;
    std::string _warning;
    bool _refused = false;
    bool _atEnd = false;
    long _cutLine = 0;
    // The frame read now (_base) and the one after it.
    unsigned long _base = 0;
    Pending _current;
    Pending _following;
    // A line of a frame after the next, read ahead.
    bool _holding = false;
    Line _held;
    // The node count of the frames handed out so far.
    std::size_t _nodeCount = 0;
};

} // namespace plenko
