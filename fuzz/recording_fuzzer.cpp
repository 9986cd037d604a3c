// libFuzzer target for recordings: arbitrary bytes through the stream reader
// a replay runs on the file it is given, with limits small enough that
// inputs reach them. The reader is internal to the library, so this target
// compiles its source. A refusal must name a line of the input and stay
// refused; every frame handed out must be one a replay can walk: node
// indices within the count of their frame, modifiers and keys as the engine
// has them, positions finite; the frames are 0, 1, 2... with nothing held
// beyond the limits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plenko/base/keycode.h"
#include "plenko/devtools/internal/recordingreader.h"

using namespace plenko;

namespace {

long lineCount(const std::string& text)
{
    long count = 1;
    for (char c : text)
        count += c == '\n';
    return count;
}

void checkRefusal(const std::string& text, const std::string& error)
{
    if (error.compare(0, 5, "line ") != 0)
        std::abort();
    const long line = std::strtol(error.c_str() + 5, nullptr, 10);
    if (line < 1 || line > lineCount(text))
        std::abort();
}

void checkFrame(const RecordedFrame& frame, std::size_t& count, std::size_t frameBytes)
{
    if (frame.nodeCount >= 0)
        count = static_cast<std::size_t>(frame.nodeCount);
    for (const auto& node : frame.nodes)
        if (node.first >= count)
            std::abort();
    for (const PointerEvent& event : frame.pointers)
        if (!std::isfinite(event.x) || !std::isfinite(event.y) || !std::isfinite(event.scrollX) ||
            !std::isfinite(event.scrollY))
            std::abort();
    for (const KeyEvent& event : frame.keys)
        if (static_cast<int>(event.key) < 0 || event.key >= KeyCode::KEY_COUNT || event.character > 0x10FFFF ||
            (event.isText() && event.key != KeyCode::UNKNOWN))
            std::abort();
    // Every record is a line of at least 4 bytes ("0 x\n" is the least).
    const std::size_t records = frame.pointers.size() + frame.keys.size() + frame.nodes.size();
    if (records * 4 > frameBytes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    RecordingLimits limits;
    limits.lineBytes = 200;
    limits.frameBytes = 1000;
    limits.storeBytes = 1000;
    RecordingReader reader(LineStream(text), limits);
    if (!reader.readHeader()) {
        checkRefusal(text, reader.error());
        return 0;
    }
    std::size_t storeBytes = 0;
    for (const auto& [key, value] : reader.header().store)
        storeBytes += key.size() + value.size();
    if (!reader.header().holdsStore && !reader.header().store.empty())
        std::abort();
    if (storeBytes > limits.storeBytes)
        std::abort();
    std::size_t count = 0;
    RecordedFrame frame;
    RecordingReader::Next next;
    while ((next = reader.next(frame)) == RecordingReader::Next::Frame) {
        checkFrame(frame, count, limits.frameBytes);
        frame = RecordedFrame();
    }
    if (next == RecordingReader::Next::Refused) {
        checkRefusal(text, reader.error());
        if (reader.next(frame) != RecordingReader::Next::Refused)
            std::abort();
    } else if (!reader.error().empty() || reader.next(frame) != RecordingReader::Next::End) {
        std::abort();
    }
    return 0;
}
