#pragma once

#include <string>

#include "plenko/base/internal/recording.h"

namespace plenko {

// Reads a recording (docs/recording-format.md) from its text. Lines may come
// in any order within the file as long as each frame's own lines keep the
// order they happened in: they are gathered by their frame number, so a
// line moved to another frame by editing its number is enough. Blank lines
// and lines starting with '#' are skipped. Every frame from 0 to the last
// one with a "hash" line must have exactly one; lines of later frames, and
// a last line without its line end, are what a game killed while writing
// leaves: they are dropped, and warning() says so. Anything else that is not
// as the format says makes read() fail, with error() naming the line.
// Internal.
class RecordingReader {
public:
    // False on a malformed recording (see error()).
    bool read(const std::string& text);

    const Recording& recording() const { return _recording; }
    // "line N: what is wrong", after read() failed.
    const std::string& error() const { return _error; }
    // What was dropped from the end, or empty.
    const std::string& warning() const { return _warning; }

private:
    Recording _recording;
    std::string _error;
    std::string _warning;
};

} // namespace plenko
