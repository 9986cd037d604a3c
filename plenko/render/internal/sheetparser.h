#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plenko/render/spritesheet.h"

namespace plenko {

// What a sheet's JSON says, before its picture is loaded: the picture's
// name as written in "meta" and every frame, in the file's order. Needs no
// GL context, so the fuzz target runs it as it is.
struct ParsedSheet {
    std::string image;
    std::vector<std::pair<std::string, SpriteSheet::Frame>> frames;
};

// Reads a sheet's JSON text, hash or array form. False with a one-line
// reason in `error` for text that is not JSON or a missing, mistyped or
// inconsistent field; `sheet` is then unspecified. Never throws.
bool parseSheet(const std::string& text, ParsedSheet& sheet, std::string& error);

// Whether the pixels a frame covers (turned when rotated) all lie within a
// picture of `picture` pixels.
bool frameFitsPicture(const SpriteSheet::Frame& frame, const Vec2& picture);

} // namespace plenko
