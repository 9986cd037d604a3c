#pragma once

#include <string>
#include <vector>

/// Writes a size x size RGBA picture to path as a PNG: a solid colour picked
/// by variant (0..3) with a darker border, fully opaque except for one
/// transparent corner texel, so blending and the alpha test both have work.
/// Returns false when the file cannot be written.
bool writeTestPng(const std::string& path, int size, int variant);

/// The pixels writeTestPng writes (rows top to bottom, 4 bytes a pixel).
std::vector<unsigned char> testPixels(int size, int variant);

/// Writes width x height RGBA pixels (rows top to bottom, 4 bytes a pixel)
/// to path as a PNG. Returns false when the size does not match the pixels
/// or the file cannot be written.
bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<unsigned char>& pixels);
