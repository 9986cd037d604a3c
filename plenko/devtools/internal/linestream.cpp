/*
 * Cuts bytes from a descriptor or from a given text into lines. next() searches the buffer from
 * _start, and calls fill() for another chunk only when no line end is there and the cap is not
 * passed. _stopped keeps the final answer, so nothing is read after it.
 */
#include "plenko/devtools/internal/linestream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace plenko {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

} // namespace

LineStream::LineStream(int fd) : _fd(fd)
{
}

LineStream::LineStream(std::string text) : _buffer(std::move(text)), _atEnd(true)
{
}

LineStream::~LineStream()
{
    if (_fd >= 0)
        ::close(_fd);
}

// The other stream is left with fd -1, so only one of the two closes the descriptor.
LineStream::LineStream(LineStream&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _buffer(std::move(other._buffer)), _start(other._start),
      _number(other._number), _atEnd(other._atEnd), _stopped(other._stopped), _failure(std::move(other._failure))
{
}

bool LineStream::fill()
{
    if (_atEnd)
        return false;
    // What was handed out already goes first, so the buffer never holds
    // more than the line being read and one chunk.
    _buffer.erase(0, _start);
    _start = 0;
    const std::size_t had = _buffer.size();
    _buffer.resize(had + kChunk);
    for (;;) {
        const ssize_t count = ::read(_fd, &_buffer[had], kChunk);
        if (count < 0 && errno == EINTR)
            continue;
        _buffer.resize(had + (count > 0 ? static_cast<std::size_t>(count) : 0));
        if (count > 0)
            return true;
        _atEnd = true;
        // errno is still that of read() here; a plain end of file leaves _failure empty, which is
        // how next() tells the two apart.
        if (count < 0)
            _failure = std::string("cannot read the file (") + std::strerror(errno) + ")";
        return false;
    }
}

LineStream::Result LineStream::next(std::string& line, std::size_t cap)
{
    if (_stopped != Result::Line)
        return _stopped;
    std::size_t searched = _start;
    for (;;) {
        const std::size_t end = _buffer.find('\n', searched);
        // A line of exactly cap bytes passes. One whose end is already in the buffer but too far
        // off falls through to the check below.
        if (end != std::string::npos && end - _start <= cap) {
            ++_number;
            line.assign(_buffer, _start, end - _start);
            _start = end + 1;
            return Result::Line;
        }
        if (_buffer.size() - _start > cap) {
            ++_number;
            line.assign(_buffer, _start, cap);
            return _stopped = Result::TooLong;
        }
        // These bytes hold no line end, so the search goes on behind them and a long line is not
        // scanned again for every chunk.
        searched = _buffer.size();
        const std::size_t offset = _start;
        if (!fill()) {
            if (!_failure.empty())
                return _stopped = Result::Failed;
            if (_start == _buffer.size())
                return _stopped = Result::End;
            ++_number;
            line.assign(_buffer, _start, std::string::npos);
            return _stopped = Result::Cut;
        }
        // fill() dropped the bytes before _start, so the position moves with them: with _start at
        // 100 and 150 bytes searched, _start becomes 0 and the search goes on at 50.
        searched -= offset - _start;
    }
}

} // namespace plenko
