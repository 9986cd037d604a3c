/*
 * Turns a tile layer's text into exactly as many 32-bit gids as the caller asks for. gidsFromCsv
 * reads the numbers straight from the text, while gidsFromBase64 chains decodeBase64,
 * inflateExactly when a compression is named, and gidsFromBytes. No state is kept between calls. A
 * mismatch at any stage throws MapProblem, so the caller does not get a partly filled layer.
 */
#include "plenko/tilemap/internal/mapdata.h"

#include <zlib.h>

#include <climits>

#include "plenko/base/internal/logtext.h"
#include "plenko/tilemap/internal/mapproblem.h"

namespace plenko {

namespace {

int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // Marks a byte outside the alphabet; decodeBase64 tests for a negative value.
    return -1;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string cellCount(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " cell" : " cells");
}

} // namespace

std::string decodeBase64(const std::string& text)
{
    std::string bytes;
    // Four characters carry three bytes. This is only an estimate: white space makes it too large,
    // an unpadded tail slightly too small.
    bytes.reserve(text.size() / 4 * 3);
    unsigned int bits = 0;
    int held = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (isSpace(c))
            continue;
        if (c == '=') {
            // Padding is only counted here; a letter that follows it is refused below, which keeps
            // "=" at the end.
            ++padding;
            continue;
        }
        const int value = base64Value(static_cast<unsigned char>(c));
        if (value < 0 || padding > 0)
            throw MapProblem{"the data is not base64"};
        // Bits already used are not cleared, as they shift out at the top and the mask below hides
        // them. For "TW", 19 and 22 make 1238 with 12 bits held; 4 stay held, and 1238 >> 4 is 77,
        // the first byte.
        bits = (bits << 6) | static_cast<unsigned int>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xff));
        }
    }
    // Six bits left over cannot end a byte; nor can more padding than the
    // last group lacks.
    if (held == 6 || padding > 2 || (padding > 0 && held == 0))
        throw MapProblem{"the data is not base64"};
    return bytes;
}

std::string inflateExactly(const std::string& compressed, bool gzip, std::size_t expected)
{
    const char* format = gzip ? "gzip" : "zlib";
    // zlib counts its buffers in unsigned int, and the output needs one byte more than expected.
    if (compressed.size() > UINT_MAX || expected > UINT_MAX - 1)
        throw MapProblem{std::string("the ") + format + " data is too large"};
    z_stream stream{};
    // Adding 16 makes zlib expect a gzip wrapper instead of its own; 15 is the largest window, so
    // streams made with smaller ones are read too.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK)
        throw MapProblem{std::string("cannot start ") + format + " decompression"};
    // One byte of room past the expected size shows a stream that goes on.
    std::string out(expected + 1, '\0');
    // The cast is for zlib's pointer type; inflate does not write to its input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    // Input and output are both there in full, so a single finishing call is enough.
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    // Frees zlib's state before the checks below, which may throw.
    inflateEnd(&stream);
    // Has to come before the result is looked at: a stream that is too long can fill the extra
    // byte and stop with Z_BUF_ERROR, which would then be reported as ending early.
    if (produced > expected)
        throw MapProblem{std::string("the ") + format + " data holds more than the layer's " +
                         std::to_string(expected) + " bytes"};
    if (result != Z_STREAM_END) {
        if (result == Z_BUF_ERROR || result == Z_OK)
            throw MapProblem{std::string("the ") + format + " data ends early"};
        throw MapProblem{std::string("the ") + format + " data is corrupt" +
                         (stream.msg ? " (" + quotableText(stream.msg) + ")" : std::string())};
    }
    if (produced != expected)
        throw MapProblem{std::string("the ") + format + " data holds " + std::to_string(produced) +
                         " bytes, the layer needs " + std::to_string(expected)};
    out.resize(produced);
    return out;
}

std::vector<std::uint32_t> gidsFromBytes(const std::string& bytes, std::size_t count)
{
    if (bytes.size() != count * 4)
        throw MapProblem{"the data holds " + std::to_string(bytes.size()) + " bytes, the layer's " + cellCount(count) +
                         " need " + std::to_string(count * 4)};
    std::vector<std::uint32_t> gids(count);
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    // Shifts make the result independent of the machine's byte order, and widening each byte first
    // keeps the shift by 24 unsigned. Bytes 1, 2, 0, 0 give 513.
    for (std::size_t i = 0; i < count; ++i, raw += 4)
        gids[i] = std::uint32_t(raw[0]) | std::uint32_t(raw[1]) << 8 | std::uint32_t(raw[2]) << 16 |
                  std::uint32_t(raw[3]) << 24;
    return gids;
}

std::vector<std::uint32_t> gidsFromCsv(const std::string& text, std::size_t count)
{
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    std::size_t at = 0;
    const std::size_t end = text.size();
    for (;;) {
        while (at < end && isSpace(text[at]))
            ++at;
        // Blank text counts as no cells, which is right only for a count of 0. After a number and
        // a comma this no longer applies, so "1,2," is refused for its missing number.
        if (at == end && gids.empty())
            break;
        std::uint64_t value = 0;
        const std::size_t start = at;
        while (at < end && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + std::uint64_t(text[at] - '0');
            // Tested at each digit, so value is within 32 bits before the next multiplication and
            // cannot overflow its 64.
            if (value > 0xffffffffu)
                throw MapProblem{"the CSV data holds a number beyond 32 bits"};
            ++at;
        }
        if (at == start)
            throw MapProblem{"the CSV data holds something other than numbers and commas"};
        // Tested before the number is added, so text that is too long stops at its first extra
        // number.
        if (gids.size() == count)
            throw MapProblem{"the CSV data holds more than the layer's " + cellCount(count)};
        gids.push_back(static_cast<std::uint32_t>(value));
        while (at < end && isSpace(text[at]))
            ++at;
        if (at == end)
            break;
        if (text[at] != ',')
            throw MapProblem{"the CSV data holds something other than numbers and commas"};
        ++at;
    }
    if (gids.size() != count)
        throw MapProblem{"the CSV data holds " + cellCount(gids.size()) + ", the layer " + std::to_string(count)};
    return gids;
}

std::vector<std::uint32_t> gidsFromBase64(const std::string& text, const std::string& compression, std::size_t count)
{
    const std::string bytes = decodeBase64(text);
    if (compression.empty())
        return gidsFromBytes(bytes, count);
    // The layer's size in bytes is the limit for inflating as well as the length gidsFromBytes
    // asks for.
    if (compression == "zlib" || compression == "gzip")
        return gidsFromBytes(inflateExactly(bytes, compression == "gzip", count * 4), count);
    throw MapProblem{"unknown compression " + quotedName(compression)};
}

} // namespace plenko
