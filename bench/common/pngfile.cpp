/*
 * Builds test pictures in memory and encodes them as 8-bit RGBA PNG files through libpng. The
 * pixel buffer passes from generator to writer, which checks its size, owns the file and libpng
 * structs, and leaves the encoding to a helper that turns libpng errors into false.
 */
#include "pngfile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// Kept apart so that no local of the caller lives across libpng's longjmp.
bool encode(png_structp png, png_infop info, std::FILE* file, const std::vector<unsigned char>& pixels, int width,
            int height)
{
    // libpng reports an error by jumping back here, so this must be set before the calls below.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, &pixels[static_cast<std::size_t>(y) * width * 4]);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool writeTestPng(const std::string& path, int size, int variant)
{
    return writeRgbaPng(path, size, size, testPixels(size, variant));
}

std::vector<unsigned char> testPixels(int size, int variant)
{
    static const unsigned char kColours[4][3] = {{230, 60, 60}, {60, 200, 80}, {70, 90, 230}, {240, 200, 40}};
    // The mask keeps the index in 0..3 for any int: variant 5 picks entry 1.
    const unsigned char* colour = kColours[variant & 3];
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned char* texel = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            for (int c = 0; c < 3; ++c)
                texel[c] = border ? static_cast<unsigned char>(colour[c] / 2) : colour[c];
            // Pictures of size 1 or 2 stay fully opaque.
            texel[3] = (x == 0 && y == 0 && size > 2) ? 0 : 255;
        }
    }
    return pixels;
}

bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<unsigned char>& pixels)
{
    // encode indexes rows unchecked, so a wrong buffer size must stop here.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height * 4)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = png && info && encode(png, info, file, pixels, width, height);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose comes first so the file is closed even after a failed encode, and its flush can fail
    // too.
    return std::fclose(file) == 0 && written;
}
