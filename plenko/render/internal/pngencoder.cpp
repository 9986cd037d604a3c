/*
 * Writes packed 8-bit rows as a PNG into the caller's string through libpng. encodePng checks its
 * arguments, builds a table of row pointers, then has libpng hand its output to appendBytes. An
 * error in libpng jumps back to the setjmp, which frees the writer and returns the text onPngError
 * kept.
 */
#include "plenko/render/internal/pngencoder.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <vector>

#include "plenko/render/internal/decodedpixels.h"
#include "plenko/render/internal/pngmessages.h"

namespace plenko {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Passed instead of null, for which libpng would install its own flush and treat the string as a
// FILE.
void flushNothing(png_structp)
{
}

} // namespace

bool encodePng(const unsigned char* rows, int width, int height, int channels, bool bottomRowFirst, std::string& png,
               std::string& reason)
{
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        reason = "picture size out of range";
        return false;
    }
    if (channels != 3 && channels != 4) {
        reason = "unsupported pixel layout";
        return false;
    }
    // No padding between rows: 5 pixels of 3 channels take 15 bytes, not the 16 of a 4-byte pack
    // alignment.
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    // libpng takes the rows through pointers, so the flip costs no copy.
    std::vector<png_bytep> order(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With height 3 and the bottom row first, y = 0, 1, 2 take rows 2, 1, 0.
        const int source = bottomRowFirst ? height - 1 - y : y;
        order[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rows + static_cast<std::size_t>(source) * stride);
    }

    PngMessages messages{};
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &messages, onPngError, onPngWarning);
    if (!writer) {
        reason = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(writer);
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        reason = "out of memory";
        return false;
    }
    png.clear();
    // Errors from the calls below return here with 1. The locals used after the jump are set
    // before this point, so they still hold their values.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        reason = messages.error;
        return false;
    }
    png_set_write_fn(writer, &png, appendBytes, flushNothing);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(writer, info, order.data());
    png_write_png(writer, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&writer, &info);
    return true;
}

} // namespace plenko
