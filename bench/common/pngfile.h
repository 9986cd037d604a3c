#pragma once

#include <string>

/// Writes a size x size RGBA picture to path as a PNG: a solid colour picked
/// by variant (0..3) with a darker border, fully opaque except for one
/// transparent corner texel, so blending and the alpha test both have work.
/// Returns false when the file cannot be written.
bool writeTestPng(const std::string& path, int size, int variant);
