// Writes the decoder corpus: small valid files of every supported kind
// ("ok-*", which must load) and broken ones ("bad-*", which must leave an
// empty image). The files in tests/render/corpus come from this program:
//   render_corpus_generator tests/render/corpus
// They seed the fuzz targets and are replayed by the corpus test.

#include <png.h>

#include <cstdio>
#include <string>

#include "engine.h"
#include "render_files.h"

using namespace plenko;

using renderfiles::BmpHeader;
using renderfiles::JpegKind;
using renderfiles::PngSpec;
using renderfiles::Rgb;

namespace {

std::string directory;
int failures = 0;

// An empty string counts as a failure just like a failed write, and is caught before the file is
// opened, so it leaves no zero-length corpus file behind. Failures are only counted here: the
// remaining files are still written, and main turns the count into its exit code.
void put(const std::string& name, const std::string& bytes)
{
    if (bytes.empty() || !testsupport::writeFile(directory + "/" + name, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", name.c_str());
        ++failures;
    }
}

// The casts keep the low byte, so red starts again from 0 at column 32, where 32 * 8 = 256.
Rgb gradient(int x, int y)
{
    return Rgb{(unsigned char)(x * 8), (unsigned char)(y * 8), (unsigned char)(x * y)};
}

// Packs red, green, blue and alpha from the top byte down. In the 16 x 16 picture alpha runs from
// 255 to 255 - 15 * 15 = 30.
std::uint32_t rgbaGradient(int x, int y)
{
    return std::uint32_t(x * 16) << 24 | std::uint32_t(y * 16) << 16 | 0x80u << 8 | std::uint32_t(255 - x * y);
}

// bytesPerRow must be the packed row length of the format, rounded up to whole bytes: 13 pixels of
// 1 bit take 2, 9 of 4 bits take 5, 6 of 16-bit RGB take 36.
PngSpec raw(int width, int height, int colorType, int bitDepth, int bytesPerRow)
{
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = colorType;
    spec.bitDepth = bitDepth;
    for (int i = 0; i < bytesPerRow * height; ++i)
        spec.rows.push_back((unsigned char)(i * 37));
    return spec;
}

BmpHeader bmp(int width, int height)
{
    BmpHeader header;
    header.width = width;
    header.height = height;
    return header;
}

// A linear congruential generator: the same seed gives the same bytes on every run. It takes bits
// 16 to 23 because the lowest bits repeat after short periods.
std::string garbage(size_t length, unsigned seed)
{
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        out.push_back(char(seed >> 16));
    }
    return out;
}

void pngFiles()
{
    const std::string rgba = renderfiles::rgbaPngBytes(16, 16, rgbaGradient);
    put("ok-rgba.png", rgba);
    put("ok-grey.png", renderfiles::pngBytes(raw(16, 8, PNG_COLOR_TYPE_GRAY, 8, 16)));
    put("ok-grey1.png", renderfiles::pngBytes(raw(13, 5, PNG_COLOR_TYPE_GRAY, 1, 2)));
    put("ok-grey-alpha.png", renderfiles::pngBytes(raw(8, 8, PNG_COLOR_TYPE_GRAY_ALPHA, 8, 16)));
    put("ok-rgb16.png", renderfiles::pngBytes(raw(6, 6, PNG_COLOR_TYPE_RGB, 16, 36)));
    PngSpec palette = raw(9, 7, PNG_COLOR_TYPE_PALETTE, 4, 5);
    // Indices of 4 bits reach 15, hence 16 entries of 3 bytes. The alpha list covers the first
    // four; PNG treats the others as opaque.
    for (int i = 0; i < 16 * 3; ++i)
        palette.palette.push_back((unsigned char)(i * 5));
    palette.paletteAlpha = {0, 64, 128, 255};
    put("ok-palette-trns.png", renderfiles::pngBytes(palette));
    PngSpec interlaced = raw(11, 9, PNG_COLOR_TYPE_RGBA, 8, 44);
    interlaced.interlaced = true;
    put("ok-interlaced.png", renderfiles::pngBytes(interlaced));

    put("bad-cut.png", rgba.substr(0, rgba.size() / 2));
    std::string crc = rgba;
    // Byte 20 is the first byte of the height in IHDR, after 8 of signature, 4 of length, 4 of
    // type and 4 of width, so the chunk no longer matches its CRC.
    crc[20] ^= 0x55;
    put("bad-crc.png", crc);
    put("bad-wide.png", renderfiles::rgbaPngBytes(20000, 1, rgbaGradient));
    put("bad-garbage.png", garbage(700, 7));
    put("bad-jpeg-named.png", renderfiles::jpegBytes(8, 8, JpegKind::Rgb, gradient));
}

void jpegFiles()
{
    const std::string rgb = renderfiles::jpegBytes(32, 24, JpegKind::Rgb, gradient);
    put("ok-rgb.jpg", rgb);
    put("ok-grey.jpg", renderfiles::jpegBytes(17, 9, JpegKind::Grey, gradient));
    put("ok-progressive.jpg", renderfiles::jpegBytes(40, 30, JpegKind::Rgb, gradient, true));
    // Damaged inside the scan: libjpeg fills in grey and the file still loads.
    put("ok-cut-scan.jpg", rgb.substr(0, rgb.size() * 2 / 3));

    put("bad-cut-header.jpg", rgb.substr(0, 100));
    put("bad-cmyk.jpg", renderfiles::jpegBytes(16, 16, JpegKind::Cmyk, gradient));
    put("bad-wide.jpg", renderfiles::jpegBytes(17000, 8, JpegKind::Grey, [](int, int) { return Rgb{0, 0, 0}; }));
    put("bad-garbage.jpg", garbage(700, 9));
    put("bad-png-named.jpg", renderfiles::rgbaPngBytes(8, 8, rgbaGradient));
}

void bmpFiles()
{
    const std::string picture = renderfiles::bmpBytes(30, 30, gradient);
    put("ok-30x30.bmp", picture);
    put("ok-2x3.bmp", renderfiles::bmpBytes(2, 3, gradient));
    put("ok-64x8.bmp", renderfiles::bmpBytes(64, 8, gradient));
    put("ok-5x1.bmp", renderfiles::bmpBytes(5, 1, gradient));

    // The headers take 14 + 40 = 54 bytes, and 1000 of the 30 * 92 = 2760 pixel bytes follow.
    put("bad-cut.bmp", picture.substr(0, 54 + 1000));
    put("bad-header-only.bmp", picture.substr(0, 40));
    // Each variant starts again from a fresh header, so a field changed for one file does not
    // carry over to the next.
    BmpHeader header = bmp(30, 30);
    header.signature = "XY";
    put("bad-signature.bmp", renderfiles::bmpBytes(header, gradient));
    header = bmp(30, 30);
    header.bitsPerPixel = 32;
    put("bad-32bit.bmp", renderfiles::bmpBytes(header, gradient));
    header = bmp(30, 30);
    header.compression = 1;
    put("bad-rle.bmp", renderfiles::bmpBytes(header, gradient));
    header = bmp(30, 30);
    header.infoSize = 124;
    put("bad-v5-header.bmp", renderfiles::bmpBytes(header, gradient));
    put("bad-top-down.bmp", renderfiles::bmpBytes(bmp(30, -30), gradient) + picture.substr(54));
    put("bad-huge.bmp", renderfiles::bmpBytes(bmp(20000, 20000), gradient));
    header = bmp(4000, 4000);
    header.writePixels = false;
    // The header announces 4000 * 12000 = 48000000 pixel bytes, but only the 2760 of the small
    // picture follow.
    put("bad-lies.bmp", renderfiles::bmpBytes(header, gradient) + picture.substr(54));
    put("bad-garbage.bmp", garbage(700, 11));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    directory = argv[1];
    pngFiles();
    jpegFiles();
    bmpFiles();
    return failures == 0 ? 0 : 1;
}
