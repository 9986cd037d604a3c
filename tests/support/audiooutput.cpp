/*
 * Writes the WAV files that the audio tests play, points SDL's audio at a disk file, and measures
 * the raw samples that land there. useDiskOutput has to run before the audio device is opened;
 * after that a test takes a position with outputMark, waits for more sound with waitOutput, and
 * hands both positions to samplesBetween or peakBetween. Positions are byte offsets rounded down
 * to whole frames, so left and right samples stay in step.
 */
#include "audiooutput.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace audiotest {

namespace {

void put16(std::ofstream& out, std::uint16_t value)
{
    // Low byte first, as WAV requires, whatever the host's byte order: 0x1234 goes out as 34 12.
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

} // namespace

namespace {

// A 44100 Hz 16-bit stereo WAV of frames frames, sample(i) on both channels.
template <typename Sample>
bool writeWav(const std::string& path, std::uint32_t frames, Sample sample)
{
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(kBytesPerFrame);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. One second has 176400 data bytes, so 176436 is written.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 2);
    put32(out, kRate);
    put32(out, static_cast<std::uint32_t>(kBytesPerSecond));
    put16(out, static_cast<std::uint16_t>(kBytesPerFrame));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // Nothing clamps here, so sample(i) must round to a value within -32768 to 32767; the
        // outer cast keeps the bit pattern for put16.
        auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample(i))));
        put16(out, value);
        put16(out, value);
    }
    return static_cast<bool>(out);
}

} // namespace

bool writeHumpWav(const std::string& path, double seconds, int amplitude)
{
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * kRate);
    const double pi = std::acos(-1.0);
    // The half-sample offset makes the hump symmetric: with 441 frames, sample 220 sits at 220.5 /
    // 441, the exact middle, and reaches amplitude.
    return writeWav(path, frames, [&](std::uint32_t i) { return amplitude * std::sin(pi * (i + 0.5) / frames); });
}

bool writeToneWav(const std::string& path, double seconds, double frequency, int amplitude)
{
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * kRate);
    const double pi = std::acos(-1.0);
    // Starting a quarter period in keeps the first and last samples away
    // from zero, so the sound's span is plain in the output.
    return writeWav(path, frames,
                    [&](std::uint32_t i) { return amplitude * std::cos(2 * pi * frequency * (i + 0.5) / kRate); });
}

void useDiskOutput(const std::string& file)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

std::size_t outputMark(const std::string& file)
{
    struct stat info;
    if (stat(file.c_str(), &info) != 0)
        return 0;
    return static_cast<std::size_t>(info.st_size) / kBytesPerFrame * kBytesPerFrame;
}

std::size_t waitOutput(const std::string& file, std::size_t mark, double seconds)
{
    // Truncated to frames before scaling to bytes, so the target stays frame-aligned when mark is.
    const std::size_t target = mark + static_cast<std::size_t>(seconds * kRate) * kBytesPerFrame;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(10.0 + 4 * seconds);
    std::size_t size = outputMark(file);
    while (size < target) {
        if (std::chrono::steady_clock::now() > deadline) {
            // Non-fatal: the caller still gets the size reached, which may fall short of the
            // target.
            ADD_FAILURE() << "the sound device stopped writing " << file;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        size = outputMark(file);
    }
    return size;
}

std::vector<std::int16_t> samplesBetween(const std::string& file, std::size_t from, std::size_t to)
{
    std::vector<std::int16_t> samples;
    if (to <= from)
        return samples;
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<char> bytes(to - from);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // gcount is what was really read, so a range past the end yields fewer samples; an odd last
    // byte is dropped.
    const std::size_t got = static_cast<std::size_t>(in.gcount()) & ~std::size_t(1);
    for (std::size_t i = 0; i < got; i += 2)
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    return samples;
}

int peakBetween(const std::string& file, std::size_t from, std::size_t to)
{
    if (to <= from)
        return 0;
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<char> bytes(to - from);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::size_t got = static_cast<std::size_t>(in.gcount()) & ~std::size_t(1);
    int peak = 0;
    for (std::size_t i = 0; i < got; i += 2) {
        auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

} // namespace audiotest
