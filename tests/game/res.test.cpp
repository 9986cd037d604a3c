// The game's pictures and sounds are made by tools/make-res.sh and shipped
// in res/. These checks pin the facts the game depends on: the sizes that
// make up its layout, the pipes' transparent padding that must line up with
// the collision rule, and the file formats the engine can load.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine.h"
#include "gameconstants.h"

using namespace plenko;
using namespace skimmo;

namespace {

// Where the game puts things, in window pixels with y up, from the figures
// the game itself runs with. Play scene: the bird is safe while kSafeLow to
// kSafeHigh above the lower pipe's centre; the upper pipe is centred
// kUpperPipeOffset above the lower one; the bird is level with a pair while
// their centres are less than kCollisionBand apart.
constexpr int kSafeLow = static_cast<int>(kLowestClearance);
constexpr int kSafeHigh = static_cast<int>(kHighestClearance);
constexpr int kUpperPipeOffset = static_cast<int>(kPairGap);
constexpr int kCollisionBand = static_cast<int>(kLevelBand);
// Game-over layer: the board and the best score's label (white, centred; the
// digits' base lies 0.71 * size / 2 below the label's y).
constexpr int kBoardY = kWindowHeight / 2 + static_cast<int>(kBoardAboveCentre);
constexpr int kBestLabelY = kWindowHeight / 2 + static_cast<int>(kBestLabelAboveCentre);
constexpr int kFontSize = kLabelFontSize;
// Score label at the top left, white.
constexpr int kScoreY = kWindowHeight - static_cast<int>(kScoreBelowTop);

constexpr size_t kMaxFileBytes = 100 * 1024;

std::string resPath(const std::string& name)
{
    return testsupport::env("PLENKO_SOURCE_DIR", PLENKO_RES_SOURCE_DIR) + "/res/" + name;
}

// A picture's RGBA pixels, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    unsigned char alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Picture loadPicture(const std::string& name)
{
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = resPath(name);
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << name << ": " << image.message;
        return picture;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << name << ": " << image.message;
        picture.rgba.clear();
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

// Reads the file the way the engine's loader does, asking libpng only to
// expand palettes, small bit depths and transparency chunks, and reports the
// channels and bit depth that come out. The loader then copies four bytes per
// pixel, so only 4 channels of 8 bits are read right.
bool expandedLayout(const std::string& path, int* channels, int* depth)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool read = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_png(png, info, PNG_TRANSFORM_EXPAND, nullptr);
        *channels = png_get_channels(png, info);
        *depth = png_get_bit_depth(png, info);
        read = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return read;
}

// WCAG contrast ratio of white against an sRGB colour.
double contrastWithWhite(const unsigned char* rgb)
{
    double luminance = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[c] / 255.0;
        const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        luminance += weights[c] * linear;
    }
    return 1.05 / (luminance + 0.05);
}

// The bird's size decides where the pipes' open ends have to be.
struct BirdSize {
    int halfWidth;
    int halfHeight;
};

BirdSize birdSize()
{
    const Picture bird = loadPicture("b3.png");
    return {bird.width / 2, bird.height / 2};
}

} // namespace

TEST(GameResources, EveryPictureIsAnEightBitRgbaPngOfItsSize)
{
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {
        {"bg_day.png", 240, 427}, {"b1.png", 34, 24},         {"b2.png", 34, 24},      {"b3.png", 34, 24},
        {"pipe_up.png", 46, 640}, {"pipe_down.png", 46, 640}, {"title.png", 220, 70},  {"new.png", 120, 44},
        {"exit.png", 120, 44},    {"over.png", 240, 60},      {"broad.png", 220, 148},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int channels = 0, depth = 0;
        ASSERT_TRUE(expandedLayout(resPath(c.name), &channels, &depth));
        EXPECT_EQ(channels, 4);
        EXPECT_EQ(depth, 8);
        const Picture picture = loadPicture(c.name);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_LT(testsupport::readFile(resPath(c.name)).size(), kMaxFileBytes);
    }
}

TEST(GameResources, BackgroundCoversTheWindowOpaquely)
{
    const Picture background = loadPicture("bg_day.png");
    ASSERT_FALSE(background.rgba.empty());
    EXPECT_GE(background.width * kBackgroundScale, kWindowWidth);
    EXPECT_GE(background.height * kBackgroundScale, kWindowHeight);
    for (int y = 0; y < background.height; ++y)
        for (int x = 0; x < background.width; ++x)
            ASSERT_EQ(background.alpha(x, y), 255) << "at " << x << "," << y;
}

// Row r of a 640-high pipe centred on its position covers the heights
// 319 - r to 320 - r above that centre. The lower pipe's open end must meet
// the bird's bottom when the bird is at the lowest safe height; the upper
// pipe's must meet the bird's top at the highest.
TEST(GameResources, PipesEndExactlyAtTheEdgesOfTheSafeBand)
{
    const BirdSize bird = birdSize();
    ASSERT_EQ(bird.halfHeight, 12);
    ASSERT_EQ(bird.halfWidth, 17);
    const int lowerEnd = kSafeLow - bird.halfHeight;                     // 158 above the centre
    const int upperEnd = kSafeHigh + bird.halfHeight - kUpperPipeOffset; // 138 below the centre

    struct Case {
        const char* name;
        int firstOpaqueRow;
        int lastOpaqueRow;
        int lipRow; // the row at the open end, as wide as the whole picture
    };
    const Case cases[] = {
        {"pipe_up.png", 320 - lowerEnd, 639, 320 - lowerEnd}, // rows 162-639
        {"pipe_down.png", 0, 319 - upperEnd, 319 - upperEnd}, // rows 0-457
    };
    ASSERT_EQ(cases[0].firstOpaqueRow, 162);
    ASSERT_EQ(cases[1].lastOpaqueRow, 457);

    // The widest part may reach the collision band's edge, 23 on each side.
    const int fullWidth = 2 * (kCollisionBand - bird.halfWidth);
    const int bodyLeft = 3;
    const int bodyRight = 42;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture pipe = loadPicture(c.name);
        ASSERT_EQ(pipe.width, fullWidth);
        ASSERT_EQ(pipe.height, 640);
        for (int y = 0; y < pipe.height; ++y) {
            const bool visible = y >= c.firstOpaqueRow && y <= c.lastOpaqueRow;
            for (int x = 0; x < pipe.width; ++x) {
                const unsigned char a = pipe.alpha(x, y);
                // No half-transparent edge: what is drawn is exactly what hits.
                ASSERT_TRUE(a == 0 || a == 255) << "at " << x << "," << y;
                if (!visible) {
                    ASSERT_EQ(a, 0) << "padding at " << x << "," << y;
                } else if (y == c.lipRow || (x >= bodyLeft && x <= bodyRight)) {
                    ASSERT_EQ(a, 255) << "pipe at " << x << "," << y;
                }
            }
        }
    }
}

TEST(GameResources, BirdFramesFillTheirBoxAndDiffer)
{
    const char* names[] = {"b1.png", "b2.png", "b3.png"};
    std::vector<Picture> frames;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        frames.push_back(loadPicture(name));
        const Picture& bird = frames.back();
        ASSERT_EQ(bird.width, 34);
        ASSERT_EQ(bird.height, 24);
        // A round bird on a transparent ground.
        EXPECT_EQ(bird.alpha(0, 0), 0);
        EXPECT_EQ(bird.alpha(33, 0), 0);
        EXPECT_EQ(bird.alpha(0, 23), 0);
        EXPECT_EQ(bird.alpha(33, 23), 0);
        EXPECT_EQ(bird.alpha(17, 12), 255);
        // The collision rule treats the bird as 24 high: its body must reach
        // (nearly) the top and bottom rows, or it would die short of a pipe.
        int top = bird.height, bottom = -1;
        for (int y = 0; y < bird.height; ++y)
            for (int x = 0; x < bird.width; ++x)
                if (bird.alpha(x, y) >= 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_LE(top, 2);
        EXPECT_GE(bottom, 21);
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NE(frames[0].rgba, frames[1].rgba);
    EXPECT_NE(frames[1].rgba, frames[2].rgba);
    EXPECT_NE(frames[0].rgba, frames[2].rgba);
}

TEST(GameResources, ButtonsAndBoardHaveRoundedTransparentCornersAndCaptionsShow)
{
    const char* panels[] = {"new.png", "exit.png", "broad.png"};
    for (const char* name : panels) {
        SCOPED_TRACE(name);
        const Picture p = loadPicture(name);
        ASSERT_FALSE(p.rgba.empty());
        const int right = p.width - 1, bottom = p.height - 1;
        EXPECT_EQ(p.alpha(0, 0), 0);
        EXPECT_EQ(p.alpha(right, 0), 0);
        EXPECT_EQ(p.alpha(0, bottom), 0);
        EXPECT_EQ(p.alpha(right, bottom), 0);
        EXPECT_EQ(p.alpha(p.width / 2, p.height / 2), 255);
    }
    const char* captions[] = {"title.png", "over.png"};
    for (const char* name : captions) {
        SCOPED_TRACE(name);
        const Picture p = loadPicture(name);
        ASSERT_FALSE(p.rgba.empty());
        int opaque = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                opaque += p.alpha(x, y) == 255;
        EXPECT_EQ(p.alpha(0, 0), 0);
        EXPECT_EQ(p.alpha(p.width - 1, p.height - 1), 0);
        // Text, not an empty canvas and not a filled box.
        EXPECT_GT(opaque, p.width * p.height / 8);
        EXPECT_LT(opaque, p.width * p.height * 3 / 4);
    }
}

// White digits must read on whatever lies under them: the board under the
// best score, the sky under the score.
TEST(GameResources, WhiteScoresStandOutFromWhatIsBehindThem)
{
    // Digits of size 45 stand about 0.73 * 45 high on their base line; four
    // of them with their gaps are about 112 wide.
    const float base = kBestLabelY - 0.71f * kFontSize / 2;
    const float top = base + 0.73f * kFontSize;
    const int halfRow = 56;

    const Picture board = loadPicture("broad.png");
    ASSERT_FALSE(board.rgba.empty());
    const float boardTop = kBoardY + board.height / 2.0f;
    const int firstRow = static_cast<int>(boardTop - top) - 1;
    const int lastRow = static_cast<int>(boardTop - base) + 1;
    ASSERT_GE(firstRow, 0);
    ASSERT_LT(lastRow, board.height);
    const unsigned char* plain = board.at(board.width / 2, (firstRow + lastRow) / 2);
    for (int y = firstRow; y <= lastRow; ++y)
        for (int x = board.width / 2 - halfRow; x <= board.width / 2 + halfRow; ++x) {
            const unsigned char* pixel = board.at(x, y);
            // A plain area: nothing drawn there to clash with the digits.
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(pixel[c], plain[c]) << "board at " << x << "," << y;
        }
    EXPECT_GE(contrastWithWhite(plain), 7.0);

    // The score: from its left edge near x = 8 it grows rightward, five
    // digits with their gaps about 140 wide; from about 16 below its y to 17
    // above. The background is drawn 1.5 times larger, centred.
    const Picture background = loadPicture("bg_day.png");
    ASSERT_FALSE(background.rgba.empty());
    const float pictureTop = kWindowHeight / 2.0f + background.height * kBackgroundScale / 2;
    const float pictureLeft = kWindowWidth / 2.0f - background.width * kBackgroundScale / 2;
    const float scoreBase = kScoreY - 0.71f * kFontSize / 2;
    const float scoreTop = scoreBase + 0.73f * kFontSize;
    const int rowFirst = static_cast<int>((pictureTop - scoreTop) / kBackgroundScale);
    const int rowLast = static_cast<int>((pictureTop - scoreBase) / kBackgroundScale) + 1;
    const int columnLast = static_cast<int>((kScoreX + 140 - pictureLeft) / kBackgroundScale);
    for (int y = rowFirst; y <= rowLast; ++y)
        for (int x = 0; x <= columnLast; ++x)
            ASSERT_GE(contrastWithWhite(background.at(x, y)), 3.0) << "sky at " << x << "," << y;
}

namespace {

uint32_t le32(const std::string& b, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t le16(const std::string& b, size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Length in bytes of the MPEG audio layer III frame whose header starts at
// `at`, and its duration in seconds; 0 when no valid header is there.
size_t mp3FrameLength(const std::string& b, size_t at, double* seconds)
{
    if (at + 4 > b.size())
        return 0;
    const unsigned char h1 = b[at + 1], h2 = b[at + 2];
    if (static_cast<unsigned char>(b[at]) != 0xFF || (h1 & 0xE0) != 0xE0)
        return 0;
    const int version = (h1 >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (h1 >> 1) & 3;   // 1: layer III
    const int bitrateIndex = h2 >> 4;
    const int rateIndex = (h2 >> 2) & 3;
    const int padding = (h2 >> 1) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static const int bitratesV1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int bitratesV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int bitrate = (mpeg1 ? bitratesV1 : bitratesV2)[bitrateIndex] * 1000;
    const int rate = rates[rateIndex] / (mpeg1 ? 1 : (version == 2 ? 2 : 4));
    const int samples = mpeg1 ? 1152 : 576;
    *seconds = static_cast<double>(samples) / rate;
    return static_cast<size_t>(samples / 8 * bitrate / rate + padding);
}

} // namespace

TEST(GameResources, LogoIsAnMp3OfAboutOneSecond)
{
    const std::string bytes = testsupport::readFile(resPath("logo.mp3"));
    ASSERT_FALSE(bytes.empty());
    EXPECT_LT(bytes.size(), kMaxFileBytes);

    size_t at = 0;
    if (bytes.compare(0, 3, "ID3") == 0) {
        ASSERT_GE(bytes.size(), 10u);
        size_t tag = 0;
        for (int i = 6; i < 10; ++i)
            tag = tag << 7 | (static_cast<unsigned char>(bytes[i]) & 0x7F);
        at = 10 + tag;
    }
    // Every byte up to an optional trailing 128-byte tag belongs to a chain
    // of valid frames.
    size_t end = bytes.size();
    if (end >= 128 && bytes.compare(end - 128, 3, "TAG") == 0)
        end -= 128;
    int frames = 0;
    double seconds = 0;
    while (at < end) {
        double frameSeconds = 0;
        const size_t length = mp3FrameLength(bytes, at, &frameSeconds);
        ASSERT_GT(length, 0u) << "no frame header at byte " << at << " after " << frames << " frames";
        at += length;
        seconds += frameSeconds;
        ++frames;
    }
    EXPECT_EQ(at, end);
    EXPECT_GT(frames, 10);
    EXPECT_GT(seconds, 0.7);
    EXPECT_LT(seconds, 1.6);
}

TEST(GameResources, WingIsAShortAudible16BitPcmWave)
{
    const std::string bytes = testsupport::readFile(resPath("Wing.wav"));
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_LT(bytes.size(), kMaxFileBytes);
    ASSERT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    ASSERT_EQ(bytes.compare(8, 4, "WAVE"), 0);
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);

    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataAt = 0, dataSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = le32(bytes, at + 4);
        ASSERT_LE(at + 8 + size, bytes.size()) << "chunk " << id << " runs past the end";
        if (id == "fmt ") {
            ASSERT_GE(size, 16u);
            format = le16(bytes, at + 8);
            channels = le16(bytes, at + 10);
            rate = le32(bytes, at + 12);
            bits = le16(bytes, at + 22);
        } else if (id == "data") {
            dataAt = at + 8;
            dataSize = size;
        }
        at += 8 + size + (size & 1);
    }
    EXPECT_EQ(format, 1);
    EXPECT_EQ(bits, 16);
    ASSERT_GE(channels, 1);
    ASSERT_GT(rate, 0u);
    ASSERT_GT(dataSize, 0u);

    const size_t frames = dataSize / (2 * channels);
    const double seconds = static_cast<double>(frames) / rate;
    EXPECT_GT(seconds, 0.08);
    EXPECT_LT(seconds, 0.3);

    // Loud enough to hear, and faded out at the end rather than cut off.
    int peak = 0, tailPeak = 0;
    const size_t tailStart = frames - rate / 200; // the last 5 ms
    for (size_t i = 0; i < frames * channels; ++i) {
        const int sample = std::abs(static_cast<int16_t>(le16(bytes, dataAt + 2 * i)));
        peak = std::max(peak, sample);
        if (i / channels >= tailStart)
            tailPeak = std::max(tailPeak, sample);
    }
    EXPECT_GT(peak, 32768 / 4);
    EXPECT_LT(tailPeak, peak / 4);
}
