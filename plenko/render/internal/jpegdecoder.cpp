#include "plenko/render/internal/jpegdecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace plenko {

namespace {

// libjpeg's own error manager ends the process on any error. This one jumps
// back into decodeJpeg instead, carrying the library's message.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX];
};

ErrorManager* errorManager(j_common_ptr cinfo)
{
    return reinterpret_cast<ErrorManager*>(cinfo->err);
}

[[noreturn]] void fail(ErrorManager& errors, const char* message)
{
    std::snprintf(errors.message, sizeof errors.message, "%s", message);
    std::longjmp(errors.jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo)
{
    ErrorManager* errors = errorManager(cinfo);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Negative levels are corrupt-data warnings that libjpeg recovers from; the
// first one is kept for the caller's log. Trace messages are dropped.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    ErrorManager* errors = errorManager(cinfo);
    if (cinfo->err->num_warnings == 0)
        (*cinfo->err->format_message)(cinfo, errors->warning);
    cinfo->err->num_warnings++;
}

} // namespace

// Everything that can fail jumps back to the setjmp below, so the locals it
// cleans up are volatile and nothing with a destructor lives in this frame.
bool decodeJpeg(const unsigned char* data, std::size_t size, DecodedPixels& pixels, std::string& reason)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager errors;
    errors.message[0] = '\0';
    errors.warning[0] = '\0';
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onError;
    errors.pub.emit_message = onMessage;

    unsigned char* volatile buffer = nullptr;
    JSAMPROW* volatile rows = nullptr;

    if (setjmp(errors.jump)) {
        std::free(rows);
        std::free(buffer);
        jpeg_destroy_decompress(&cinfo);
        reason = errors.message;
        return false;
    }

    jpeg_create_decompress(&cinfo);
    // Like a file source, the memory source fails on no data at all and ends
    // data cut short with a warning and an end-of-picture marker.
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // libjpeg cannot turn these into RGB, and textures take RGB only.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
        fail(errors, "CMYK JPEG files are not supported");
    if (cinfo.image_width > JDIMENSION(kMaxImageSide) || cinfo.image_height > JDIMENSION(kMaxImageSide))
        fail(errors, "picture too large");
    // Greyscale files come out as RGB too, so every buffer has 3 bytes a pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3)
        fail(errors, "unsupported colour format");

    const std::size_t stride = std::size_t(cinfo.output_width) * 3;
    const std::size_t height = cinfo.output_height;
    buffer = static_cast<unsigned char*>(std::malloc(stride * height));
    rows = static_cast<JSAMPROW*>(std::malloc(sizeof(JSAMPROW) * height));
    if (!buffer || !rows)
        fail(errors, "out of memory");
    for (std::size_t i = 0; i < height; ++i)
        rows[i] = buffer + i * stride;

    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        // A memory source never suspends; no progress would mean a loop forever.
        if (jpeg_read_scanlines(&cinfo, rows + first, cinfo.output_height - first) == 0)
            fail(errors, "decoder made no progress");
    }
    jpeg_finish_decompress(&cinfo);

    std::free(rows);
    rows = nullptr;
    pixels.data = buffer;
    pixels.size = int(stride * height);
    pixels.width = pixels.fileWidth = int(cinfo.output_width);
    pixels.height = pixels.fileHeight = int(cinfo.output_height);
    pixels.warning = errors.warning;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace plenko
