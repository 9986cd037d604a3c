#pragma once

#include <cstddef>
#include <string>

namespace plenko {

// The lines of an outside file (or of text in memory) one at a time, never
// holding more than the longest line allowed and one read's worth of bytes:
// a file of any size reads in bounded memory, and a line longer than the cap
// is caught before it is all read. Internal.
class LineStream {
public:
    enum class Result {
        Line,    // line holds the next line, without its "\n"
        End,     // the text ended after a whole line (or was empty)
        Cut,     // the text ended inside a line: line holds what there was
        TooLong, // the line goes past the cap: line holds its first cap bytes
        Failed,  // a read failed: failure() says why
    };

    // Reads from fd, which it owns and closes.
    explicit LineStream(int fd);
    // Reads text, as if it were a file's bytes.
    explicit LineStream(std::string text);
    ~LineStream();
    LineStream(LineStream&& other) noexcept;
    LineStream& operator=(LineStream&&) = delete;
    LineStream(const LineStream&) = delete;
    LineStream& operator=(const LineStream&) = delete;

    // The next line, at most cap bytes long. After End, Cut, TooLong or
    // Failed it goes on answering the same.
    Result next(std::string& line, std::size_t cap);
    // The number of the line next() answered last, 1 for the first.
    long lineNumber() const { return _number; }
    const std::string& failure() const { return _failure; }

private:
    // Appends the next chunk of the file to the buffer; false at its end or
    // on a read error (_failure set).
    bool fill();

    int _fd = -1;
    std::string _buffer;
    std::size_t _start = 0;
    long _number = 0;
    bool _atEnd = false;
    Result _stopped = Result::Line;
    std::string _failure;
};

} // namespace plenko
