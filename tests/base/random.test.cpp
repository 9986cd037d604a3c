// The engine's random numbers: one sequence per seed on every machine,
// ranges that hold and favour no value, and the seed taken from PLENKO_SEED
// or the clock. Each test is a process of its own, so each starts unseeded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "childrun.h"
#include "logcapture.h"
#include "plenko/base/internal/randomgenerator.h"
#include "plenko/base/random.h"

using namespace plenko;

namespace {

std::vector<std::uint64_t> draws(int count)
{
    std::vector<std::uint64_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(plenko::random());
    return values;
}

} // namespace

TEST(Random, ASeedGivesTheSameNumbersAgainAndTheGeneratorsCoreGivesThemToo)
{
    setRandomSeed(42);
    EXPECT_EQ(getRandomSeed(), 42u);
    const std::vector<std::uint64_t> first = draws(8);
    const int firstInt = randomInt(0, 199);
    setRandomSeed(42);
    EXPECT_EQ(draws(8), first);
    EXPECT_EQ(randomInt(0, 199), firstInt);

    // The header-only core, as a program that does not link the engine uses
    // it, draws the very same numbers.
    RandomGenerator core(42);
    for (std::uint64_t value : first)
        EXPECT_EQ(core.next(), value);
    EXPECT_EQ(core.intBetween(0, 199), firstInt);

    // Pinned: a recording made by one build replays on another only while
    // these stay (xoshiro256** seeded by splitmix64 from 0).
    RandomGenerator zero(0);
    EXPECT_EQ(zero.next(), 0x99ec5f36cb75f2b4ull);

    setRandomSeed(43);
    EXPECT_NE(draws(8), first);
}

TEST(Random, WholeNumbersCoverTheirRangeBothEndsIncludedAndFavourNone)
{
    setRandomSeed(7);
    // A range of three: 30000 draws put about 10000 in each; a remainder's
    // bias or an end left out would show far beyond this bound.
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i) {
        const int value = randomInt(-1, 1);
        ASSERT_GE(value, -1);
        ASSERT_LE(value, 1);
        ++counts[value + 1];
    }
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 400);

    // A range just over half of 2^32 is where taking a remainder would
    // favour the lower half by two to one.
    const int lo = -2147483647 - 1;
    const int hi = 147483647;
    int lowerHalf = 0;
    for (int i = 0; i < 20000; ++i) {
        const int value = randomInt(lo, hi);
        ASSERT_GE(value, lo);
        ASSERT_LE(value, hi);
        lowerHalf += value < lo / 2 + hi / 2;
    }
    EXPECT_NEAR(lowerHalf, 10000, 400);

    EXPECT_EQ(randomInt(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const int value = randomInt(3, -3); // swapped bounds
        EXPECT_GE(value, -3);
        EXPECT_LE(value, 3);
    }
}

TEST(Random, FloatsRunFromTheLowEndUpToJustBelowTheHighEnd)
{
    setRandomSeed(11);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float value = randomFloat(0.0f, 1.0f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        lowest = std::fmin(lowest, value);
        highest = std::fmax(highest, value);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    // Where lo + (hi - lo) * u rounds onto hi: a range one float wide.
    const float lo = 1.0f;
    const float hi = std::nextafter(1.0f, 2.0f);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(randomFloat(lo, hi), lo);
    EXPECT_EQ(randomFloat(2.5f, 2.5f), 2.5f);
}

// PLENKO_SEED is read as the library loads: each value is tried in a child
// process of this program, which writes the seed it got.
TEST(Random, TheSeedComesFromPlenkoSeed)
{
    if (std::getenv("PLENKO_SEED_TEST_CHILD")) {
        std::printf("seed %llu first %llu\n", static_cast<unsigned long long>(getRandomSeed()),
                    static_cast<unsigned long long>(plenko::random()));
        return;
    }
    const testsupport::ChildRun child =
        testsupport::runThisTestInChild({"PLENKO_SEED=18446744073709551615", "PLENKO_SEED_TEST_CHILD=1"});
    ASSERT_EQ(child.exitCode, 0) << child.err;
    RandomGenerator core(UINT64_MAX);
    EXPECT_NE(child.out.find("seed 18446744073709551615 first " + std::to_string(core.next()) + "\n"),
              std::string::npos)
        << child.out;
    EXPECT_EQ(child.err, "");
}

TEST(Random, ABadPlenkoSeedCostsOneWarningAndTheClockSeeds)
{
    if (std::getenv("PLENKO_SEED_TEST_CHILD")) {
        std::printf("seed %llu\n", static_cast<unsigned long long>(getRandomSeed()));
        return;
    }
    for (std::string bad : {"-1", "12abc", "", " 5", "18446744073709551616", "0x10"}) {
        SCOPED_TRACE(bad);
        const testsupport::ChildRun child =
            testsupport::runThisTestInChild({"PLENKO_SEED=" + bad, "PLENKO_SEED_TEST_CHILD=1"});
        ASSERT_EQ(child.exitCode, 0) << child.err;
        const std::size_t at = child.out.find("seed ");
        ASSERT_NE(at, std::string::npos) << child.out;
        const std::string seed = child.out.substr(at + 5, child.out.find('\n', at) - at - 5);
        EXPECT_EQ(child.err, "PLENKO_SEED=\"" + bad +
                                 "\" is not a whole number from 0 to 18446744073709551615: using the clock's seed " +
                                 seed + "\n");
    }
}
