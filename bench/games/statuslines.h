#pragma once

#include <SFML/Graphics.hpp>

/// The peer's copy of the engine's three status lines at the bottom left
/// (frames per second over one frame's draw rate, a count, the draw time),
/// which the engine shows unless a game turns them off and Skimmo does not:
/// white, a monospaced font 15 pixels high (the engine uses a 9 x 15 bitmap
/// font), every line set again each frame as the engine formats them each
/// frame, so both pictures carry the same text work.
class StatusLines {
public:
    /// Loads the font; false when it cannot be read.
    bool load();
    /// Sets the lines from this frame's figures: frames per second, the
    /// last frame's draw time in seconds, and the count of the second line.
    void update(float fps, float drawSeconds, int count);
    void draw(sf::RenderTarget& target) const;

private:
    sf::Font _font;
    sf::Text _lines[3];
};
