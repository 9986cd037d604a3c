#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Picture files made byte by byte for the image, texture and corpus tests:
// valid ones of every supported kind and deliberately broken ones.
namespace renderfiles {

struct Rgb {
    unsigned char r, g, b;
};
/// Colour of pixel (x, y), y counted from the TOP of the picture.
using PixelFn = std::function<Rgb(int x, int y)>;

Rgb solid(int, int);

/// A 24-bit bitmap's header fields; the defaults make a valid file.
struct BmpHeader {
    int width = 1;
    int height = 1;
    std::string signature = "BM";
    std::uint32_t infoSize = 40;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    bool writePixels = true;
};
/// Header plus bottom-up B, G, R rows padded to 4 bytes. The pixel array is
/// left out when writePixels is false or the sides are not positive and small.
std::string bmpBytes(const BmpHeader& header, const PixelFn& pixel);
std::string bmpBytes(int width, int height, const PixelFn& pixel);

/// A PNG as libpng writes it. rows: the raw packed rows in the file's own
/// format (bit depth, colour type), top row first.
struct PngSpec {
    int width = 1;
    int height = 1;
    int colorType = 6; // PNG_COLOR_TYPE_RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<unsigned char> rows;
    std::vector<unsigned char> palette;      // R, G, B triples
    std::vector<unsigned char> paletteAlpha; // tRNS for palette images
    bool hasTransparentGrey = false;         // tRNS for grey images
    int transparentGrey = 0;
};
std::string pngBytes(const PngSpec& spec);
/// An 8-bit RGBA PNG whose pixel (x, y) is rgba(x, y) (y from the top).
std::string rgbaPngBytes(int width, int height, const std::function<std::uint32_t(int x, int y)>& rgba);

enum class JpegKind { Rgb, Grey, Cmyk };
/// A JPEG at quality 95; Grey uses the pixel's r, Cmyk stores 255 - r, g, b
/// and 0 as C, M, Y, K.
std::string jpegBytes(int width, int height, JpegKind kind, const PixelFn& pixel, bool progressive = false);

} // namespace renderfiles
