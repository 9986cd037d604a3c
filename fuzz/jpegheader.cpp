/*
 * Reads a JPEG's size from memory and turns libjpeg's fatal errors into a false return: the error
 * handler jumps back into the reader, which then destroys the decompressor.
 */
#include "jpegheader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace plenko {

namespace {

struct Errors {
    // Must stay the first member: onError casts the jpeg_error_mgr pointer in cinfo->err back to
    // Errors.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1);
}

void onMessage(j_common_ptr, int)
{
}

} // namespace

bool readJpegSize(const unsigned char* data, std::size_t size, unsigned& width, unsigned& height)
{
    jpeg_decompress_struct cinfo;
    // Zeroed so that jpeg_destroy_decompress finds no memory manager to free if creation itself
    // fails.
    std::memset(&cinfo, 0, sizeof cinfo);
    Errors errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onError;
    errors.pub.emit_message = onMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    width = cinfo.image_width;
    height = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace plenko
