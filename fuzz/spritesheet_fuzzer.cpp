// libFuzzer target for sprite sheets: arbitrary bytes through the reader of
// a sheet's JSON, the part of SpriteSheet::create that runs before its
// picture is loaded. The reader is internal to the library, so this target
// compiles its source. What it accepts must be a sheet that can be drawn,
// and must read back the same when written out again in the other form.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "plenko/render/internal/sheetparser.h"

using namespace plenko;

namespace {

bool wholeAndNotNegative(float value)
{
    return std::isfinite(value) && value >= 0.0f && value == std::floor(value);
}

void checkFrame(const SpriteSheet::Frame& frame)
{
    const Rect& r = frame.region;
    for (float value :
         {r.x, r.y, r.width, r.height, frame.sourceSize.x, frame.sourceSize.y, frame.offset.x, frame.offset.y})
        if (!wholeAndNotNegative(value))
            std::abort();
    if (r.width <= 0.0f || r.height <= 0.0f)
        std::abort();
    // The visible part lies within the untrimmed picture.
    if (frame.offset.x + r.width > frame.sourceSize.x || frame.offset.y + r.height > frame.sourceSize.y)
        std::abort();
    // A picture exactly as large as the frame needs holds it; one pixel
    // narrower does not.
    const float across = frame.rotated ? r.height : r.width;
    const float down = frame.rotated ? r.width : r.height;
    if (!frameFitsPicture(frame, Vec2(r.x + across, r.y + down)))
        std::abort();
    if (frameFitsPicture(frame, Vec2(r.x + across - 1.0f, r.y + down)))
        std::abort();
}

std::string number(float value)
{
    return std::to_string(static_cast<long long>(value));
}

std::string escaped(const std::string& text)
{
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The sheet in the array form, trimmed fields always written.
std::string asArray(const ParsedSheet& sheet)
{
    std::string frames;
    for (const auto& [name, f] : sheet.frames) {
        const float top = f.sourceSize.y - f.offset.y - f.region.height;
        frames += frames.empty() ? "" : ",";
        frames += "{\"filename\":\"" + escaped(name) + "\",\"frame\":{\"x\":" + number(f.region.x) +
                  ",\"y\":" + number(f.region.y) + ",\"w\":" + number(f.region.width) +
                  ",\"h\":" + number(f.region.height) + "},\"rotated\":" + (f.rotated ? "true" : "false") +
                  ",\"trimmed\":true,\"spriteSourceSize\":{\"x\":" + number(f.offset.x) + ",\"y\":" + number(top) +
                  ",\"w\":" + number(f.region.width) + ",\"h\":" + number(f.region.height) +
                  "},\"sourceSize\":{\"w\":" + number(f.sourceSize.x) + ",\"h\":" + number(f.sourceSize.y) + "}}";
    }
    return "{\"frames\":[" + frames + "],\"meta\":{\"image\":\"" + escaped(sheet.image) + "\"}}";
}

bool sameFrame(const SpriteSheet::Frame& a, const SpriteSheet::Frame& b)
{
    return a.region == b.region && a.rotated == b.rotated && a.sourceSize.x == b.sourceSize.x &&
           a.sourceSize.y == b.sourceSize.y && a.offset.x == b.offset.x && a.offset.y == b.offset.y;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParsedSheet sheet;
    std::string error;
    if (!parseSheet(text, sheet, error)) {
        if (error.empty() || !sheet.frames.empty() || !sheet.image.empty())
            std::abort();
        return 0;
    }
    if (!error.empty() || sheet.image.empty())
        std::abort();
    std::set<std::string> names;
    for (const auto& [name, frame] : sheet.frames) {
        if (name.empty())
            std::abort();
        names.insert(name);
        checkFrame(frame);
    }

    // Names are unique in the array form; the hash form keeps one frame per
    // key. Written out and read again, nothing changes.
    if (names.size() != sheet.frames.size())
        std::abort();
    ParsedSheet again;
    if (!parseSheet(asArray(sheet), again, error) || again.image != sheet.image ||
        again.frames.size() != sheet.frames.size())
        std::abort();
    for (std::size_t i = 0; i < sheet.frames.size(); ++i)
        if (again.frames[i].first != sheet.frames[i].first ||
            !sameFrame(again.frames[i].second, sheet.frames[i].second))
            std::abort();
    return 0;
}
