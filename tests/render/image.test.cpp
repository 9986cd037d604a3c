/*
 * Writes small BMP, PNG and JPEG files, loads each through Image and compares the decoded buffer,
 * sizes, file name, error text and log line with what is expected. Each test follows the same
 * path: bytes come from the renderfiles builders, go to disk, are loaded by a Loaded holder, and
 * are then checked pixel by pixel with near(). Layouts, PNG formats and broken files are tables
 * that drive parameterised tests. Log checks need the capture to start before the load and to be
 * read straight after it.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "access/image_access.h"
#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/render/image.h"
#include "render_files.h"
#include "specialfiles.h"

using namespace plenko;

using renderfiles::JpegKind;
using renderfiles::PngSpec;
using renderfiles::Rgb;
using ImageAccess = PlenkoTestAccess<Image>;

namespace {

// One decoded file; the image is released with the holder.
class Loaded {
public:
    // Loading does not report failure here: the holder is built either way, so a test has to check
    // getData() before it reads pixels.
    explicit Loaded(const std::string& path) : _image(new Image) { _image->initWithFile(path); }
    ~Loaded() { _image->release(); }
    // A copy would hold the same pointer and release the image a second time, so the holder cannot
    // be copied or assigned.
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    // The arrow reaches Image's own methods, while width() and height() below, called with a dot,
    // read the buffer's sides through the test access class. For a rescaled BMP those differ from
    // the sides in getRect().
    Image* operator->() const { return _image; }
    Image* get() const { return _image; }
    int width() const { return ImageAccess::width(_image); }
    int height() const { return ImageAccess::height(_image); }
    // Bytes of buffer pixel (x, row) for an image of `channels` bytes a pixel
    // and rows of `stride` bytes.
    const unsigned char* pixel(int x, int row, int channels, int stride) const
    {
        // Rows count in buffer order: row 0 is the bottom of a BMP but the top of a PNG or JPEG.
        // Pixel (3, 9) of a 10-wide RGBA image with stride 40 starts at byte 9 * 40 + 3 * 4 = 372.
        // Nothing checks the range, so callers stay inside the buffer.
        return _image->getData() + row * stride + x * channels;
    }

private:
    // Owned by the holder and given up through release(), not delete.
    Image* _image;
};

::testing::AssertionResult near(const unsigned char* got, std::vector<int> want, int tolerance)
{
    // The length of want decides how many bytes are compared, so got must point at no fewer than
    // that. The first channel beyond the tolerance ends the check, but the message shows the whole
    // pixel on both sides, which makes swapped channels easy to spot.
    for (size_t c = 0; c < want.size(); ++c) {
        if (std::abs(int(got[c]) - want[c]) > tolerance) {
            auto failure = ::testing::AssertionFailure() << "got (";
            for (size_t i = 0; i < want.size(); ++i)
                failure << int(got[i]) << (i + 1 < want.size() ? ", " : "), want (");
            for (size_t i = 0; i < want.size(); ++i)
                failure << want[i] << (i + 1 < want.size() ? ", " : ")");
            return failure;
        }
    }
    return ::testing::AssertionSuccess();
}

// Rounds a row of three-byte pixels up to a multiple of four, as BMP rows are stored. Width 30
// gives 90 bytes, then 93 / 4 = 23 and 23 * 4 = 92; width 4 gives 12 and stays 12.
int paddedRow(int width)
{
    return (width * 3 + 3) / 4 * 4;
}

// BMP rescaling calls GLU, which needs the window's GL context.
class ImageTest : public testsupport::EngineTest {
protected:
    // Built after the EngineTest base and destroyed before it, so the directory exists for the
    // whole body of each test.
    testsupport::TempDir dir;
};

// --- BMP ---------------------------------------------------------------------

struct BmpLayout {
    // Expected result for one file size. The size in bytes is row * bufferHeight: 100 x 50 becomes
    // 128 x 64, its rows take 128 * 3 = 384 bytes, and 384 * 64 = 24576.
    int width, height; // in the file
    int bufferWidth, bufferHeight;
    int row; // padded bytes per buffer row
    int size;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BmpLayout.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const BmpLayout& layout, std::ostream* out)
{
    *out << layout.width << "x" << layout.height;
}

class BmpLayoutTest : public ImageTest, public ::testing::WithParamInterface<BmpLayout> {};

TEST_P(BmpLayoutTest, RoundsSidesToPowersOfTwoAndKeepsTheColour)
{
    const BmpLayout layout = GetParam();
    ASSERT_TRUE(
        testsupport::writeFile("picture.bmp", renderfiles::bmpBytes(layout.width, layout.height, renderfiles::solid)));

    Loaded image("picture.bmp");
    ASSERT_NE(image->getData(), nullptr);
    EXPECT_EQ(image->getImageType(), BMP);
    EXPECT_EQ(image->getSize(), layout.size);
    EXPECT_EQ(image.width(), layout.bufferWidth);
    EXPECT_EQ(image.height(), layout.bufferHeight);
    // The rect keeps the sides of the file even when the buffer is larger, so a 100 x 50 picture
    // reports 100 x 50 over a 128 x 64 buffer.
    EXPECT_EQ(image->getRect().x, float(layout.width));
    EXPECT_EQ(image->getRect().y, float(layout.height));
    // Checks the table against the padding rule, since the loop below steps through the buffer by
    // layout.row.
    ASSERT_EQ(paddedRow(layout.bufferWidth), layout.row);
    // A solid picture stays solid: misread padding would shift the channels.
    for (int row = 0; row < layout.bufferHeight; ++row)
        for (int x = 0; x < layout.bufferWidth; ++x)
            ASSERT_TRUE(near(image.pixel(x, row, 3, layout.row), {30, 20, 10}, 1)) << "at " << x << ", " << row;
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpLayoutTest,
                         ::testing::Values(BmpLayout{100, 50, 128, 64, 384, 24576}, // rows already 4-aligned
                                           BmpLayout{30, 30, 32, 32, 96, 3072},     // file rows 90 -> 92
                                           BmpLayout{2, 3, 2, 4, 8, 32},            // width 2 stays
                                           BmpLayout{3, 1, 4, 1, 12, 12}, BmpLayout{1, 1, 1, 1, 4, 4},
                                           BmpLayout{4096, 1, 4096, 1, 12288, 12288},
                                           BmpLayout{5000, 1, 5000, 1, 15000, 15000}, // above 4096 stays
                                           BmpLayout{64, 64, 64, 64, 192, 12288}),
                         [](const ::testing::TestParamInfo<BmpLayout>& info) {
                             // gtest needs unique names made of letters, digits and underscores,
                             // for example w100h50. Two rows with the same file sides would clash.
                             return "w" + std::to_string(info.param.width) + "h" + std::to_string(info.param.height);
                         });

TEST_F(ImageTest, BmpRescaleKeepsBottomUpRowsAndBgrOrder)
{
    // Quadrants as seen upright: red top-left, green top-right, blue
    // bottom-left, white bottom-right.
    auto quadrants = [](int x, int y) {
        // The source splits at x = 50 and y = 25, which become 64 and 32 in the 128 x 64 buffer.
        // The samples at 10 and 117 across, and at rows 10 and 53, lie well away from both the
        // splits and the edges.
        const bool right = x >= 50, bottom = y >= 25;
        return bottom ? (right ? Rgb{255, 255, 255} : Rgb{0, 0, 255}) : (right ? Rgb{0, 255, 0} : Rgb{255, 0, 0});
    };
    ASSERT_TRUE(testsupport::writeFile("q.bmp", renderfiles::bmpBytes(100, 50, quadrants)));

    Loaded image("q.bmp");
    ASSERT_NE(image->getData(), nullptr);
    // GLU's filter wraps around at the edges when it enlarges, so the
    // outermost pixels pick up some of the opposite edge: sample inside.
    const int stride = 384;
    EXPECT_TRUE(near(image.pixel(10, 10, 3, stride), {255, 0, 0}, 1)); // bottom-left: blue as B, G, R
    EXPECT_TRUE(near(image.pixel(117, 10, 3, stride), {255, 255, 255}, 1));
    EXPECT_TRUE(near(image.pixel(10, 53, 3, stride), {0, 0, 255}, 1)); // top-left: red
    EXPECT_TRUE(near(image.pixel(117, 53, 3, stride), {0, 255, 0}, 1));
}

TEST_F(ImageTest, PowerOfTwoBmpIsCopiedByteForByte)
{
    // The channels change at different rates along x and y, so swapped axes, rows or channels
    // would alter the bytes. The largest value is 63 * 4 = 252, so nothing wraps.
    auto gradient = [](int x, int y) {
        return Rgb{(unsigned char)(x * 4), (unsigned char)(y * 4), (unsigned char)(x + y)};
    };
    const std::string bytes = renderfiles::bmpBytes(64, 64, gradient);
    ASSERT_TRUE(testsupport::writeFile("g.bmp", bytes));

    Loaded image("g.bmp");
    ASSERT_EQ(image->getSize(), 64 * 192);
    // The pixels start after the 14-byte file header and the 40-byte info header, at byte 54. Rows
    // of 64 * 3 = 192 bytes need no padding, so one comparison covers the whole picture.
    EXPECT_EQ(std::memcmp(image->getData(), bytes.data() + 54, 64 * 192), 0);
}

// --- PNG ---------------------------------------------------------------------

TEST_F(ImageTest, RgbaPngKeepsItsSizeWithTheTopRowFirst)
{
    // Packs red into the top byte, then green, blue and alpha. Pixel (3, 9) is red 60, green 180,
    // blue 7 and alpha 100 + 3 + 9 = 112, which the last check below expects in that byte order.
    auto rgba = [](int x, int y) {
        return std::uint32_t(x * 20) << 24 | std::uint32_t(y * 20) << 16 | 7u << 8 | std::uint32_t(100 + x + y);
    };
    ASSERT_TRUE(testsupport::writeFile("p.png", renderfiles::rgbaPngBytes(10, 10, rgba)));

    Loaded image("p.png");
    ASSERT_NE(image->getData(), nullptr);
    EXPECT_EQ(image->getError(), "");
    EXPECT_EQ(image->getImageType(), PNG);
    EXPECT_EQ(image->getSize(), 400);
    EXPECT_EQ(image.width(), 10);
    EXPECT_EQ(image.height(), 10);
    EXPECT_EQ(image->getRect().x, 10.0f);
    EXPECT_EQ(image->getRect().y, 10.0f);
    EXPECT_TRUE(near(image.pixel(0, 0, 4, 40), {0, 0, 7, 100}, 0));
    EXPECT_TRUE(near(image.pixel(3, 9, 4, 40), {60, 180, 7, 112}, 0));
}

struct PngCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    // The rows inside are raw samples packed as the colour type and bit depth demand, not one byte
    // per channel.
    PngSpec spec;
    std::vector<std::vector<int>> expected; // RGBA, row-major from the top
};

// Lets the tables use plain int literals without a cast on each. Values must lie in 0 to 255, as
// larger ones would be cut to their low byte.
std::vector<unsigned char> bytes(std::initializer_list<int> values)
{
    return std::vector<unsigned char>(values.begin(), values.end());
}

// Fills in only what every format needs; palettes, transparency and interlacing are set on the
// result by the cases that use them.
PngSpec spec(int width, int height, int colorType, int bitDepth, std::vector<unsigned char> rows)
{
    PngSpec s;
    s.width = width;
    s.height = height;
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.rows = std::move(rows);
    return s;
}

// Called when gtest registers the tests, before any fixture exists, so it only builds descriptions
// in memory and leaves writing files to the test body.
std::vector<PngCase> pngCases()
{
    std::vector<PngCase> cases;
    cases.push_back({"grey8",
                     spec(3, 1, PNG_COLOR_TYPE_GRAY, 8, bytes({0, 100, 255})),
                     {{0, 0, 0, 255}, {100, 100, 100, 255}, {255, 255, 255, 255}}});
    // Eight pixels fit in a byte, highest bit first, and each row starts a new byte. 0xA0 is 1010
    // 0000, so the first row is white, black, white; 0x40 gives black, white, black. A set bit
    // must widen to 255, not stay 1.
    cases.push_back({"grey1",
                     spec(3, 2, PNG_COLOR_TYPE_GRAY, 1, bytes({0xA0, 0x40})),
                     {{255, 255, 255, 255},
                      {0, 0, 0, 255},
                      {255, 255, 255, 255},
                      {0, 0, 0, 255},
                      {255, 255, 255, 255},
                      {0, 0, 0, 255}}});
    cases.push_back({"greyAlpha8",
                     spec(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, bytes({50, 128, 200, 0})),
                     {{50, 50, 50, 128}, {200, 200, 200, 0}}});
    PngCase grey16{"grey16WithTransparentValue",
                   spec(2, 1, PNG_COLOR_TYPE_GRAY, 16, bytes({0x12, 0x34, 0xAB, 0xCD})),
                   {{0x12, 0x12, 0x12, 0}, {0xAB, 0xAB, 0xAB, 255}}};
    // The transparent value is a full 16-bit sample: 0x1234 matches the first pixel, which gets
    // alpha 0, while 0xABCD stays opaque. The colours keep only their high bytes, 0x12 and 0xAB.
    grey16.spec.hasTransparentGrey = true;
    grey16.spec.transparentGrey = 0x1234;
    cases.push_back(grey16);
    PngCase palette{"palette8",
                    spec(3, 1, PNG_COLOR_TYPE_PALETTE, 8, bytes({2, 0, 1})),
                    {{7, 8, 9, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}}};
    // Three entries of three bytes. The indices 2, 0, 1 pick (7, 8, 9), red and green, so a loader
    // that ignored the indices would give another order.
    palette.spec.palette = bytes({255, 0, 0, 0, 255, 0, 7, 8, 9});
    cases.push_back(palette);
    PngCase palette4{"palette4WithTransparency",
                     spec(2, 1, PNG_COLOR_TYPE_PALETTE, 4, bytes({0x01})),
                     {{10, 20, 30, 0}, {40, 50, 60, 77}}};
    // The single byte 0x01 holds two pixels, high half first: index 0, then index 1. Their alphas
    // come from paletteAlpha, 0 and 77.
    palette4.spec.palette = bytes({10, 20, 30, 40, 50, 60});
    palette4.spec.paletteAlpha = bytes({0, 77});
    cases.push_back(palette4);
    cases.push_back({"rgb8",
                     spec(2, 1, PNG_COLOR_TYPE_RGB, 8, bytes({1, 2, 3, 250, 251, 252})),
                     {{1, 2, 3, 255}, {250, 251, 252, 255}}});
    // Samples are stored high byte first and the low byte is dropped. 0xF001 must give 0xF0;
    // scaling it by 255 / 65535 would give about 239.1, or 0xEF, and the zero tolerance tells the
    // two apart.
    cases.push_back({"rgb16",
                     spec(1, 2, PNG_COLOR_TYPE_RGB, 16,
                          bytes({0x10, 0x7f, 0x20, 0x7f, 0x30, 0x7f, 0xF0, 0x01, 0xE0, 0x01, 0xD0, 0x01})),
                     {{0x10, 0x20, 0x30, 255}, {0xF0, 0xE0, 0xD0, 255}}});
    cases.push_back({"rgba16",
                     spec(1, 1, PNG_COLOR_TYPE_RGBA, 16, bytes({0x11, 1, 0x22, 2, 0x33, 3, 0x44, 4})),
                     {{0x11, 0x22, 0x33, 0x44}}});
    // Interlaced: seven passes over a 5 x 5 picture land in the right rows.
    PngCase interlaced{"interlacedRgba8", spec(5, 5, PNG_COLOR_TYPE_RGBA, 8, {}), {}};
    // The same four values go into the file rows and the expected list, in plain top-down order,
    // so a pass placed wrongly shows as a mismatch. The values differ from pixel to pixel and stay
    // within 0 to 255.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            std::vector<int> px{x * 50, y * 50, x + y, 255 - x};
            for (int v : px)
                interlaced.spec.rows.push_back((unsigned char)v);
            interlaced.expected.push_back(px);
        }
    }
    interlaced.spec.interlaced = true;
    cases.push_back(interlaced);
    return cases;
}

void PrintTo(const PngCase& c, std::ostream* out)
{
    *out << c.name;
}

class PngConversionTest : public ImageTest, public ::testing::WithParamInterface<PngCase> {};

TEST_P(PngConversionTest, EveryFormatBecomesEightBitRgba)
{
    const PngCase& c = GetParam();
    const std::string file = renderfiles::pngBytes(c.spec);
    // An empty string would otherwise be written out as an empty file, and the failure would look
    // like the loader's.
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(testsupport::writeFile("c.png", file));

    Loaded image("c.png");
    ASSERT_NE(image->getData(), nullptr);
    // Has to hold before the loop, which relies on rows without padding to find pixel i at byte i
    // * 4.
    ASSERT_EQ(image->getSize(), c.spec.width * c.spec.height * 4);
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_TRUE(near(image->getData() + i * 4, c.expected[i], 0)) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, PngConversionTest, ::testing::ValuesIn(pngCases()),
                         [](const ::testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

// --- JPEG --------------------------------------------------------------------

Rgb redOverBlue(int, int y)
{
    // The colours meet at row 100, halfway down the 200-row pictures. JPEG blurs across such an
    // edge, so the tests sample far from it, at rows such as 20 and 180, and allow 8 per channel.
    return y < 100 ? Rgb{250, 10, 10} : Rgb{10, 10, 250};
}

TEST_F(ImageTest, ColourJpegIsPackedRgbAtItsOwnSize)
{
    ASSERT_TRUE(testsupport::writeFile("photo.jpg", renderfiles::jpegBytes(300, 200, JpegKind::Rgb, redOverBlue)));

    Loaded image("photo.jpg");
    ASSERT_NE(image->getData(), nullptr);
    EXPECT_EQ(image->getImageType(), JPG);
    EXPECT_EQ(image->getSize(), 180000);
    EXPECT_EQ(image.width(), 300);
    EXPECT_EQ(image.height(), 200);
    EXPECT_EQ(image->getRect().x, 300.0f);
    EXPECT_EQ(image->getRect().y, 200.0f);
    EXPECT_TRUE(near(image.pixel(150, 20, 3, 900), {250, 10, 10}, 8)); // top rows first
    EXPECT_TRUE(near(image.pixel(150, 180, 3, 900), {10, 10, 250}, 8));
}

TEST_F(ImageTest, GreyAndProgressiveJpegsComeOutAsRgb)
{
    // The change at x = 8 falls on the border between two 8 x 8 JPEG blocks. Each block is then
    // flat and compresses almost exactly, which is why a tolerance of 3 is enough.
    auto halves = [](int x, int) { return x < 8 ? Rgb{50, 50, 50} : Rgb{200, 200, 200}; };
    ASSERT_TRUE(testsupport::writeFile("grey.jpg", renderfiles::jpegBytes(16, 8, JpegKind::Grey, halves)));
    ASSERT_TRUE(testsupport::writeFile("prog.jpg", renderfiles::jpegBytes(300, 200, JpegKind::Rgb, redOverBlue, true)));

    Loaded grey("grey.jpg");
    ASSERT_NE(grey->getData(), nullptr);
    EXPECT_EQ(grey->getSize(), 16 * 8 * 3);
    EXPECT_TRUE(near(grey.pixel(2, 4, 3, 48), {50, 50, 50}, 3));
    EXPECT_TRUE(near(grey.pixel(13, 4, 3, 48), {200, 200, 200}, 3));

    Loaded progressive("prog.jpg");
    ASSERT_NE(progressive->getData(), nullptr);
    EXPECT_EQ(progressive->getSize(), 180000);
    EXPECT_TRUE(near(progressive.pixel(10, 190, 3, 900), {10, 10, 250}, 8));
}

TEST_F(ImageTest, JpegCutInsideItsScanLoadsWithOneWarningLine)
{
    // libjpeg fills what is missing with grey and goes on; the image is
    // usable, and the log says the file was damaged.
    const std::string whole = renderfiles::jpegBytes(300, 200, JpegKind::Rgb, redOverBlue);
    // Half the file keeps the headers and the start of the scan. A baseline scan stores the top
    // rows first, so only row 20 is compared below.
    ASSERT_TRUE(testsupport::writeFile("cut.jpg", whole.substr(0, whole.size() / 2)));

    testsupport::LogCapture capture;
    Loaded image("cut.jpg");
    const std::string err = capture.err();
    ASSERT_NE(image->getData(), nullptr);
    EXPECT_EQ(image->getSize(), 180000);
    EXPECT_TRUE(near(image.pixel(150, 20, 3, 900), {250, 10, 10}, 8));
    // A damaged but usable picture logs its name straight after the tag, without the "cannot load"
    // wording that refused files get.
    EXPECT_NE(err.find("[Image]: cut.jpg: "), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// --- Files that must not load --------------------------------------------------

struct BadFile {
    // Names the test, since file names contain dots and some are used by more than one case.
    const char* label;
    std::string name;
    std::string bytes; // the file is not created when this is "<none>"
};

// An empty string cannot mark a missing file, because files of zero bytes are cases of their own.
const char* const kNoFile = "<none>";

// A linear congruential generator with a fixed seed, so each run sees the same bytes. Unsigned
// arithmetic wraps by definition, and the shift skips the low bits, which repeat after short
// periods in such a generator.
std::string garbage(size_t length)
{
    std::string out;
    unsigned state = 12345;
    for (size_t i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        out.push_back(char(state >> 16));
    }
    return out;
}

renderfiles::BmpHeader bmpHeader(int width, int height)
{
    renderfiles::BmpHeader h;
    h.width = width;
    h.height = height;
    return h;
}

std::vector<BadFile> badFiles()
{
    const std::string bmp = renderfiles::bmpBytes(30, 30, renderfiles::solid);
    const std::string png = renderfiles::rgbaPngBytes(10, 10, [](int, int) { return 0xff0000ffu; });
    const std::string jpg = renderfiles::jpegBytes(64, 64, JpegKind::Rgb, renderfiles::solid);

    std::vector<BadFile> files;
    files.push_back({"missingPng", "missing.png", kNoFile});
    files.push_back({"missingBmp", "missing.bmp", kNoFile});
    files.push_back({"missingJpg", "missing.jpg", kNoFile});
    files.push_back({"emptyBmp", "empty.bmp", ""});
    files.push_back({"emptyPng", "empty.png", ""});
    files.push_back({"emptyJpg", "empty.jpg", ""});
    files.push_back({"bmpCutInHeader", "cut.bmp", bmp.substr(0, 30)});
    // The full picture needs 30 rows of 92 bytes, 2760 in all; this keeps the headers and only
    // 1000 of them.
    files.push_back({"bmpCutInPixels", "cut.bmp", bmp.substr(0, 54 + 1000)});
    auto bmpWith = [](renderfiles::BmpHeader h) { return renderfiles::bmpBytes(h, renderfiles::solid); };
    renderfiles::BmpHeader h = bmpHeader(30, 30);
    h.signature = "XY";
    files.push_back({"bmpWrongSignature", "sig.bmp", bmpWith(h)});
    // Starting again from a good header keeps each case to a single defect, so one refusal cannot
    // hide behind another.
    h = bmpHeader(30, 30);
    h.bitsPerPixel = 32;
    files.push_back({"bmp32Bits", "deep.bmp", bmpWith(h)});
    h.bitsPerPixel = 8;
    files.push_back({"bmp8Bits", "palette.bmp", bmpWith(h)});
    h = bmpHeader(30, 30);
    h.compression = 1;
    files.push_back({"bmpCompressed", "rle.bmp", bmpWith(h)});
    h = bmpHeader(30, 30);
    h.infoSize = 124;
    files.push_back({"bmpV5Header", "v5.bmp", bmpWith(h)});
    // A negative height marks a BMP stored top row first. The 30 * 92 zero bytes supply a full set
    // of pixels, so the file is not refused merely for being short.
    files.push_back({"bmpTopDown", "topdown.bmp", bmpWith(bmpHeader(30, -30)) + std::string(30 * 92, '\0')});
    files.push_back({"bmpZeroWidth", "zero.bmp", bmpWith(bmpHeader(0, 30))});
    files.push_back({"bmpHugeSides", "huge.bmp", bmpWith(bmpHeader(20000, 20000))});
    // Three bytes a pixel at this width already exceeds a 32-bit int, so the sides have to be
    // checked before they are multiplied.
    files.push_back({"bmpLargestIntSides", "max.bmp", bmpWith(bmpHeader(0x7fffffff, 0x7fffffff))});
    // Sides within bounds, but far more pixels announced than the file holds.
    h = bmpHeader(4000, 4000);
    // The header announces 12000 * 4000 = 48,000,000 bytes of pixels, but the file carries only
    // the 2760 taken from the small bitmap.
    h.writePixels = false;
    files.push_back({"bmpHeaderLies", "lies.bmp", renderfiles::bmpBytes(h, renderfiles::solid) + bmp.substr(54)});
    files.push_back({"garbagePng", "garbage.png", garbage(3000)});
    files.push_back({"garbageJpg", "garbage.jpg", garbage(3000)});
    files.push_back({"garbageBmp", "garbage.bmp", garbage(3000)});
    files.push_back({"pngCut", "cut.png", png.substr(0, png.size() / 2)});
    // Byte 20 is the first byte of the height: 8 bytes of signature, 8 of chunk length and type,
    // and 4 of width come before it. Changing it leaves the header chunk's checksum no longer
    // matching.
    files.push_back({"pngBadCrc", "crc.png", [&] {
                         std::string b = png;
                         b[20] ^= 0x55;
                         return b;
                     }()});
    // One row of 20000 pixels is only 80000 bytes, so it is the length of the side that gets this
    // refused, not the total size.
    files.push_back(
        {"pngTooWide", "wide.png", renderfiles::rgbaPngBytes(20000, 1, [](int, int) { return 0x000000ffu; })});
    files.push_back({"jpgCutInHeader", "cut.jpg", jpg.substr(0, 100)});
    files.push_back({"jpgTooWide", "wide.jpg", renderfiles::jpegBytes(20000, 8, JpegKind::Rgb, renderfiles::solid)});
    files.push_back({"jpgCmyk", "cmyk.jpg", renderfiles::jpegBytes(16, 16, JpegKind::Cmyk, renderfiles::solid)});
    // These three are sound files under another format's ending. They must fail, because the name
    // and not the content picks the decoder.
    files.push_back({"pngNamedJpg", "picture.jpg", png});
    files.push_back({"jpgNamedPng", "picture.png", jpg});
    files.push_back({"bmpNamedPng", "bitmap.png", bmp});
    // Only the three lower-case endings load.
    files.push_back({"twoCharacterName", "ab", png});
    files.push_back({"emptyName", "", kNoFile});
    files.push_back({"upperCaseJpg", ".JPG", jpg});
    files.push_back({"upperCasePng", "picture.PNG", png});
    files.push_back({"jpegEnding", "photo.jpeg", jpg});
    files.push_back({"gifEnding", "anim.gif", png});
    return files;
}

void PrintTo(const BadFile& bad, std::ostream* out)
{
    *out << '"' << bad.name << '"';
}

class BadFileTest : public ImageTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, LeavesAnEmptyImageAndOneLogLine)
{
    const BadFile& bad = GetParam();
    // Cases marked kNoFile skip the write, so the load meets a name with no file behind it.
    if (bad.bytes != kNoFile) {
        ASSERT_TRUE(testsupport::writeFile(bad.name, bad.bytes));
    }

    testsupport::LogCapture capture;
    Loaded image(bad.name);
    const std::string err = capture.err();

    EXPECT_EQ(image->getData(), nullptr);
    EXPECT_EQ(image->getSize(), 0);
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.height(), 0);
    EXPECT_EQ(image->getRect().x, 0.0f);
    EXPECT_EQ(image->getRect().y, 0.0f);
    // The name is kept even though the load failed, unlike the sides and the data, which stay at
    // zero and null.
    EXPECT_EQ(image->getFileName(), bad.name);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the log begins with the prefix.
    EXPECT_EQ(err.rfind("[Image]: cannot load " + bad.name + ": ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The reason is the one the line gave.
    EXPECT_FALSE(image->getError().empty());
    EXPECT_EQ(err, "[Image]: cannot load " + bad.name + ": " + image->getError() + "\n");
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(badFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.label); });

// A picture name that leads to a device, a FIFO or a folder is refused by what
// it is, at once and without reading: /dev/zero would fill the memory, a
// FIFO would hold the frame loop for ever.
TEST_F(ImageTest, AFileThatIsNotARegularFileIsRefusedAtOnceWithOneLine)
{
    for (testsupport::SpecialFile kind : testsupport::allSpecialFiles()) {
        SCOPED_TRACE(testsupport::describe(kind));
        // The number gives each kind a file of its own, and the .png ending makes sure the refusal
        // comes from the kind of file, not from its name.
        const std::string name = std::string("special-") + std::to_string(int(kind)) + ".png";
        ASSERT_TRUE(testsupport::makeSpecialFile(kind, name));
        testsupport::LogCapture capture;
        {
            // Made before the image so that the elapsed time covers the load. The inner block ends
            // both before the log is read, while the capture outside it is renewed for each kind.
            const testsupport::LoadGuard guard("loading " + name);
            Loaded image(name);
            EXPECT_EQ(image->getData(), nullptr);
            EXPECT_EQ(image->getError(), "not a regular file");
            EXPECT_LT(guard.elapsed().count(), 1000);
        }
        EXPECT_EQ(capture.err(), "[Image]: cannot load " + name + ": not a regular file\n");
    }
}

} // namespace
