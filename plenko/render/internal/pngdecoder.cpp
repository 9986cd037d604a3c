#include "plenko/render/internal/pngdecoder.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plenko/render/internal/pngmessages.h"

namespace plenko {

namespace {

[[noreturn]] void fail(png_structp png, const char* message)
{
    onPngError(png, message);
}

// The bytes libpng has not read yet.
struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

// libpng asks for exact counts; data that ends early fails with the words
// libpng's own file reader uses for a file cut short.
void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->offset)
        fail(png, "Read Error");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// Every colour type and bit depth ends up as 8-bit R, G, B, A.
void requestRgba8(png_structp png)
{
    png_set_expand(png); // palette -> RGB, grey < 8 bits -> 8 bits, tRNS -> alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER); // opaque alpha where none exists
    png_set_interlace_handling(png);
}

} // namespace

// Everything that can fail jumps back to the setjmp below, so the locals it
// cleans up are volatile and nothing with a destructor lives in this frame.
bool decodePng(const unsigned char* data, std::size_t size, DecodedPixels& pixels, std::string& reason)
{
    PngMessages messages{};
    Source source{data, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages, onPngError, onPngWarning);
    if (!png) {
        reason = "cannot create the PNG reader";
        return false;
    }
    png_infop volatile info = nullptr;
    unsigned char* volatile buffer = nullptr;
    png_bytep* volatile rows = nullptr;

    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        std::free(buffer);
        png_infop infoToFree = info;
        png_destroy_read_struct(&png, infoToFree ? &infoToFree : nullptr, nullptr);
        reason = messages.error[0] ? messages.error : "cannot decode the PNG file";
        return false;
    }

    info = png_create_info_struct(png);
    if (!info)
        fail(png, "out of memory");
    png_set_read_fn(png, &source, readBytes);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    requestRgba8(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t stride = std::size_t(width) * 4;
    if (png_get_channels(png, info) != 4 || png_get_bit_depth(png, info) != 8 || png_get_rowbytes(png, info) != stride)
        fail(png, "unsupported pixel format");

    buffer = static_cast<unsigned char*>(std::malloc(stride * height));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!buffer || !rows)
        fail(png, "out of memory");
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = buffer + i * stride;
    png_read_image(png, rows);
    png_read_end(png, nullptr);

    std::free(rows);
    pixels.data = buffer;
    pixels.size = int(stride * height);
    pixels.width = pixels.fileWidth = int(width);
    pixels.height = pixels.fileHeight = int(height);
    png_infop infoToFree = info;
    png_destroy_read_struct(&png, &infoToFree, nullptr);
    return true;
}

} // namespace plenko
