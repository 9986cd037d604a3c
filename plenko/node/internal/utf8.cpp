/*
 * Decodes in one forward pass: classifyLead() tells from the first byte how many continuation
 * bytes follow and which range the first of them may take, and decodeUtf8() gathers their payload
 * bits. Checking that range early means a completed code point needs no further test before
 * appendCodePoint() writes it.
 */
#include "plenko/node/internal/utf8.h"

#include <cstddef>

namespace plenko {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

struct LeadInfo {
    int continuations;  // bytes that must follow; -1 for a byte that cannot lead
    unsigned char low;  // allowed range of the first continuation byte, which
    unsigned char high; // excludes overlong forms, surrogates and > U+10FFFF
    char32_t bits;      // payload of the lead byte
};

LeadInfo classifyLead(unsigned char lead)
{
    if (lead < 0x80)
        return {0, 0, 0, lead};
    if (lead < 0xC2)
        return {-1, 0, 0, 0}; // continuation byte or overlong C0/C1
    if (lead < 0xE0)
        return {1, 0x80, 0xBF, char32_t(lead & 0x1F)};
    // E0 followed by 80 to 9F would encode a value below U+0800, which fits in two bytes.
    if (lead == 0xE0)
        return {2, 0xA0, 0xBF, char32_t(lead & 0x0F)};
    if (lead == 0xED)
        return {2, 0x80, 0x9F, char32_t(lead & 0x0F)};
    if (lead < 0xF0)
        return {2, 0x80, 0xBF, char32_t(lead & 0x0F)};
    if (lead == 0xF0)
        return {3, 0x90, 0xBF, char32_t(lead & 0x07)};
    if (lead < 0xF4)
        return {3, 0x80, 0xBF, char32_t(lead & 0x07)};
    if (lead == 0xF4)
        return {3, 0x80, 0x8F, char32_t(lead & 0x07)};
    return {-1, 0, 0, 0};
}

void appendCodePoint(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    // Expects at most U+10FFFF, which leaves 20 bits to split. U+1F600 leaves 0xF600, giving
    // 0xD83D and 0xDE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

} // namespace

std::u16string decodeUtf8(const std::string& bytes)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(bytes.size());
    const std::size_t end = bytes.size();
    std::size_t i = 0;
    while (i < end) {
        const LeadInfo lead = classifyLead(static_cast<unsigned char>(bytes[i]));
        ++i;
        if (lead.continuations < 0) {
            out.push_back(kReplacement);
            continue;
        }
        char32_t code = lead.bits;
        bool complete = true;
        for (int k = 0; k < lead.continuations; ++k) {
            if (i >= end) {
                complete = false;
                break;
            }
            const unsigned char next = static_cast<unsigned char>(bytes[i]);
            const unsigned char low = k == 0 ? lead.low : 0x80;
            const unsigned char high = k == 0 ? lead.high : 0xBF;
            // The offending byte is not consumed, so it is read again as a lead: E2 41 gives
            // U+FFFD and then "A".
            if (next < low || next > high) {
                complete = false;
                break;
            }
            // Six payload bits per byte: E2 82 AC runs 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3F);
            ++i;
        }
        if (complete)
            appendCodePoint(out, code);
        else
            out.push_back(kReplacement);
    }
    return out;
}

} // namespace plenko
