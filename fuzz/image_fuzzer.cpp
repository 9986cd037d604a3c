// One libFuzzer target per picture kind (PLENKO_FUZZ_EXTENSION): every input
// is decoded from memory by Image, through the same code initWithFile runs
// once it has read a file, so nothing is written to disk.
//
// A JPEG that declares a large picture within the decoder's bounds is
// decoded whole however little data follows (libjpeg fills in the missing
// rows), at tens of milliseconds under AddressSanitizer: such inputs are
// skipped, as their header is read here by libjpeg, so the fuzzer keeps its
// pace on everything else. Sides beyond the decoder's bound still go to the
// decoder, which refuses them at once.
//
// The BMP decoder rescales through gluScaleImage, which reads the pixel-store
// alignment of the current GL context: that target makes a context current
// at start-up, without a window or display (surfaceless EGL), so the fuzzed
// rescale step is the engine's own.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "access/image_access.h"
#include "jpegheader.h"
#include "plenko/render/image.h"
#include "plenko/render/internal/decodedpixels.h"
#include "surfacelessgl.h"

using namespace plenko;

namespace {

const std::string kInputName = "input." PLENKO_FUZZ_EXTENSION;
const bool kJpeg = std::strcmp(PLENKO_FUZZ_EXTENSION, "jpg") == 0;
// 256 x 256: about half a millisecond of decoding.
constexpr unsigned long kMaxJpegPixels = 1ul << 16;

bool isSlowJpeg(const std::uint8_t* data, std::size_t size)
{
    unsigned width = 0, height = 0;
    if (!kJpeg || !readJpegSize(data, size, width, height))
        return false;
    const unsigned maxSide = kMaxImageSide;
    return width <= maxSide && height <= maxSide && (unsigned long)width * height > kMaxJpegPixels;
}

// The buffer length the decoded layout implies: 8-bit RGBA for PNG, RGB for
// JPEG, B, G, R rows padded to 4 bytes for BMP.
int expectedSize(ImageType type, int width, int height)
{
    switch (type) {
    case PNG:
        return width * height * 4;
    case JPG:
        return width * height * 3;
    case BMP:
        return (width * 3 + 3) / 4 * 4 * height;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (std::strcmp(PLENKO_FUZZ_EXTENSION, "bmp") == 0 && !makeSurfacelessContextCurrent())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (isSlowJpeg(data, size))
        return 0;
    Image* image = new Image;
    PlenkoTestAccess<Image>::initWithData(image, kInputName, data, size);
    if (image->getData()) {
        const int width = PlenkoTestAccess<Image>::width(image);
        const int height = PlenkoTestAccess<Image>::height(image);
        if (width <= 0 || height <= 0 || image->getRect().x <= 0 || image->getRect().y <= 0)
            std::abort();
        if (image->getSize() != expectedSize(image->getImageType(), width, height))
            std::abort();
        // Read every byte so a buffer shorter than its size shows up.
        volatile unsigned sum = 0;
        for (int i = 0; i < image->getSize(); ++i)
            sum = sum + image->getData()[i];
    } else if (image->getSize() != 0 || image->getRect().x != 0 || image->getRect().y != 0) {
        std::abort();
    }
    image->release();
    return 0;
}
