/*
 * Makes outside text fit for one log line by finding the cut first, then escaping what is kept, so
 * limit counts source bytes and the result can be longer.
 */
#include "plenko/base/internal/logtext.h"

#include <cstdio>

namespace plenko {

namespace {

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Where a cut at limit falls back to, so that it ends on a whole character.
std::size_t cutAt(const std::string& text, std::size_t limit)
{
    // text[end] is the first byte dropped; while it continues a character, the cut moves back.
    // "aé" (61 C3 A9) with limit 2 is cut to "a".
    std::size_t end = limit;
    while (end > 0 && isContinuationByte(static_cast<unsigned char>(text[end])))
        --end;
    return end;
}

} // namespace

std::string quotableText(const std::string& text, std::size_t limit)
{
    const bool cut = text.size() > limit;
    const std::size_t end = cut ? cutAt(text, limit) : text.size();
    std::string quoted;
    quoted.reserve(end + 16);
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            quoted += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Four characters, such as \x1b, and the closing zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            quoted += escaped;
        } else {
            quoted.push_back(static_cast<char>(byte));
        }
    }
    if (cut)
        quoted += "... (" + std::to_string(text.size()) + " bytes)";
    return quoted;
}

} // namespace plenko
