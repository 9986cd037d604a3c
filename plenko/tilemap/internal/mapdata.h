#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plenko {

// Decoding a tile layer's data as the map files write it. Each throws
// MapProblem with what is wrong. Internal.

// The bytes of base64 text; white space anywhere is skipped, "=" padding is
// optional at the end only.
std::string decodeBase64(const std::string& text);

// Inflates a zlib stream (gzip when `gzip`) that must come to exactly
// `expected` bytes: more is refused as soon as it appears, so a small
// stream that would expand without end costs no more than `expected`.
std::string inflateExactly(const std::string& compressed, bool gzip, std::size_t expected);

// The cells of `count` little-endian 32-bit gids; the bytes must be exactly
// 4 * count.
std::vector<std::uint32_t> gidsFromBytes(const std::string& bytes, std::size_t count);

// The cells of comma-separated decimal gids, white space around each allowed;
// there must be exactly count of them, each below 2^32.
std::vector<std::uint32_t> gidsFromCsv(const std::string& text, std::size_t count);

// Base64 data, then decompressed as `compression` says ("" for none, "zlib",
// "gzip"; anything else is refused): the cells of a layer of count cells.
std::vector<std::uint32_t> gidsFromBase64(const std::string& text, const std::string& compression, std::size_t count);

} // namespace plenko
