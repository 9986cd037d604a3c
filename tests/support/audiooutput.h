#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Helpers for the audio tests: sounds written by the test itself, and the
// mixed output that SDL's disk driver writes to a raw file in real time
// (signed 16-bit stereo at 44100 Hz).
namespace audiotest {

constexpr int kRate = 44100;
constexpr std::size_t kBytesPerFrame = 4;
constexpr std::size_t kBytesPerSecond = kRate * kBytesPerFrame;
// What the device may already have mixed when an operation is called: the
// output after a mark plus this much reflects the operation.
constexpr std::size_t kLatencyBytes = 3 * 1024 * kBytesPerFrame;

/// Writes a 44100 Hz 16-bit stereo WAV holding one half period of a sine:
/// a single smooth hump from 0 up to amplitude and back, lasting seconds.
/// Two copies started a few milliseconds apart add up to nearly twice the
/// peak, whatever their offset, unlike a tone whose phases may cancel.
bool writeHumpWav(const std::string& path, double seconds, int amplitude);

/// Writes a 44100 Hz 16-bit stereo WAV of a sine tone at frequency Hz, the
/// same on both channels.
bool writeToneWav(const std::string& path, double seconds, double frequency, int amplitude);

/// The output's samples between two positions: left, right, left, ...
std::vector<std::int16_t> samplesBetween(const std::string& file, std::size_t from, std::size_t to);

/// Points the next AudioEngine::getInstance() of this process at SDL's disk
/// driver writing to file.
void useDiskOutput(const std::string& file);

/// Size of the output so far, in bytes: a position in the output.
std::size_t outputMark(const std::string& file);

/// Waits until the output has grown by seconds of sound past mark; returns
/// the new size. Fails the test after a generous time-out.
std::size_t waitOutput(const std::string& file, std::size_t mark, double seconds);

/// Largest absolute sample between two positions of the output.
int peakBetween(const std::string& file, std::size_t from, std::size_t to);

} // namespace audiotest
