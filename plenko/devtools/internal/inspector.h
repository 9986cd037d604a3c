#pragma once

#include <array>
#include <string>
#include <vector>

#include "plenko/base/framecounters.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Renderer;
struct QuadColour;

// The overlay Director::setInspectorVisible() shows over the top left of the
// picture: a graph of the last frames' times against the 1/60 s line, and
// the frame's counters as lines of text under it. Made when it is first
// shown and dropped when hidden, so a hidden inspector costs nothing.
// Main thread, with the context current.
class Inspector {
public:
    // Frames in the graph, newest on the right.
    static constexpr int kHistory = 120;
    // Design pixels: each frame's bar, the graph's height (it spans twice
    // the 1/60 s line, which sits half way up), and the margin around it.
    static constexpr int kBarWidth = 2;
    static constexpr int kGraphHeight = 50;
    static constexpr int kMargin = 4;
    // A text line's height (the status text's bitmap font).
    static constexpr int kLineHeight = 15;

    Inspector();

    // The interval between the last two frame starts, in seconds.
    void recordFrameTime(double seconds);

    // Draws the overlay for a picture of designSize: the graph described to
    // the renderer as flat shapes, the text written with the bitmap font
    // as GL of its own between the renderer's beginOwnGL and endOwnGL.
    void draw(const FrameCounters& counters, const Vec2& designSize, Renderer& renderer);

    // The text the last draw() showed, a line each.
    const std::vector<std::string>& lines() const { return _lines; }

    // The counters as the overlay writes them.
    static std::vector<std::string> formatLines(const FrameCounters& counters);

    // The graph's place: bottom-left corner and size, in design pixels (y
    // up) for a picture of designSize.
    static void graphRect(const Vec2& designSize, float& left, float& bottom, float& width, float& height)
    {
        left = static_cast<float>(kMargin);
        width = static_cast<float>(kHistory * kBarWidth);
        height = static_cast<float>(kGraphHeight);
        bottom = designSize.y - static_cast<float>(kMargin) - height;
    }

private:
    void drawGraph(const Vec2& designSize, Renderer& renderer);
    // Two triangles of one colour into the graph's shapes.
    void addRect(float left, float bottom, float width, float height, const QuadColour& colour);
    void drawText(const Vec2& designSize, Renderer& renderer) const;

    // A ring of frame times in seconds; _filled of them are real.
    std::array<float, kHistory> _times;
    int _next;
    int _filled;
    std::vector<std::string> _lines;
    // The graph's corners and their colours, kept between frames so that
    // drawing it allocates nothing once grown.
    std::vector<Vec2> _corners;
    std::vector<QuadColour> _colours;
};

} // namespace plenko
