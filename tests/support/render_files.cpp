/*
 * Builds BMP, PNG and JPEG files in memory and returns their bytes as strings, with pixels from a
 * callback or from ready-made rows. BMP is written field by field, so its header can disagree with
 * its content; PNG and JPEG go through libpng and libjpeg. The shorter BMP and the RGBA PNG
 * functions fill in a description and pass it to the general ones.
 */
#include "render_files.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace renderfiles {

namespace {

// Writes the low byte first: 54 in four bytes becomes 36 00 00 00 in hex.
void putLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

// libpng's write callback; the io pointer is the string given to png_set_write_fn().
void appendToString(png_structp png, png_bytep data, size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp)
{
}

} // namespace

Rgb solid(int, int)
{
    return {10, 20, 30};
}

std::string bmpBytes(const BmpHeader& header, const PixelFn& pixel)
{
    // A header may claim absurd or negative sizes. Beyond 4194304 pixels, or with a side of 0 or
    // less, the header goes out alone. The product is taken in 64 bits so that large sides do not
    // overflow it.
    const bool writable = header.writePixels && header.width > 0 && header.height > 0 &&
                          std::int64_t(header.width) * header.height <= 4 * 1024 * 1024;
    // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and gets (9 + 3)
    // / 4 * 4 = 12.
    const std::uint32_t row = writable ? (std::uint32_t(header.width) * 3 + 3) / 4 * 4 : 0;
    const std::uint32_t pixelBytes = writable ? row * std::uint32_t(header.height) : 0;
    std::string out = header.signature.substr(0, 2);
    // Pads a short signature, so the fields after it keep their offsets.
    out.resize(2, '\0');
    // 54 is the 14-byte file header plus the 40-byte info header. Those 40 bytes are written
    // whatever infoSize claims.
    putLe(out, 54 + pixelBytes, 4);
    putLe(out, 0, 4);
    putLe(out, 54, 4);
    putLe(out, header.infoSize, 4);
    // A negative size is stored as its two's complement: -1 becomes FF FF FF FF.
    putLe(out, std::uint32_t(header.width), 4);
    putLe(out, std::uint32_t(header.height), 4);
    putLe(out, 1, 2);
    putLe(out, header.bitsPerPixel, 2);
    putLe(out, header.compression, 4);
    putLe(out, pixelBytes, 4);
    putLe(out, 2835, 4);
    putLe(out, 2835, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    if (!writable)
        return out;
    for (int fileRow = 0; fileRow < header.height; ++fileRow) {
        const int y = header.height - 1 - fileRow; // bottom row first
        std::string line;
        for (int x = 0; x < header.width; ++x) {
            const Rgb c = pixel(x, y);
            // BMP stores blue first.
            line.push_back(char(c.b));
            line.push_back(char(c.g));
            line.push_back(char(c.r));
        }
        line.resize(row, '\0');
        out += line;
    }
    return out;
}

std::string bmpBytes(int width, int height, const PixelFn& pixel)
{
    BmpHeader header;
    header.width = width;
    header.height = height;
    return bmpBytes(header, pixel);
}

std::string pngBytes(const PngSpec& spec)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, appendToString, flushNothing);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Takes whole triples and drops a remainder: 7 values give 2 colours.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back(png_color{spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    if (spec.hasTransparentGrey) {
        png_color_16 grey{};
        grey.gray = png_uint_16(spec.transparentGrey);
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    png_write_info(png, info);
    // Derived from the data, so it suits any bit depth and colour type: 24 bytes over 2 rows give
    // 12 each. The height must not be 0, and the rows must be equally long.
    const size_t stride = spec.rows.size() / size_t(spec.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < spec.height; ++y)
        rows.push_back(const_cast<png_bytep>(spec.rows.data() + size_t(y) * stride));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string rgbaPngBytes(int width, int height, const std::function<std::uint32_t(int x, int y)>& rgba)
{
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = rgba(x, y);
            // Highest byte first: 0x11223344 is stored as 11 22 33 44, which is R, G, B, A.
            for (int shift = 24; shift >= 0; shift -= 8)
                spec.rows.push_back((unsigned char)(v >> shift));
        }
    }
    return pngBytes(spec);
}

std::string jpegBytes(int width, int height, JpegKind kind, const PixelFn& pixel, bool progressive)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // Set before jpeg_create_compress(), which may already report errors through it. The standard
    // handler ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // A null buffer makes jpeg_mem_dest() allocate one, which the caller has to free.
    unsigned char* memory = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&cinfo, &memory, &length);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = kind == JpegKind::Rgb ? 3 : kind == JpegKind::Grey ? 1 : 4;
    cinfo.in_color_space = kind == JpegKind::Rgb ? JCS_RGB : kind == JpegKind::Grey ? JCS_GRAYSCALE : JCS_CMYK;
    // Chooses its defaults from in_color_space, so that comes first; quality and progression then
    // adjust them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(width) * size_t(cinfo.input_components));
    // jpeg_write_scanlines() advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            unsigned char* out = &row[size_t(x) * size_t(cinfo.input_components)];
            if (kind == JpegKind::Rgb) {
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
            } else if (kind == JpegKind::Grey) {
                // Grey takes the red channel alone.
                out[0] = c.r;
            } else {
                // Ink is the complement of light, with black left at 0: (10, 20, 30) becomes (245,
                // 235, 225, 0).
                out[0] = (unsigned char)(255 - c.r);
                out[1] = (unsigned char)(255 - c.g);
                out[2] = (unsigned char)(255 - c.b);
                out[3] = 0;
            }
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // memory and length are final only after jpeg_finish_compress(); the bytes are copied before
    // the buffer is freed.
    std::string out(reinterpret_cast<const char*>(memory), length);
    std::free(memory);
    return out;
}

} // namespace renderfiles
