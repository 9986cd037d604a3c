/*
 * Keeps the last frame times in a ring and draws them as bars with the frame's counters written
 * below. recordFrameTime() fills the ring on its own; draw() formats the counters first, then
 * describes panel, bars and line as one batch of triangles, then writes the text. Both drawing
 * steps take their place from graphRect(), so panel and text stay aligned.
 */
#include "plenko/devtools/internal/inspector.h"

#include <algorithm>
#include <cstdio>

#include "plenko/render/internal/renderer.h"

namespace plenko {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A bar turns red past this: a frame that kept its pace wavers around the
// line by far less, one that missed it takes about twice as long.
constexpr double kLate = kFrame * 1.1;

// Below 1 MiB the size is rounded up to whole KB, so a single byte shows as 1 KB and only nothing
// shows as 0 KB.
std::string formatBytes(std::int64_t bytes)
{
    char text[32];
    if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>((bytes + 1023) / 1024));
    else
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

} // namespace

Inspector::Inspector() : _times{}, _next(0), _filled(0)
{
}

void Inspector::recordFrameTime(double seconds)
{
    // _next is the slot to write, which is also the oldest entry once the ring is full; _filled
    // stops at kHistory.
    _times[static_cast<std::size_t>(_next)] = static_cast<float>(seconds);
    _next = (_next + 1) % kHistory;
    _filled = std::min(_filled + 1, kHistory);
}

std::vector<std::string> Inspector::formatLines(const FrameCounters& counters)
{
    char line[96];
    std::vector<std::string> lines;
    std::snprintf(line, sizeof line, "draws %d  quads %d", counters.drawCalls, counters.quads);
    lines.emplace_back(line);
    std::snprintf(line, sizeof line, "nodes %d  actions %d", counters.nodesVisited, counters.actionsRunning);
    lines.emplace_back(line);
    std::snprintf(line, sizeof line, "textures %d  %s", counters.textures, formatBytes(counters.textureBytes).c_str());
    lines.emplace_back(line);
    std::snprintf(line, sizeof line, "sounds %d  http %d", counters.soundsPlaying, counters.httpPending);
    lines.emplace_back(line);
    return lines;
}

void Inspector::draw(const FrameCounters& counters, const Vec2& designSize, Renderer& renderer)
{
    // Formatted before the graph is drawn, because drawGraph() sizes the dark panel by the number
    // of lines.
    _lines = formatLines(counters);
    drawGraph(designSize, renderer);
    drawText(designSize, renderer);
}

void Inspector::addRect(float left, float bottom, float width, float height, const QuadColour& colour)
{
    const Vec2 corners[6] = {
        Vec2(left, bottom), Vec2(left + width, bottom),          Vec2(left + width, bottom + height),
        Vec2(left, bottom), Vec2(left + width, bottom + height), Vec2(left, bottom + height)};
    for (const Vec2& corner : corners) {
        _corners.push_back(corner);
        _colours.push_back(colour);
    }
}

void Inspector::drawGraph(const Vec2& designSize, Renderer& renderer)
{
    float left, bottom, width, height;
    graphRect(designSize, left, bottom, width, height);
    // Four lines make 4 * 15 + 4 = 64 design pixels of panel below the graph.
    const float textHeight = static_cast<float>(kLineHeight * static_cast<int>(_lines.size()) + kMargin);
    _corners.clear();
    _colours.clear();
    // A dark panel, so the numbers read over any scene.
    addRect(left - kMargin / 2.0f, bottom - textHeight, width + kMargin, height + textHeight + kMargin / 2.0f,
            QuadColour{0.0f, 0.0f, 0.0f, 0.6f});
    for (int i = 0; i < _filled; ++i) {
        // Walks from the oldest time to the newest. With _next 5 and 5 filled, i = 0 reads slot 0;
        // with a full ring it reads slot 5, the next to be overwritten. Adding kHistory keeps the
        // sum from going negative before the modulo.
        const int slot = (_next - _filled + i + kHistory) % kHistory;
        const double seconds = _times[static_cast<std::size_t>(slot)];
        // A frame of 1/60 s gives half the height, 25 of 50; from 1/30 s on the bar is full and
        // grows no more.
        const float barHeight = static_cast<float>(std::min(seconds / (2.0 * kFrame), 1.0)) * height;
        const QuadColour colour =
            seconds > kLate ? QuadColour{0.9f, 0.15f, 0.15f, 1.0f} : QuadColour{0.2f, 0.8f, 0.2f, 1.0f};
        // Bars end at the right edge however few there are: with 5 filled they start at 230 and
        // the newest stands at 238, of a width of 240.
        const float x = left + static_cast<float>((kHistory - _filled + i) * kBarWidth);
        addRect(x, bottom, static_cast<float>(kBarWidth), barHeight, colour);
    }
    // The 1/60 s line, a pixel high, over the bars.
    addRect(left, bottom + height / 2.0f, width, 1.0f, QuadColour{1.0f, 0.85f, 0.0f, 1.0f});
    renderer.drawTriangles(_corners.data(), _colours.data(), _corners.size());
}

void Inspector::drawText(const Vec2& designSize, Renderer& renderer) const
{
    float left, bottom, width, height;
    graphRect(designSize, left, bottom, width, height);
    // The first line sits one line height below the graph, and each further one as much lower.
    float baseline = bottom - static_cast<float>(kLineHeight);
    for (const std::string& line : _lines) {
        renderer.drawBitmapText(line, renderer.mapping().toDevice(Vec2(left, baseline + 3.0f)));
        baseline -= static_cast<float>(kLineHeight);
    }
}

} // namespace plenko
