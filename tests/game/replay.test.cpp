// Skimmo's recorded rounds, replayed as a bug report would be: the game's
// own scenes started as its main() starts them, the recording given to the
// engine, the frames run unpaced. Each round ends as it did when it was
// played: with the same score on the play scene and the same best score in
// the save file. (The recordings were made by playing the real game under
// Xvfb with XTest input: tests/game/recordings/README.md.)
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine.h"
#include "gameconstants.h"
#include "gamescene.h"
#include "logcapture.h"
#include "mainscene.h"
#include "plenko/Plenko.h"

using namespace plenko;

namespace {

const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string recording(const std::string& name)
{
    return std::string(PLENKO_GAME_RECORDINGS) + "/" + name;
}

// The play scene's one label of its own: the score (the best score's sits in
// a layer).
std::string scoreShownBy(Scene* scene)
{
    for (int i = 0; scene && i < scene->getChildCount(); ++i)
        if (auto* label = dynamic_cast<Text*>(scene->getChildAt(i)))
            return label->getString();
    return "(no play scene)";
}

struct Outcome {
    int status = -1;
    bool playScene = false;
    std::string score;
    std::string log;
};

// As game/main.cpp runs the game, with the recording replayed, in a working
// folder of the run folder's art and font.
Outcome replay(const std::string& file)
{
    Outcome outcome;
    testsupport::LogCapture log;
    {
        Application_Win32 application("skimmo", skimmo::kWindowWidth, skimmo::kWindowHeight);
        if (!Director::getInstance()->startReplay(file))
            return outcome;
        Director::getInstance()->runWithScene(new MainScene);
        outcome.status = application.run();
        Scene* scene = Director::getInstance()->getRunningScene();
        outcome.playScene = dynamic_cast<GameScene*>(scene) != nullptr;
        outcome.score = scoreShownBy(scene);
        // The save store finishes its writes as the engine ends.
        Director::getInstance()->release();
    }
    outcome.log = log.err();
    return outcome;
}

class SkimmoReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string run = testsupport::env("PLENKO_RUN_DIR");
        ASSERT_FALSE(run.empty()) << "PLENKO_RUN_DIR names the game's run folder";
        ASSERT_EQ(symlink((run + "/res").c_str(), dir.file("res").c_str()), 0);
        ASSERT_EQ(symlink(testsupport::env("PLENKO_FONT_FILE", kSystemFont).c_str(), dir.file("3.ttf").c_str()), 0);
        ASSERT_EQ(setenv("PLENKO_REPLAY_FAST", "1", 1), 0);
    }

    testsupport::TempDir dir;
};

} // namespace

TEST_F(SkimmoReplay, ARoundThatScoresOnePipeThenHitsOneEndsWithScoreAndBestOne)
{
    const Outcome outcome = replay(recording("scores-one-then-hits-a-pipe.rec"));
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_NE(outcome.log.find("replay matched 241 frames\n"), std::string::npos) << outcome.log;
    EXPECT_TRUE(outcome.playScene);
    EXPECT_EQ(outcome.score, "1");
    EXPECT_EQ(testsupport::readFile(dir.file("PlenkoPlayerSave.xml")), "<best>1</best>\n");
}

TEST_F(SkimmoReplay, ARoundThatHitsTheFirstPipeEndsWithScoreAndBestZero)
{
    const Outcome outcome = replay(recording("hits-the-first-pipe.rec"));
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_NE(outcome.log.find("replay matched 222 frames\n"), std::string::npos) << outcome.log;
    EXPECT_TRUE(outcome.playScene);
    EXPECT_EQ(outcome.score, "0");
    EXPECT_EQ(testsupport::readFile(dir.file("PlenkoPlayerSave.xml")), "<best>0</best>\n");
}

TEST_F(SkimmoReplay, AnEventMovedByAFrameIsCaughtAtTheFrameItLeft)
{
    // The first flap's release (frame 6) a frame late: the background button
    // still shows its pressed picture at the end of frame 6.
    std::string text = testsupport::readFile(recording("scores-one-then-hits-a-pipe.rec"));
    const std::string::size_type at = text.find("\n6 release left");
    ASSERT_NE(at, std::string::npos);
    text[at + 1] = '7';
    ASSERT_TRUE(testsupport::writeFile(dir.file("moved.rec"), text));
    const Outcome outcome = replay(dir.file("moved.rec"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.log.find("differs at frame 6: expected hash "), std::string::npos) << outcome.log;
    EXPECT_NE(outcome.log.find("first node that differs: node 2, Sprite at /0/0"), std::string::npos) << outcome.log;
    EXPECT_EQ(outcome.log.find("replay matched"), std::string::npos);
}

TEST_F(SkimmoReplay, AGameThatEndsBeforeItsRecordingFailsWithOneLine)
{
    // Escape at frame 5: the game ends itself with 216 frames still to come.
    std::string text = testsupport::readFile(recording("hits-the-first-pipe.rec"));
    const std::string::size_type at = text.find("\n5 ");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 1, "5 keydown 3 -\n5 keyup 3 -\n");
    ASSERT_TRUE(testsupport::writeFile(dir.file("escape.rec"), text));
    const Outcome outcome = replay(dir.file("escape.rec"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.log.find("ended early: the game ended after 6 matched frames, before the recording's end\n"),
              std::string::npos)
        << outcome.log;
    EXPECT_EQ(outcome.log.find("replay matched"), std::string::npos) << outcome.log;
}
