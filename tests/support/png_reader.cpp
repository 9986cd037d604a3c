/*
 * Decodes a PNG file into RGBA pixels with libpng, writing straight into the picture's own
 * storage. The result is built in a local and moved to the caller at the end, so a failed read
 * leaves the caller's object alone.
 */
#include "png_reader.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace testsupport {

bool readPng(const std::string& path, PngFile& out)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngFile result;
    std::vector<png_bytep> rows;
    // libpng reports errors by jumping back here. A null png also leaves info null, so
    // png_jmpbuf() is not reached with it.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Taken before the transforms below, so these are the stored values.
    result.bitDepth = png_get_bit_depth(png, info);
    result.colourType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds alpha just where the earlier expansion produced none.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    result.picture.width = static_cast<int>(png_get_image_width(png, info));
    result.picture.height = static_cast<int>(png_get_image_height(png, info));
    result.picture.pixels.resize(static_cast<size_t>(result.picture.width) * result.picture.height);
    rows.resize(static_cast<size_t>(result.picture.height));
    for (int y = 0; y < result.picture.height; ++y)
        rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(&result.picture.at(0, y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    out = std::move(result);
    return true;
}

} // namespace testsupport
