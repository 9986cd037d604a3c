/*
 * Checks a string as an element name in one pass: each step decodes one UTF-8 character and tests
 * its code point against ASCII rules and range tables. The first character must pass the stricter
 * start test, the others the wider name test. The first bad byte sequence or character ends the
 * check with false.
 */
#include "plenko/storage/internal/xmlname.h"

#include <cstdint>

namespace plenko {

namespace {

struct Range {
    std::uint32_t first;
    std::uint32_t last;
};

// NameStartChar of XML 1.0 (fifth edition) above ASCII.
constexpr Range kStartRanges[] = {
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x200C, 0x200D},
    {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
};

// What NameChar adds to NameStartChar above ASCII.
constexpr Range kMoreRanges[] = {{0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

template <std::size_t N>
bool inRanges(std::uint32_t c, const Range (&ranges)[N])
{
    for (const Range& range : ranges)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

bool isAsciiLetter(std::uint32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isStartChar(std::uint32_t c)
{
    return isAsciiLetter(c) || c == '_' || inRanges(c, kStartRanges);
}

bool isNameChar(std::uint32_t c)
{
    return isStartChar(c) || c == ':' || c == '-' || c == '.' || (c >= '0' && c <= '9') || inRanges(c, kMoreRanges);
}

// Decodes one UTF-8 character at text[*at] and advances; false on a
// malformed, overlong or surrogate sequence.
bool decode(const std::string& text, std::size_t* at, std::uint32_t* out)
{
    unsigned char lead = static_cast<unsigned char>(text[*at]);
    int extra;
    std::uint32_t c;
    if (lead < 0x80) {
        extra = 0;
        c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // 0xC0 and 0xC1 are not accepted as leads: they could only start overlong forms of ASCII.
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return false;
    }
    // *at + extra is the character's last byte, so this keeps the loop below inside the string
    // when the name ends in the middle of a character.
    if (*at + extra >= text.size())
        return false;
    for (int i = 1; i <= extra; ++i) {
        unsigned char next = static_cast<unsigned char>(text[*at + i]);
        if ((next & 0xC0) != 0x80)
            return false;
        // C3 A9 starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by the number of continuation bytes: E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    static const std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    *at += 1 + extra;
    *out = c;
    return true;
}

} // namespace

bool isXmlElementName(const std::string& name)
{
    std::size_t at = 0;
    bool first = true;
    while (at < name.size()) {
        std::uint32_t c;
        if (!decode(name, &at, &c))
            return false;
        if (first ? !isStartChar(c) : !isNameChar(c))
            return false;
        first = false;
    }
    // first is still true only when the loop never ran, so an empty name is refused.
    return !first;
}

} // namespace plenko
