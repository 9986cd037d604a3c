// libFuzzer target for label text: arbitrary bytes through the UTF-8
// decoder that turns a label's string into the UTF-16 units its glyphs are
// looked up by. The decoder is internal to the library, so this target
// compiles its source.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plenko/node/internal/utf8.h"

using namespace plenko;

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | code >> 6);
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | code >> 12);
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | code >> 18);
        out += char(0x80 | (code >> 12 & 0x3F));
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The units back as UTF-8; aborts on a surrogate that is not half of a pair,
// which no decoding may produce.
std::string encode(const std::u16string& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (isLowSurrogate(unit))
            std::abort();
        if (!isHighSurrogate(unit)) {
            appendUtf8(out, unit);
            continue;
        }
        if (i + 1 == units.size() || !isLowSurrogate(units[i + 1]))
            std::abort();
        appendUtf8(out, 0x10000 + (char32_t(unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
        ++i;
    }
    return out;
}

std::size_t countReplacements(const std::u16string& units)
{
    std::size_t count = 0;
    for (char16_t unit : units)
        count += unit == kReplacement;
    return count;
}

// U+FFFD written out in the input itself (EF BF BD).
std::size_t countEncodedReplacements(const std::string& bytes)
{
    std::size_t count = 0;
    for (std::size_t at = bytes.find("\xEF\xBF\xBD"); at != std::string::npos; at = bytes.find("\xEF\xBF\xBD", at + 3))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string units = decodeUtf8(bytes);
    // One unit at most per byte: a four-byte sequence makes two.
    if (units.size() > bytes.size())
        std::abort();
    const std::string again = encode(units);
    // Without a replacement of its own, the decoding must give back the
    // bytes exactly: nothing dropped, nothing misread.
    if (countReplacements(units) == countEncodedReplacements(bytes) && again != bytes)
        std::abort();
    // What came out is well-formed, so it must decode to itself.
    if (decodeUtf8(again) != units)
        std::abort();
    return 0;
}
