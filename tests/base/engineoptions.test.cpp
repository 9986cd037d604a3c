// The PLENKO_* switches through the engine's one reader: each row's values
// are set for a child process of this program, which starts an engine and
// writes what the switches' users made of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "childrun.h"
#include "engine.h"
#include "plenko/base/director.h"
#include "plenko/base/random.h"
#include "plenko/render/texturecache.h"

using namespace plenko;

namespace {

struct Row {
    std::vector<std::string> environment;
    // What the child writes: the atlas, resource watching and the seed.
    std::string seen;
    // Its standard error: the Warning lines, each once.
    std::string warnings;
};

const char* const kOnOff = " is not 1, 0, on, off, true or false: using ";

TEST(EngineOptionsTest, EachKindOfSwitchTakesItsValuesAndNamesABadOneOnce)
{
    if (std::getenv("PLENKO_OPTIONS_TEST_CHILD")) {
        testsupport::TempDir dir;
        testsupport::startEngine();
        std::printf("atlas %d watch %d seed %llu\n", TextureCache::getInstance()->isAtlasEnabled(),
                    Director::getInstance()->isWatchingResources(), static_cast<unsigned long long>(getRandomSeed()));
        testsupport::endEngine();
        return;
    }
    const std::vector<Row> table = {
        {{"PLENKO_ATLAS=1", "PLENKO_WATCH=1", "PLENKO_SEED=0"}, "atlas 1 watch 1 seed 0", ""},
        {{"PLENKO_ATLAS=on", "PLENKO_WATCH=true", "PLENKO_SEED=007"}, "atlas 1 watch 1 seed 7", ""},
        {{"PLENKO_ATLAS=true", "PLENKO_WATCH=on", "PLENKO_SEED=18446744073709551615"},
         "atlas 1 watch 1 seed 18446744073709551615",
         ""},
        {{"PLENKO_ATLAS=0", "PLENKO_WATCH=off", "PLENKO_SEED=42"}, "atlas 0 watch 0 seed 42", ""},
        {{"PLENKO_ATLAS=off", "PLENKO_WATCH=false", "PLENKO_SEED=1"}, "atlas 0 watch 0 seed 1", ""},
        {{"PLENKO_ATLAS=false", "PLENKO_WATCH=0", "PLENKO_SEED=2"}, "atlas 0 watch 0 seed 2", ""},
        // Bad values keep the default, with one line each.
        {{"PLENKO_ATLAS=yes", "PLENKO_WATCH=ON", "PLENKO_SEED=3"},
         "atlas 0 watch 0 seed 3",
         std::string("PLENKO_ATLAS=\"yes\"") + kOnOff + "off\nPLENKO_WATCH=\"ON\"" + kOnOff + "off\n"},
        {{"PLENKO_ATLAS=", "PLENKO_WATCH=2", "PLENKO_SEED=4"},
         "atlas 0 watch 0 seed 4",
         std::string("PLENKO_ATLAS=\"\"") + kOnOff + "off\nPLENKO_WATCH=\"2\"" + kOnOff + "off\n"},
        {{"PLENKO_FILL_SAVING= 1", "PLENKO_SEED=5"},
         "atlas 0 watch 0 seed 5",
         std::string("PLENKO_FILL_SAVING=\" 1\"") + kOnOff + "on\n"},
        // An empty path is no path: nothing is recorded or replayed.
        {{"PLENKO_RECORD=", "PLENKO_REPLAY=", "PLENKO_FRAME_LOG=", "PLENKO_SEED=6"}, "atlas 0 watch 0 seed 6", ""},
    };
    for (const Row& row : table) {
        std::string values;
        for (const std::string& variable : row.environment)
            values += variable + " ";
        SCOPED_TRACE(values);
        std::vector<std::string> environment = row.environment;
        environment.push_back("PLENKO_OPTIONS_TEST_CHILD=1");
        const testsupport::ChildRun child = testsupport::runThisTestInChild(environment);
        ASSERT_EQ(child.exitCode, 0) << child.out << child.err;
        EXPECT_NE(child.out.find(row.seen + "\n"), std::string::npos) << child.out;
        std::string warnings;
        for (std::size_t at = child.err.find("PLENKO_"); at != std::string::npos; at = child.err.find("PLENKO_", at)) {
            const std::size_t end = child.err.find('\n', at) + 1;
            warnings += child.err.substr(at, end - at);
            at = end;
        }
        EXPECT_EQ(warnings, row.warnings) << child.err;
    }
}

} // namespace
