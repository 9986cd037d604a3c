/*
 * Sets up three text lines once and refills their strings each frame. load() has to succeed before
 * draw() can show anything, since it gives the lines their font, size and place; update() changes
 * only the strings.
 */
#include "statuslines.h"

#include <cstdio>

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr unsigned kPixelHeight = 15;
// The engine's baselines, in pixels above the window's bottom edge (its
// normalized heights -0.865, -0.92 and -0.975 in a 640-pixel window).
constexpr float kBaselines[3] = {43.2f, 25.6f, 8.0f};
constexpr float kWindowHeight = 640.0f;

} // namespace

bool StatusLines::load()
{
    if (!_font.loadFromFile(kFontFile))
        return false;
    for (int i = 0; i < 3; ++i) {
        // sf::Text keeps a pointer to the font, so _font must stay at this address while the lines
        // are used.
        _lines[i].setFont(_font);
        _lines[i].setCharacterSize(kPixelHeight);
        _lines[i].setFillColor(sf::Color::White);
        // For the first line the top lies at 640 - 43.2 - 15 = 581.8, y down.
        _lines[i].setPosition(0.0f, kWindowHeight - kBaselines[i] - static_cast<float>(kPixelHeight));
    }
    return true;
}

void StatusLines::update(float fps, float drawSeconds, int count)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f/%.1f", fps, drawSeconds > 0.0f ? 1.0 / drawSeconds : 0.0);
    _lines[0].setString(buffer);
    std::snprintf(buffer, sizeof buffer, "%d", count);
    _lines[1].setString(buffer);
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(drawSeconds));
    // Keeps seven characters: 0.004 prints as 0.004000 and shows as 0.00400.
    buffer[7] = '\0';
    _lines[2].setString(buffer);
}

void StatusLines::draw(sf::RenderTarget& target) const
{
    for (const sf::Text& line : _lines)
        target.draw(line);
}
