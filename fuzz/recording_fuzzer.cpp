// libFuzzer target for recordings: arbitrary bytes through the reader a
// replay runs on the file it is given. The reader is internal to the
// library, so this target compiles its source. A refusal must name a line of
// the input; an accepted recording must be one a replay can walk: node
// indices within their frame's count, modifiers and keys as the engine has
// them, positions finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plenko/base/internal/recordingreader.h"
#include "plenko/base/keycode.h"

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

void checkAccepted(const Recording& recording)
{
    std::size_t count = 0;
    for (const RecordedFrame& frame : recording.frames) {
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
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    RecordingReader reader;
    if (reader.read(text)) {
        if (!reader.error().empty())
            std::abort();
        checkAccepted(reader.recording());
    } else {
        checkRefusal(text, reader.error());
        if (!reader.recording().frames.empty())
            std::abort();
    }
    return 0;
}
