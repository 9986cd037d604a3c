/*
 * Checks the sine table and its file sin.dat, the rectangle tests and the small vector and colour
 * types. The table holds 18000 floats, one for each 0.005 degrees of the first quarter turn; the
 * other quarters mirror or negate it. Each sine test has its own TempDir, where the file is read
 * and written, so a test can plant a table before its first lookup.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine.h"
#include "plenko/base/color3b.h"
#include "plenko/base/color4b.h"
#include "plenko/base/math.h"
#include "plenko/base/vec2.h"

using namespace plenko;

using testsupport::TempDir;

namespace {

// Adds the step i times instead of multiplying, because the rounding errors of the sum are part of
// the expected bits. Entry 6000 stands for 30 degrees.
float entry(int i)
{
    // The table entry as the engine computes it: an accumulated double angle.
    double angle = 0.0;
    for (int k = 0; k < i; ++k)
        angle += 8.726646259971667e-5;
    return static_cast<float>(std::sin(angle));
}

// Polls for about 5 seconds until the file has its full size, so that one still being written is
// not read too early.
bool waitForFile(const std::string& path, std::size_t size)
{
    for (int i = 0; i < 500; ++i) {
        if (testsupport::readFile(path).size() == size)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Lets a test tell 0.0f from -0.0f, which are equal under ==.
std::uint32_t bits(float value)
{
    std::uint32_t result;
    std::memcpy(&result, &value, 4);
    return result;
}

} // namespace

TEST(MathSin, TableValuesAtTheEdgesOfEachQuadrant)
{
    TempDir dir;
    struct Case {
        float degrees;
        float expected;
    };
    // At 0.005 degrees a step, 135 degrees is step 27000 and mirrors to 36000 - 27000 = 9000,
    // while 225 gives 45000 - 36000 = 9000 with the sign turned. 360.003 lies 0.6 of a step past a
    // full turn and gives entry 1; 30.0025 lies half a step past entry 6000 and still gives that
    // one.
    const Case cases[] = {
        {0.0f, 0.0f},           {90.0f, 1.0f},          {270.0f, -1.0f},      {-90.0f, -1.0f},
        {-450.0f, -1.0f},       {360.0f, 0.0f},         {30.0f, entry(6000)}, {30.0025f, entry(6000)},
        {360.003f, entry(1)},   {-0.003f, -entry(1)},   {45.0f, entry(9000)}, {135.0f, entry(9000)},
        {225.0f, -entry(9000)}, {315.0f, -entry(9000)}, {720.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bits(Math::sin(c.degrees)), bits(c.expected)) << "sin(" << c.degrees << ")";

    EXPECT_EQ(bits(Math::sin(180.0f)), bits(-0.0f)) << "entry 0 negated";
    EXPECT_EQ(Math::cos(0.0f), 1.0f);
    EXPECT_EQ(Math::sin(std::nanf("")), 0.0f);
    // Far outside the 32-bit range of the scaled angle the result stays defined.
    EXPECT_TRUE(std::isfinite(Math::sin(1.0e12f)));
}

TEST(MathSin, WritesTheWholeTableToSinDat)
{
    TempDir dir;
    Math::sin(10.0f);
    ASSERT_TRUE(waitForFile(dir.file("sin.dat"), 72000));
    std::string bytes = testsupport::readFile(dir.file("sin.dat"));
    float second;
    std::memcpy(&second, bytes.data() + 4, 4);
    EXPECT_EQ(bits(second), bits(static_cast<float>(std::sin(8.726646259971667e-5))));
    float last;
    // Entry 17999, the last, starts at byte 17999 * 4 = 71996.
    std::memcpy(&last, bytes.data() + 71996, 4);
    EXPECT_EQ(bits(last), bits(entry(17999)));
}

TEST(MathSin, ReadsAnExistingTableFile)
{
    TempDir dir;
    // A table whose entries are all 0.5 proves the file is read, not computed.
    std::string table(72000, '\0');
    const float half = 0.5f;
    for (int i = 0; i < 18000; ++i)
        std::memcpy(&table[i * 4], &half, 4);
    ASSERT_TRUE(testsupport::writeFile(dir.file("sin.dat"), table));
    EXPECT_EQ(Math::sin(10.0f), 0.5f);
    // 200 degrees is in the third quarter, where the entry is negated.
    EXPECT_EQ(Math::sin(200.0f), -0.5f);
}

TEST(MathSin, RecomputesAndRewritesACutShortTableFile)
{
    TempDir dir;
    // 4000 bytes are only 1000 entries, so entry 6000 for 30 degrees cannot come from this file.
    std::string shortTable(4000, '\x3f');
    ASSERT_TRUE(testsupport::writeFile(dir.file("sin.dat"), shortTable));
    EXPECT_EQ(bits(Math::sin(30.0f)), bits(entry(6000)));
    ASSERT_TRUE(waitForFile(dir.file("sin.dat"), 72000));
}

TEST(MathRect, EdgesCountAsInside)
{
    // The rectangle reaches 50 * 0.5 = 25 to the left of x 100 and 20 * 0.5 = 10 below y 100, so
    // (75, 90) is exactly its corner.
    EXPECT_TRUE(Math::isInUI(Vec2(100, 100), Vec2(50, 20), Vec2(0.5f, 0.5f), Vec2(75, 90)));
    EXPECT_FALSE(Math::isInUI(Vec2(100, 100), Vec2(50, 20), Vec2(0.5f, 0.5f), Vec2(74.9f, 90)));
    EXPECT_TRUE(Math::isInUI(Vec2(180, 320), Vec2(100, 50), Vec2(0.5f, 0.5f), Vec2(230, 345)));
    EXPECT_FALSE(Math::isInUI(Vec2(180, 320), Vec2(100, 50), Vec2(0.5f, 0.5f), Vec2(231, 320)));
    // Comparisons with NaN are false, so such a point counts as outside.
    EXPECT_FALSE(Math::isInRect(Vec2(0, 0), Vec2(1, 1), Vec2(std::nanf(""), 0.5f)));

    EXPECT_TRUE(Math::isInRect(Vec2(0, 0), Vec2(10, 10), Vec2(0, 0), Vec2(10, 10)));
    EXPECT_FALSE(Math::isInRect(Vec2(0, 0), Vec2(10, 10), Vec2(-1, 0), Vec2(10, 10)));
    EXPECT_FALSE(Math::isInRect(Vec2(0, 0), Vec2(10, 10), Vec2(0, 0), Vec2(10, 10.5f)));

    Vec2 gl = Math::convertToGL(Vec2(300, 1200));
    EXPECT_FLOAT_EQ(gl.x, -0.5f);
    EXPECT_FLOAT_EQ(gl.y, 1.0f);
}

TEST(Vec2AndColours, ValuesAndOperators)
{
    EXPECT_FALSE(Vec2(1, 2) == 1.0f);
    EXPECT_TRUE(Vec2(3, 3) == 3.0f);
    // Each call changes v in place: (1, 2) becomes (2, 4), then (4, 12), then (3, 11).
    Vec2 v(1, 2);
    v.add(1.0f, 2.0f);
    v.mult(Vec2(2, 3));
    v.sub(1.0f);
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(v.y, 11.0f);
    // The quotient (3, 2) doubles to (6, 4), and subtracting (-1, -1) gives (7, 5).
    Vec2 q = (Vec2(6, 8) / Vec2(2, 4)) * 2.0f - -Vec2(1, 1);
    EXPECT_EQ(q.x, 7.0f);
    EXPECT_EQ(q.y, 5.0f);

    Color3B white;
    EXPECT_EQ(white.r + white.g + white.b, 3 * 255);
    Color4B opaque;
    EXPECT_EQ(opaque.a, 255);
    EXPECT_EQ(opaque.r, 255);
}
