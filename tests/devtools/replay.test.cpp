// Recording and replaying through the director, with a real window and real
// files: which paths a replay or a recording refuses, the save store a
// recording carries into its replay (the real save file left as it was),
// and the verdict line, written whatever the log level.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

#include "engine.h"
#include "logcapture.h"
#include "plenko/Plenko.h"
#include "testfont.h"

using namespace plenko;

namespace {

// One label showing the save store's "name" as the scene starts.
class NameScene : public Scene {
public:
    bool init() override
    {
        // The store is read once, here, so a later change to it leaves the label alone. The dot
        // keeps the text from being empty when the name is. As the name is drawn, a different
        // store gives a different frame.
        label = Text::create(PlayerSave::getInstance()->getString("name") + ".",
                             testsupport::env("PLENKO_FONT_FILE", testsupport::kSystemFont));
        label->setPosition(100, 100);
        addChild(label);
        return true;
    }

    // Null until init has run; added to the scene as a child, so tests read it before they end the
    // engine.
    Text* label = nullptr;
};

// Moves on by one character after a match, so overlapping ones count too: "aa" is found twice in
// "aaa".
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

class Replay : public ::testing::Test {
protected:
    // Clears both variables, so that a value from the surrounding environment cannot start a
    // recording or replay of its own.
    void SetUp() override
    {
        unsetenv("PLENKO_RECORD");
        unsetenv("PLENKO_REPLAY");
        ASSERT_EQ(setenv("PLENKO_REPLAY_FAST", "1", 1), 0);
    }
    // Runs also after a failed assertion has left a test early, so the engine, PLENKO_REPLAY and
    // the log level do not leak into the next test. The engine may already have been ended by
    // then.
    void TearDown() override
    {
        testsupport::endEngine();
        unsetenv("PLENKO_REPLAY");
        setLogLevel(LogLevel::Debug);
    }

    // Records frames of a NameScene to path; true when it was recorded.
    bool record(const std::string& path, int frames)
    {
        testsupport::startEngine();
        // A refused path returns with the engine still running; the caller or TearDown ends it.
        if (!Director::getInstance()->startRecording(path))
            return false;
        Director::getInstance()->runWithScene(new NameScene);
        testsupport::runFrames(frames);
        testsupport::endEngine();
        return true;
    }

    // Replays path on a NameScene as a game's run() does: its exit status,
    // and the label's text as the replay ended.
    int replay(const std::string& path, std::string* shown = nullptr)
    {
        Application_Win32* application = testsupport::startEngine();
        // -1 marks a replay that never started, apart from the 0 and 1 the tests expect of run().
        if (!Director::getInstance()->startReplay(path))
            return -1;
        auto* scene = new NameScene;
        Director::getInstance()->runWithScene(scene);
        const int status = application->run();
        if (shown)
            *shown = scene->label->getString();
        testsupport::endEngine();
        return status;
    }

    // The tests put PlenkoPlayerSave.xml here for the engine to find. Each test has a fixture
    // object of its own, so no save file is carried from one to the next.
    testsupport::TempDir dir;
};

} // namespace

TEST_F(Replay, PlaysOnTheSaveStoreItsRecordingBeganWithAndLeavesTheRealFileAsItWas)
{
    ASSERT_TRUE(testsupport::writeFile(dir.file("PlenkoPlayerSave.xml"), "<name>Ann</name>\n"));
    ASSERT_TRUE(record(dir.file("a.rec"), 5));
    EXPECT_NE(testsupport::readFile(dir.file("a.rec")).find("\nstore\nkey name Ann\n"), std::string::npos);

    // Changed between recording and replay, so the label tells which store was used: "Ann." for
    // the recorded one, "Bob." for the real one.
    const std::string real = "<name>Bob</name>\n<best>3</best>\n";
    ASSERT_TRUE(testsupport::writeFile(dir.file("PlenkoPlayerSave.xml"), real));
    // A time long past makes any rewrite show in the modification time, even one that puts back
    // the same bytes.
    const struct timeval past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimes(dir.file("PlenkoPlayerSave.xml").c_str(), past), 0);
    testsupport::LogCapture log;
    std::string shown;
    // Written out instead of calling replay(), because the store has to be changed between the
    // start of the scene and run().
    Application_Win32* application = testsupport::startEngine();
    ASSERT_TRUE(Director::getInstance()->startReplay(dir.file("a.rec")));
    auto* scene = new NameScene;
    Director::getInstance()->runWithScene(scene);
    // What the game stores during a replay stays in memory.
    PlayerSave::getInstance()->setInt("best", 9);
    PlayerSave::getInstance()->removeKey("name");
    EXPECT_EQ(application->run(), 0) << log.err();
    EXPECT_EQ(scene->label->getString(), "Ann.");
    EXPECT_EQ(PlayerSave::getInstance()->getInt("best"), 9);
    testsupport::endEngine();
    EXPECT_NE(log.err().find("replay matched 5 frames\n"), std::string::npos) << log.err();
    EXPECT_EQ(testsupport::readFile(dir.file("PlenkoPlayerSave.xml")), real);
    struct stat info;
    ASSERT_EQ(stat(dir.file("PlenkoPlayerSave.xml").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1000000000);
}

TEST_F(Replay, ARecordingWithoutTheSaveStoreSaysSoAndPlaysOnTheRealOne)
{
    ASSERT_TRUE(record(dir.file("a.rec"), 3));
    std::string text = testsupport::readFile(dir.file("a.rec"));
    const std::string::size_type store = text.find("store\n");
    ASSERT_NE(store, std::string::npos);
    // The recording was made with no save file in the folder, so no "key" lines follow "store" and
    // removing its six characters leaves a valid header. The save file is written only afterwards.
    text.erase(store, 6);
    ASSERT_TRUE(testsupport::writeFile(dir.file("old.rec"), text));
    ASSERT_TRUE(testsupport::writeFile(dir.file("PlenkoPlayerSave.xml"), "<name>Bob</name>\n"));
    testsupport::LogCapture log;
    std::string shown;
    // The real store's name is on the label: the frames differ.
    EXPECT_EQ(replay(dir.file("old.rec"), &shown), 1);
    EXPECT_EQ(shown, "Bob.");
    EXPECT_EQ(count(log.err(), "the recording does not hold the save store"), 1u) << log.err();
    EXPECT_NE(log.err().find("differs at frame 0"), std::string::npos) << log.err();
}

TEST_F(Replay, TheVerdictIsWrittenWhateverTheLogLevel)
{
    ASSERT_TRUE(record(dir.file("a.rec"), 4));
    std::string text = testsupport::readFile(dir.file("a.rec"));
    const std::string::size_type hash = text.find("2 hash ");
    ASSERT_NE(hash, std::string::npos);
    // "2 hash " is seven characters long, so this is the first digit of frame 2's hash. Swapping 0
    // and 1 keeps it a hex digit: the file still reads well and only the comparison fails.
    text[hash + 7] = text[hash + 7] == '0' ? '1' : '0';
    ASSERT_TRUE(testsupport::writeFile(dir.file("changed.rec"), text));
    for (LogLevel level : {LogLevel::Warning, LogLevel::None}) {
        SCOPED_TRACE(static_cast<int>(level));
        testsupport::LogCapture log;
        setLogLevel(level);
        EXPECT_EQ(replay(dir.file("a.rec")), 0);
        EXPECT_EQ(replay(dir.file("changed.rec")), 1);
        setLogLevel(LogLevel::Debug);
        // Shows that the level really held ordinary lines back; without this, finding the verdict
        // would prove little.
        EXPECT_EQ(log.err().find("Replaying"), std::string::npos) << log.err();
        EXPECT_NE(log.err().find("replay matched 4 frames\n"), std::string::npos) << log.err();
        EXPECT_NE(log.err().find("differs at frame 2: expected hash"), std::string::npos) << log.err();
    }
}

TEST_F(Replay, AGameThatEndsBeforeTheRecordingDoesFails)
{
    ASSERT_TRUE(record(dir.file("a.rec"), 6));
    testsupport::LogCapture log;
    Application_Win32* application = testsupport::startEngine();
    ASSERT_TRUE(Director::getInstance()->startReplay(dir.file("a.rec")));
    Director::getInstance()->runWithScene(new NameScene);
    // Two of the six recorded frames are played and match, yet the status has to be 1, since the
    // rest were never compared.
    testsupport::runFrames(2);
    Director::getInstance()->end();
    EXPECT_EQ(application->run(), 1);
    testsupport::endEngine();
    EXPECT_EQ(count(log.err(), "ended early: the game ended after 2 matched frames, before the recording's end\n"), 1u)
        << log.err();
    EXPECT_EQ(log.err().find("replay matched"), std::string::npos) << log.err();
}

TEST_F(Replay, APathThatIsNoRegularFileIsRefusedAtOnceWithOneLine)
{
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    // Reading could not settle these: /dev/zero has no end, and opening a FIFO to read normally
    // waits for a writer. They have to be refused by their type.
    for (const std::string& path : {std::string("/dev/zero"), dir.file("fifo"), dir.file("folder")}) {
        SCOPED_TRACE(path);
        testsupport::LogCapture log;
        // Set before the engine starts, as the replay is asked for through the environment here
        // and not by startReplay. No scene is given, and run() still has to return 1.
        ASSERT_EQ(setenv("PLENKO_REPLAY", path.c_str(), 1), 0);
        Application_Win32* application = testsupport::startEngine();
        EXPECT_EQ(application->run(), 1);
        testsupport::endEngine();
        EXPECT_EQ(count(log.err(), "Cannot replay"), 1u) << log.err();
        EXPECT_NE(log.err().find("Cannot replay \"" + path + "\": not a regular file\n"), std::string::npos);
    }
}

TEST_F(Replay, RecordingRefusesAPathThatIsNoRegularFileAndLeavesIt)
{
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    for (const std::string& path : {std::string("/dev/null"), dir.file("fifo"), dir.file("folder")}) {
        SCOPED_TRACE(path);
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        testsupport::LogCapture log;
        EXPECT_FALSE(record(path, 2));
        // record() leaves the engine running when it is refused, so it is ended here before the
        // next path.
        testsupport::endEngine();
        EXPECT_EQ(count(log.err(), "Cannot record"), 1u) << log.err();
        EXPECT_NE(log.err().find("Cannot record to \"" + path + "\": not a regular file\n"), std::string::npos);
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        // st_mode holds the file type as well as the permissions, so a node replaced by a regular
        // file would show.
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}
