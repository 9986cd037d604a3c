#include "plenko/render/internal/bmpdecoder.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace plenko {

namespace {

constexpr int kHeaderSize = 54; // 14-byte file header + 40-byte info header
constexpr std::uint32_t kInfoHeaderSize = 40;

struct BmpHeader {
    std::int32_t width;
    std::int32_t height;
};

std::uint32_t readLe32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t readLe16(const unsigned char* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// 3 bytes per pixel, padded to a multiple of 4, as both the file and
// OpenGL's alignment of 4 expect. 64-bit so hostile widths cannot wrap.
std::int64_t paddedRow(std::int64_t width)
{
    return (width * 3 + 3) / 4 * 4;
}

// Smallest power of two >= v for 2 < v <= 4096; 1, 2 and anything above
// 4096 stay as they are.
int roundToPowerOfTwo(int v)
{
    if (v <= 2 || v > 4096)
        return v;
    int p = 2;
    while (p < v)
        p *= 2;
    return p;
}

// Only the one variant the engine supports: "BM", 40-byte info header,
// 24 bits per pixel, uncompressed, bottom-up rows, sides within bounds.
bool parseHeader(const unsigned char* data, std::size_t size, BmpHeader& header, std::string& reason)
{
    if (size < std::size_t(kHeaderSize)) {
        reason = "file too short for a bitmap header";
        return false;
    }
    if (data[0] != 'B' || data[1] != 'M') {
        reason = "not a bitmap (no \"BM\" signature)";
        return false;
    }
    if (readLe32(data + 14) != kInfoHeaderSize) {
        reason = "unsupported bitmap header size";
        return false;
    }
    if (readLe16(data + 28) != 24) {
        reason = "unsupported bit depth (only 24 bits per pixel)";
        return false;
    }
    if (readLe32(data + 30) != 0) {
        reason = "compressed bitmaps are not supported";
        return false;
    }
    header.width = std::int32_t(readLe32(data + 18));
    header.height = std::int32_t(readLe32(data + 22));
    if (header.width <= 0 || header.height <= 0 || header.width > kMaxImageSide || header.height > kMaxImageSide) {
        reason = "unsupported bitmap dimensions";
        return false;
    }
    return true;
}

// A malloc'ed copy of the pixel array, which the caller frees or hands on.
unsigned char* readPixelArray(const unsigned char* data, std::size_t size, const BmpHeader& header, std::string& reason)
{
    const std::int64_t total = paddedRow(header.width) * header.height;
    if (std::int64_t(size) < kHeaderSize + total) {
        reason = "file holds fewer pixel bytes than its header announces";
        return nullptr;
    }
    auto* buffer = static_cast<unsigned char*>(std::malloc(std::size_t(total)));
    if (!buffer) {
        reason = "out of memory";
        return nullptr;
    }
    std::memcpy(buffer, data + kHeaderSize, std::size_t(total));
    return buffer;
}

// gluScaleImage reads and writes rows with the context's pixel-store
// alignment; pin it to the 4 that BMP rows are padded to, whatever the last
// upload left behind.
void pinRowAlignment()
{
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Scaling to the same size gives back the input unchanged, but GLU's general
// filter takes about 20 ms for a 512 x 512 picture: a picture whose sides are
// already powers of two keeps the rows as read.
void keepAsRead(unsigned char* rows, int width, int height, DecodedPixels& pixels)
{
    pinRowAlignment();
    pixels.data = rows;
    pixels.size = int(paddedRow(width) * height);
    pixels.width = width;
    pixels.height = height;
    pixels.fileWidth = width;
    pixels.fileHeight = height;
}

// GL_RGB keeps the file's B, G, R order because every component is filtered
// on its own.
bool rescale(const unsigned char* in, int width, int height, DecodedPixels& pixels, std::string& reason)
{
    const int newWidth = roundToPowerOfTwo(width);
    const int newHeight = roundToPowerOfTwo(height);
    const std::int64_t size = paddedRow(newWidth) * newHeight;
    auto* out = static_cast<unsigned char*>(std::malloc(std::size_t(size)));
    if (!out) {
        reason = "out of memory";
        return false;
    }
    pinRowAlignment();
    const GLint status =
        gluScaleImage(GL_RGB, width, height, GL_UNSIGNED_BYTE, in, newWidth, newHeight, GL_UNSIGNED_BYTE, out);
    if (status != 0) {
        std::free(out);
        const GLubyte* text = gluErrorString(GLenum(status));
        reason = "rescaling failed: ";
        reason += text ? reinterpret_cast<const char*>(text) : "unknown GLU error";
        return false;
    }
    pixels.data = out;
    pixels.size = int(size);
    pixels.width = newWidth;
    pixels.height = newHeight;
    pixels.fileWidth = width;
    pixels.fileHeight = height;
    return true;
}

} // namespace

bool decodeBmp(const unsigned char* data, std::size_t size, DecodedPixels& pixels, std::string& reason)
{
    BmpHeader header{};
    if (!parseHeader(data, size, header, reason))
        return false;
    unsigned char* fileRows = readPixelArray(data, size, header, reason);
    if (!fileRows)
        return false;
    if (roundToPowerOfTwo(header.width) == header.width && roundToPowerOfTwo(header.height) == header.height) {
        keepAsRead(fileRows, header.width, header.height, pixels);
        return true;
    }
    const bool ok = rescale(fileRows, header.width, header.height, pixels, reason);
    std::free(fileRows);
    return ok;
}

} // namespace plenko
