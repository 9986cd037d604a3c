#pragma once

#include <string>

#include "sprite_pictures.h"

namespace testsupport {

/// A PNG file as a test reads it with libpng: its header's bit depth and
/// colour type as stored, and its pixels expanded to RGBA (row 0 at the top,
/// alpha 255 where the file has none).
struct PngFile {
    int bitDepth = 0;
    int colourType = -1;
    Picture picture;
};

/// Decodes the file at path; false (out untouched) when it is missing,
/// cut short or not a PNG.
bool readPng(const std::string& path, PngFile& out);

} // namespace testsupport
