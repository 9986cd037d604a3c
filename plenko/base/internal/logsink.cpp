#include "plenko/base/internal/logsink.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace plenko {

namespace {

constexpr std::size_t kBufferSize = 6000000;

// One buffer for both streams; the lock makes formatting and writing one
// step, so lines from different threads never mix. Never destroyed: threads
// may still log while the process exits.
std::mutex& sinkMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

char* sinkBuffer()
{
    static char* buffer = new char[kBufferSize];
    return buffer;
}

LogSink::Writer& currentWriter()
{
    static LogSink::Writer* writer = new LogSink::Writer;
    return *writer;
}

void writeToStandardStream(LogSink::Stream stream, const char* line, std::size_t length)
{
    std::FILE* file = stream == LogSink::Stream::Error ? stderr : stdout;
    std::fwrite(line, 1, length, file);
    std::fflush(file);
}

} // namespace

void LogSink::writeLine(Stream stream, const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    char* buffer = sinkBuffer();
    int length = std::vsnprintf(buffer, kBufferSize - 1, format, args);
    if (length < 0)
        length = 0;
    std::size_t used = static_cast<std::size_t>(length);
    if (used > kBufferSize - 2)
        used = kBufferSize - 2; // cut to leave room for "\n" and the zero
    buffer[used] = '\n';
    buffer[used + 1] = '\0';
    const Writer& writer = currentWriter();
    if (writer)
        writer(stream, buffer, used + 1);
    else
        writeToStandardStream(stream, buffer, used + 1);
}

LogSink::Writer LogSink::setWriter(Writer writer)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    return std::exchange(currentWriter(), std::move(writer));
}

} // namespace plenko
