#pragma once

#include <png.h>

namespace plenko {

/// Where libpng's handlers below leave the error text (engine internal):
/// pass it as the error pointer of png_create_read_struct or
/// png_create_write_struct.
struct PngMessages {
    char error[256];
};

/// libpng's default handler prints to standard error; this one keeps the
/// text for the caller's single log line and jumps back to its setjmp.
[[noreturn]] void onPngError(png_structp png, png_const_charp message);

/// Warnings (bad ancillary chunks, incorrect colour profiles...) do not stop
/// a picture and are common in harmless files: they are dropped.
void onPngWarning(png_structp png, png_const_charp message);

} // namespace plenko
