#pragma once

#include <cstddef>

namespace plenko {

// The view's three status lines: what they say and where they are written.
// Internal.

constexpr int kStatusLines = 3;

// The raster heights of the lines' baselines, top line first, in device
// coordinates; each line starts at the viewport's left edge.
constexpr float kStatusLineHeights[kStatusLines] = {-0.865f, -0.92f, -0.975f};

// Line 0, 1 or 2 for these figures into buffer (size bytes): "%.1f/%.1f" of
// fps and 1/renderTime, "%d" of the object count, and "%f" of the render
// time cut after seven characters.
void formatStatusLine(int line, float fps, float renderTime, int objectCount, char* buffer, std::size_t size);

} // namespace plenko
