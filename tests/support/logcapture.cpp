/*
 * Swaps the engine's log writer for one that sorts lines into two strings by stream, and puts the
 * old one back on destruction. Writer and getters share a mutex, so getters return consistent
 * copies.
 */
#include "logcapture.h"

using namespace plenko;

namespace testsupport {

LogCapture::LogCapture()
{
    _previous = LogSink::setWriter([this](LogSink::Stream stream, const char* line, std::size_t length) {
        std::lock_guard<std::mutex> lock(_mutex);
        (stream == LogSink::Stream::Error ? _err : _out).append(line, length);
    });
}

LogCapture::~LogCapture()
{
    LogSink::setWriter(std::move(_previous));
}

std::string LogCapture::err() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _err;
}

std::string LogCapture::out() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _out;
}

} // namespace testsupport
