/*
 * Builds small RGBA test pictures in memory and writes them to disk as PNG through libpng or as
 * BMP assembled byte by byte. The makers fill a Picture with row 0 at the top; the PNG writer
 * passes rows on in that order, while the BMP writer walks them backwards. Both writers report
 * failure through their return value.
 */
#include "sprite_pictures.h"

#include <png.h>

#include <cstdio>
#include <fstream>

namespace testsupport {

Picture solidPicture(int width, int height, Rgba colour)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height, colour);
    return picture;
}

Picture quadrantPicture(int width, int height, Rgba topLeft, Rgba topRight, Rgba bottomLeft, Rgba bottomRight)
{
    Picture picture = solidPicture(width, height, topLeft);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer halves give the extra column or row of an odd size to the right or bottom:
            // at width 5, columns 0 and 1 are left, 2 to 4 right.
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            picture.at(x, y) = bottom ? (right ? bottomRight : bottomLeft) : (right ? topRight : topLeft);
        }
    }
    return picture;
}

bool writePng(const std::string& path, const Picture& picture)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in the later calls also
    // ends in this branch, which frees the structs and closes the file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&picture.at(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    return std::fclose(file) == 0;
}

namespace {

// Appends the lowest bytes of value, least significant first: 54 in 4 bytes becomes 36 00 00 00 in
// hex.
void putLittleEndian(std::string& out, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

bool writeBmp(const std::string& path, const Picture& picture)
{
    // Rounds a row up to a multiple of 4: width 5 needs 15 bytes and takes 16.
    const unsigned rowBytes = (static_cast<unsigned>(picture.width) * 3 + 3) & ~3u;
    const unsigned pixelBytes = rowBytes * picture.height;
    std::string out = "BM";
    putLittleEndian(out, 54 + pixelBytes, 4);
    putLittleEndian(out, 0, 4);
    // Pixels start after the 14-byte file header and the 40-byte info header.
    putLittleEndian(out, 54, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, picture.width, 4);
    putLittleEndian(out, picture.height, 4);
    putLittleEndian(out, 1, 2);  // planes
    putLittleEndian(out, 24, 2); // bits per pixel
    putLittleEndian(out, 0, 4);  // no compression
    putLittleEndian(out, pixelBytes, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 0, 4);
    for (int y = picture.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& p = picture.at(x, y);
            row.push_back(static_cast<char>(p.b));
            row.push_back(static_cast<char>(p.g));
            row.push_back(static_cast<char>(p.r));
        }
        row.resize(rowBytes, '\0');
        out += row;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out;
    return static_cast<bool>(file);
}

} // namespace testsupport
