#include "plenko/base/internal/window/letterbox.h"

#include <algorithm>
#include <cmath>

namespace plenko {

Letterbox::Letterbox(int designWidth, int designHeight, int frameWidth, int frameHeight, ScaleMode mode)
    : _frameWidth(frameWidth), _frameHeight(frameHeight), _width(frameWidth), _height(frameHeight)
{
    if (designWidth <= 0 || designHeight <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return;
    double scale =
        std::min(static_cast<double>(frameWidth) / designWidth, static_cast<double>(frameHeight) / designHeight);
    // A whole factor when there is room for one at least; a frame smaller
    // than the design can only shrink it.
    if (mode == ScaleMode::WholeNumbers && scale >= 1.0)
        scale = std::floor(scale);
    // The limiting axis fills the frame exactly; rounding keeps the other
    // within it.
    _width = std::min(frameWidth, static_cast<int>(std::lround(designWidth * scale)));
    _height = std::min(frameHeight, static_cast<int>(std::lround(designHeight * scale)));
    _x = (frameWidth - _width) / 2;
    _y = (frameHeight - _height) / 2;
    // Measured on the whole pixels drawn, so input lands on what is shown;
    // exactly 1 when the frame has the design's size.
    _scaleX = static_cast<double>(_width) / designWidth;
    _scaleY = static_cast<double>(_height) / designHeight;
}

bool Letterbox::fillsFrame() const
{
    return _x == 0 && _y == 0 && _width == _frameWidth && _height == _frameHeight;
}

double Letterbox::designX(double frameX) const
{
    return (frameX - _x) / _scaleX;
}

double Letterbox::designY(double frameY) const
{
    // The viewport counts from the bottom; the top bar is what is left above.
    const int topBar = _frameHeight - _height - _y;
    return (frameY - topBar) / _scaleY;
}

} // namespace plenko
