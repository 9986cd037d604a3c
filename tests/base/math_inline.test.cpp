// The inline sine must give exactly what the out-of-line lookup gives, for
// every angle: a wrong sign of zero or an off-by-one step would only show as
// a sprite a hair out of place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "access/math_access.h"
#include "engine.h"
#include "plenko/base/math.h"

using namespace plenko;

using testsupport::TempDir;

namespace {

std::uint32_t bits(float value)
{
    std::uint32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

float fromBits(std::uint32_t value)
{
    float result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

// Counts disagreements and keeps the first few angles for the message.
struct Agreement {
    long checked = 0;
    long differing = 0;
    std::string examples;

    void check(float degrees)
    {
        ++checked;
        const float inlined = Math::sin(degrees);
        const float lookedUp = PlenkoTestAccess<Math>::sinLookup(degrees);
        if (bits(inlined) == bits(lookedUp))
            return;
        if (++differing <= 5) {
            char line[160];
            std::snprintf(line, sizeof line, "sin(%.9g): inline %.9g, lookup %.9g\n", degrees, inlined, lookedUp);
            examples += line;
        }
    }
};

// Angles where the two ways of reaching an entry are most likely to part:
// each half step in and around three turns either way (truncated against
// rounded, the quarter and half turns, the ends of the table), with the
// floats just beside each, and the edges of the 32-bit range.
void checkEdges(Agreement& agreement)
{
    for (int halfSteps = -450000; halfSteps <= 450000; ++halfSteps) {
        const float degrees = static_cast<float>(halfSteps) / 400.0f;
        agreement.check(degrees);
        agreement.check(std::nextafter(degrees, -1.0e9f));
        agreement.check(std::nextafter(degrees, 1.0e9f));
    }
    const float limit = 2147483648.0f / 400.0f;
    for (float edge : {limit, -limit, 0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min()}) {
        float below = edge;
        float above = edge;
        for (int i = 0; i < 64; ++i) {
            agreement.check(below);
            agreement.check(above);
            below = std::nextafter(below, -std::numeric_limits<float>::infinity());
            above = std::nextafter(above, std::numeric_limits<float>::infinity());
        }
    }
}

// A spread over every float: signs, exponents and mantissas alike.
void checkAllFloats(Agreement& agreement)
{
    for (std::uint64_t pattern = 0; pattern <= 0xffffffffu; pattern += 997)
        agreement.check(fromBits(static_cast<std::uint32_t>(pattern)));
}

} // namespace

TEST(MathSinInline, AgreesWithTheLookupForEveryKindOfAngle)
{
    TempDir dir;
    ASSERT_EQ(Math::sin(90.0f), 1.0f); // loads the table

    Agreement agreement;
    checkEdges(agreement);
    checkAllFloats(agreement);
    EXPECT_GT(agreement.checked, 7000000);
    EXPECT_EQ(agreement.differing, 0) << agreement.examples;
    EXPECT_EQ(bits(Math::cos(90.0f)), bits(PlenkoTestAccess<Math>::sinLookup(180.0f)));
}

TEST(MathSinInline, AgreesWithTheLookupWhateverTheTableHolds)
{
    // A table file is taken as it is: with a non-zero entry 0 the sign of the
    // entries at whole half turns shows, which a table of true sines hides.
    TempDir dir;
    std::string table(72000, '\0');
    for (int i = 0; i < 18000; ++i) {
        const float value = 0.25f + static_cast<float>(i) * 1.0e-5f;
        std::memcpy(&table[static_cast<std::size_t>(i) * 4], &value, 4);
    }
    ASSERT_TRUE(testsupport::writeFile(dir.file("sin.dat"), table));
    ASSERT_EQ(Math::sin(0.0f), 0.25f);

    Agreement agreement;
    checkEdges(agreement);
    EXPECT_EQ(agreement.differing, 0) << agreement.examples;
    EXPECT_EQ(Math::sin(-180.0f), -0.25f);
    EXPECT_EQ(Math::sin(-360.0f), 0.25f);
}

TEST(MathSinInline, FirstCallLoadsAndAFileOfZerosIsLoadedAgain)
{
    TempDir dir;
    // Entry 1 of 0 means "not loaded": every call reads the file again, and
    // once the file holds a real table the next call sees it.
    ASSERT_TRUE(testsupport::writeFile(dir.file("sin.dat"), std::string(72000, '\0')));
    EXPECT_EQ(bits(Math::sin(10.0f)), bits(0.0f));
    EXPECT_EQ(bits(Math::sin(10.0f)), bits(0.0f));

    std::string table(72000, '\0');
    const float half = 0.5f;
    for (int i = 0; i < 18000; ++i)
        std::memcpy(&table[static_cast<std::size_t>(i) * 4], &half, 4);
    ASSERT_TRUE(testsupport::writeFile(dir.file("sin.dat"), table));
    EXPECT_EQ(Math::sin(10.0f), 0.5f);
    EXPECT_EQ(Math::sin(-10.0f), -0.5f);
}
