/*
 * Paints the game's pictures pixel by pixel in memory and saves them as PNG files.
 * writeCatchPictures runs writeFruit for twelve indices and then writeBasket, stopping at the
 * first failure; both paint a Canvas and write it out. The pixels depend only on the index and on
 * constants, so repeated runs paint the same pictures. Fruit paths come from fruitPicture, which
 * callers can also use for loading.
 */
#include "catchpictures.h"

#include <cmath>
#include <vector>

#include "pngfile.h"

namespace {

struct Rgb {
    unsigned char r, g, b;
};

constexpr Rgb kFruitColours[12] = {{220, 40, 40},  {250, 150, 30},  {240, 220, 50}, {120, 200, 60},
                                   {150, 60, 170}, {240, 110, 150}, {200, 30, 80},  {250, 200, 120},
                                   {90, 160, 60},  {110, 40, 40},   {250, 120, 80}, {60, 90, 200}};

class Canvas {
public:
    // The vector starts zeroed, so a pixel that is never put stays transparent.
    Canvas(int width, int height)
        : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height * 4)
    {
    }

    void put(int x, int y, Rgb colour, unsigned char alpha = 255)
    {
        // Points outside the canvas are dropped rather than wrapped into a neighbouring row.
        if (x < 0 || y < 0 || x >= _width || y >= _height)
            return;
        unsigned char* texel = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
        texel[0] = colour.r;
        texel[1] = colour.g;
        texel[2] = colour.b;
        texel[3] = alpha;
    }

    bool write(const std::string& path) const { return writeRgbaPng(path, _width, _height, _pixels); }

private:
    int _width;
    int _height;
    std::vector<unsigned char> _pixels;
};

Rgb darker(Rgb colour)
{
    return {static_cast<unsigned char>(colour.r / 2), static_cast<unsigned char>(colour.g / 2),
            static_cast<unsigned char>(colour.b / 2)};
}

bool writeFruit(const std::string& path, int index)
{
    // Varies the size without random numbers: indices 0, 1, 2 and 3 give 26, 33, 40 and 32 pixels.
    const int size = 26 + (index * 7) % 15;
    const float centre = static_cast<float>(size) / 2.0f;
    const float radius = centre - 3.0f;
    // The index must stay within 0..11, the range of the colour table.
    const Rgb colour = kFruitColours[index];
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre;
            // The 0.5 samples the pixel's middle, and the 1.5 moves the circle down to make room
            // for the leaf: at size 26 the radius is 10 and the fruit spans y from 4.5 to 24.5,
            // clear of rows 0 to 3.
            const float dy = static_cast<float>(y) + 0.5f - centre - 1.5f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // The outer 1.5 pixels become a darker rim. Inside it, pixels more than a third of the
            // radius both left of and above the middle form a white highlight.
            if (distance <= radius - 1.5f)
                canvas.put(x, y, (dx < -radius / 3 && dy < -radius / 3) ? Rgb{255, 255, 255} : colour);
            else if (distance <= radius)
                canvas.put(x, y, darker(colour));
        }
    }
    // A leaf at the top, a little to the right.
    for (int y = 0; y < 4; ++y) {
        // The rows narrow from 6 pixels at the top to 3.
        for (int x = 0; x < 6 - y; ++x)
            canvas.put(static_cast<int>(centre) + x, y, {40, 150, 40});
    }
    return canvas.write(path);
}

bool writeBasket(const std::string& path)
{
    constexpr int kWidth = 80;
    constexpr int kHeight = 28;
    Canvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // Wider at the rim (the top row) than at the bottom.
        const int inset = y / 3;
        // The inset grows by one pixel every three rows, from 0 to 9, so the rim is 80 pixels wide
        // and the bottom row 62.
        for (int x = inset; x < kWidth - inset; ++x) {
            // Two of every eight pixels in a row are dark, one pixel further left on each row
            // down, which slants the stripes. Every seventh row is dark right across.
            const bool weave = (x + y) % 8 < 2 || y % 7 == 0;
            canvas.put(x, y, weave ? Rgb{110, 70, 30} : Rgb{180, 120, 60});
        }
    }
    return canvas.write(path);
}

} // namespace

std::string fruitPicture(const std::string& folder, int index)
{
    return folder + "/fruit" + std::to_string(index) + ".png";
}

bool writeCatchPictures(const std::string& folder)
{
    for (int i = 0; i < 12; ++i) {
        if (!writeFruit(fruitPicture(folder, i), i))
            return false;
    }
    return writeBasket(folder + "/basket.png");
}
