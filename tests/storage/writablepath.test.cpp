#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "access/playersavetinyxml_access.h"
#include "engine.h"
#include "logcapture.h"
#include "plenko/base/math.h"
#include "plenko/base/writablepath.h"
#include "plenko/storage/internal/playersavetinyxml.h"
#include "plenko/storage/playersave.h"

using namespace plenko;

namespace fs = std::filesystem;

namespace {

const char* const kSaveFile = "PlenkoPlayerSave.xml";
constexpr std::uintmax_t kTableBytes = 18000 * 4;

int linesWith(const std::string& text, const std::string& part)
{
    std::istringstream in(text);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// Every test leaves the folder as a game that never set one would find it.
class WritablePathTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        testsupport::endEngine();
        WritablePath::setWritablePath("");
    }

    testsupport::TempDir dir;
};

// Sets or clears an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        const char* old = std::getenv(name);
        _had = old != nullptr;
        if (_had)
            _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (_had)
            setenv(_name, _old.c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    bool _had = false;
    std::string _old;
};

} // namespace

TEST_F(WritablePathTest, FolderIsFixedWhenSetAndMadeWithItsParents)
{
    EXPECT_EQ(WritablePath::getWritablePath(), ""); // the working directory, as before

    ASSERT_TRUE(WritablePath::setWritablePath("game data/./saves"));
    const std::string folder = dir.path() + "/game data/saves/";
    EXPECT_EQ(WritablePath::getWritablePath(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    // A later change of directory does not move it.
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(WritablePath::getWritablePath(), folder);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);

    ASSERT_TRUE(WritablePath::setWritablePath(dir.path() + "/other/"));
    EXPECT_EQ(WritablePath::getWritablePath(), dir.path() + "/other/");
    EXPECT_TRUE(WritablePath::setWritablePath(""));
    EXPECT_EQ(WritablePath::getWritablePath(), "");
}

// A game's whole life twice: set the folder, start, save, end; start again
// and read back. Setting another folder while an engine runs moves the next
// engine's store, not the running one's.
TEST_F(WritablePathTest, SaveFileLandsInTheFolderAndANewEngineReadsItBack)
{
    const std::string folder = dir.file("saves");
    ASSERT_TRUE(WritablePath::setWritablePath(folder));
    testsupport::startEngine();
    PlayerSave::getInstance()->setInt("best", 12);
    testsupport::endEngine();
    EXPECT_TRUE(fs::is_regular_file(folder + "/" + kSaveFile));
    EXPECT_FALSE(fs::exists(dir.file(kSaveFile)));

    testsupport::startEngine();
    EXPECT_EQ(PlayerSave::getInstance()->getInt("best"), 12);
    ASSERT_TRUE(WritablePath::setWritablePath(dir.file("later")));
    PlayerSave::getInstance()->setInt("best", 13);
    testsupport::endEngine();
    EXPECT_NE(testsupport::readFile(folder + "/" + kSaveFile).find(">13<"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.file("later") + "/" + kSaveFile));

    testsupport::startEngine();
    EXPECT_EQ(PlayerSave::getInstance()->getInt("best"), 0); // the new folder's store is empty
}

// The table is loaded once per process, so each run is a process of its
// own: the first writes sin.dat into the folder, the second must take its
// values from there (one entry is changed in between to tell).
TEST_F(WritablePathTest, SineTableIsWrittenToTheFolderAndReadFromIt)
{
    const std::string folder = dir.file("data");
    const std::string table = folder + "/sin.dat";
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        WritablePath::setWritablePath(folder);
        Math::sin(30.0f);
        for (int i = 0; i < 400; ++i) {
            std::error_code error;
            if (fs::file_size(table, error) == kTableBytes)
                _exit(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no sin.dat in the folder";
    EXPECT_FALSE(fs::exists(dir.file("sin.dat")));

    std::string bytes = testsupport::readFile(table);
    ASSERT_EQ(bytes.size(), kTableBytes);
    const float marked = 0.25f; // entry 6000 is sin 30 degrees
    std::memcpy(&bytes[6000 * 4], &marked, sizeof marked);
    ASSERT_TRUE(testsupport::writeFile(table, bytes));

    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        WritablePath::setWritablePath(folder);
        _exit(Math::sin(30.0f) == marked ? 0 : 1);
    }
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the table was not read from the folder";
}

TEST_F(WritablePathTest, UserDataPathFollowsXdgDataHomeOrHome)
{
    const ScopedEnv home("HOME", dir.file("home").c_str());
    const std::string fromHome = dir.file("home") + "/.local/share/catchfruit/";
    const struct {
        const char* what;
        bool set;
        std::string xdg;
        std::string expected;
    } cases[] = {
        {"absolute XDG_DATA_HOME", true, dir.file("xdg"), dir.file("xdg") + "/catchfruit/"},
        {"relative XDG_DATA_HOME", true, "relative/xdg", fromHome},
        {"empty XDG_DATA_HOME", true, "", fromHome},
        {"no XDG_DATA_HOME", false, "", fromHome},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv env("XDG_DATA_HOME", c.set ? c.xdg.c_str() : nullptr);
        EXPECT_EQ(WritablePath::getUserDataPath("catchfruit"), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        // Made for the user alone, as the desktop's data folders are.
        EXPECT_EQ(fs::status(c.expected).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    EXPECT_FALSE(fs::exists(dir.file("relative")));
}

TEST_F(WritablePathTest, GameNamesThatCouldLeaveTheFolderAreRefused)
{
    const ScopedEnv xdg("XDG_DATA_HOME", dir.file("xdg").c_str());
    testsupport::LogCapture log;
    const std::string names[] = {"", ".", "..", "a/b", "../up", "/abs", std::string("a\0b", 3)};
    for (const std::string& name : names)
        EXPECT_EQ(WritablePath::getUserDataPath(name), "") << name;
    EXPECT_EQ(linesWith(log.err(), "getUserDataPath"), 7) << log.err();
    EXPECT_FALSE(fs::exists(dir.file("xdg")));
    // Dots inside a name lead nowhere.
    EXPECT_EQ(WritablePath::getUserDataPath("..catch.fruit"), dir.file("xdg") + "/..catch.fruit/");
}

// A folder that cannot be made (a file stands where a parent should be,
// which stops root too): one line when it is set, and the store keeps its
// values in memory for the run, writing nothing anywhere else.
TEST_F(WritablePathTest, FolderThatCannotBeMadeKeepsValuesForTheRun)
{
    ASSERT_TRUE(testsupport::writeFile(dir.file("blocker"), "a file"));
    const std::string folder = dir.file("blocker") + "/saves";
    testsupport::LogCapture log;
    EXPECT_FALSE(WritablePath::setWritablePath(folder));
    EXPECT_EQ(linesWith(log.err(), folder), 1) << log.err();
    EXPECT_EQ(WritablePath::getWritablePath(), folder + "/");

    testsupport::startEngine();
    PlayerSave* save = PlayerSave::getInstance();
    save->setInt("best", 5);
    save->setInt("best", 6);
    PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
    EXPECT_EQ(save->getInt("best"), 6);
    testsupport::endEngine();
    EXPECT_EQ(linesWith(log.err(), "setWritablePath"), 1) << log.err();
    EXPECT_FALSE(fs::exists(dir.file(kSaveFile)));

    // One line per folder: asking for it again, from either side, adds none.
    const ScopedEnv xdg("XDG_DATA_HOME", dir.file("blocker").c_str());
    EXPECT_EQ(WritablePath::getUserDataPath("saves"), folder + "/");
    EXPECT_FALSE(WritablePath::setWritablePath(folder));
    EXPECT_EQ(linesWith(log.err(), folder + "/\""), 1) << log.err();
}
