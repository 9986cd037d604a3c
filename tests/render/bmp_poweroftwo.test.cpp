// A bitmap whose sides are already powers of two is not run through GLU's
// scaler (it takes milliseconds for a large picture); its pixels must still
// be exactly what that scaler gives back for the same size.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "access/image_access.h"
#include "engine.h"
#include "plenko/render/image.h"

using namespace plenko;

namespace {

int paddedRow(int width)
{
    return (width * 3 + 3) / 4 * 4;
}

void putLe(std::string& bytes, std::size_t at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xffu);
}

// A 24-bit bitmap whose every byte differs from its neighbours, so a shifted
// row or a swapped channel shows; padding bytes are zero.
std::string busyBitmap(int width, int height)
{
    const std::size_t pixels = static_cast<std::size_t>(paddedRow(width)) * height;
    std::string bytes(54 + pixels, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLe(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    putLe(bytes, 10, 54, 4);
    putLe(bytes, 14, 40, 4);
    putLe(bytes, 18, static_cast<std::uint32_t>(width), 4);
    putLe(bytes, 22, static_cast<std::uint32_t>(height), 4);
    putLe(bytes, 26, 1, 2);
    putLe(bytes, 28, 24, 2);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width * 3; ++x)
            bytes[54 + static_cast<std::size_t>(row) * paddedRow(width) + static_cast<std::size_t>(x)] =
                static_cast<char>(x * 37 + row * 11 + (x / 3) * 5);
    return bytes;
}

// The pixel bytes of the file as GLU scales them to their own size.
std::vector<unsigned char> scaledByGlu(const std::string& file, int width, int height)
{
    const std::size_t size = static_cast<std::size_t>(paddedRow(width)) * height;
    std::vector<unsigned char> out(size, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EXPECT_EQ(gluScaleImage(GL_RGB, width, height, GL_UNSIGNED_BYTE, file.data() + 54, width, height, GL_UNSIGNED_BYTE,
                            out.data()),
              0);
    return out;
}

} // namespace

TEST(BmpPowerOfTwo, PixelsAreWhatTheScalerGivesForTheSameSize)
{
    testsupport::startEngine();
    testsupport::TempDir dir;
    const int sizes[][2] = {{64, 32}, {2, 2}, {1, 8}, {16, 1}, {4096, 2}};
    for (const auto& size : sizes) {
        const int width = size[0];
        const int height = size[1];
        const std::string file = busyBitmap(width, height);
        ASSERT_TRUE(testsupport::writeFile("picture.bmp", file));

        Image* image = new Image;
        image->initWithFile("picture.bmp");
        ASSERT_NE(image->getData(), nullptr) << width << "x" << height;
        EXPECT_EQ(PlenkoTestAccess<Image>::width(image), width);
        EXPECT_EQ(PlenkoTestAccess<Image>::height(image), height);
        EXPECT_EQ(image->getSize(), paddedRow(width) * height);

        const std::vector<unsigned char> expected = scaledByGlu(file, width, height);
        bool same = true;
        for (int row = 0; row < height; ++row) {
            const std::size_t at = static_cast<std::size_t>(row) * paddedRow(width);
            same = same &&
                   std::memcmp(image->getData() + at, expected.data() + at, static_cast<std::size_t>(width) * 3) == 0;
        }
        EXPECT_TRUE(same) << width << "x" << height;
        image->release();
    }
}
