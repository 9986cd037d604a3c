/*
 * Loads the test font, falling back to the system file when the configured one yields no bytes.
 */
#include "testfont.h"

#include "engine.h"

namespace testsupport {

const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string fontBytes()
{
    std::string bytes = readFile(env("PLENKO_FONT_FILE", kSystemFont));
    return bytes.empty() ? readFile(kSystemFont) : bytes;
}

} // namespace testsupport
