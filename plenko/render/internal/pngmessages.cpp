/*
 * Copies libpng's error text, cut to 255 characters, into the caller's PngMessages before jumping
 * back; warnings do nothing.
 */
#include "plenko/render/internal/pngmessages.h"

#include <cstdio>

namespace plenko {

void onPngError(png_structp png, png_const_charp message)
{
    auto* messages = static_cast<PngMessages*>(png_get_error_ptr(png));
    std::snprintf(messages->error, sizeof messages->error, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp)
{
}

} // namespace plenko
