/*
 * Checks which lines each log level lets through, first with bare log() and log1() calls, then
 * with lines the engine writes by itself. The engine test provokes the same set of messages at
 * each level and searches the two captured streams for a telltale piece of each. The level
 * outlives a test, so whatever changes it here puts it back to Debug.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine.h"
#include "enginetest.h"
#include "localhttpserver.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/base/log.h"
#include "plenko/network/httpclient.h"
#include "plenko/network/httprequest.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "plenko/render/texturecache.h"

using namespace plenko;

namespace {

// Relies on no earlier test having left another level set.
TEST(LogLevel, DefaultWritesEveryLine)
{
    EXPECT_EQ(getLogLevel(), LogLevel::Debug);
    testsupport::LogCapture capture;
    log("said");
    log1("shown");
    EXPECT_EQ(capture.err(), "said\n");
    EXPECT_EQ(capture.out(), "shown\n");
}

// Plain log() and log1() lines are Info: kept up to Info, gone above it.
TEST(LogLevel, PlainLinesAreInfo)
{
    const struct {
        LogLevel level;
        bool written;
    } cases[] = {{LogLevel::Debug, true},
                 {LogLevel::Info, true},
                 {LogLevel::Warning, false},
                 {LogLevel::Error, false},
                 {LogLevel::None, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        setLogLevel(c.level);
        EXPECT_EQ(getLogLevel(), c.level);
        testsupport::LogCapture capture;
        log("err %d", 1);
        log1("out %d", 2);
        EXPECT_EQ(capture.err(), c.written ? "err 1\n" : "");
        EXPECT_EQ(capture.out(), c.written ? "out 2\n" : "");
    }
    setLogLevel(LogLevel::Debug);
}

// Runs the engine with a font in its temporary directory, so that a label has glyphs to draw, and
// resets the level after each test, even one that stopped at a failed assertion.
class LogLevelEngineTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        // The font named by PLENKO_FONT_FILE comes first; an empty result falls back to DejaVu
        // Sans.
        std::string font = testsupport::readFile(testsupport::env("PLENKO_FONT_FILE"));
        if (font.empty())
            font = testsupport::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), font));
        EngineTest::SetUp();
    }

    void TearDown() override
    {
        setLogLevel(LogLevel::Debug);
        testsupport::EngineTest::TearDown();
    }

    // The engine's chatter, a plain line and one loader failure: a label's
    // glyphs, one HTTP answer, the texture-cache report, log() and a picture
    // that is missing.
    void makeEveryKindOfLine(const std::string& missingPicture)
    {
        testsupport::LocalHttpServer server([](const testsupport::HttpExchange&) {
            testsupport::HttpReply reply;
            reply.body = "hi";
            return reply;
        });
        bool answered = false;
        HttpRequest* request = HttpRequest::create(server.url("/hello"), GET);
        request->setCallback([&answered](HttpRequest*, HttpRespone*) { answered = true; });
        HttpClient::getInstance()->send(request);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The callback is expected to run on this thread, from inside processOtherThreadFunc(), so
        // the loop must keep calling it and a plain bool will do. The 30 seconds only bound a run
        // in which no answer comes.
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            Director::getInstance()->processOtherThreadFunc();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A failure here leaves only this helper; the calling test goes on to compare what was
        // captured so far.
        ASSERT_TRUE(answered);

        // The H of this label is character 72, the number the test looks for in the glyph line.
        Text* label = Text::create("Hi");
        label->setPosition(100, 100);
        scene->addChild(label);
        drawFrame();
        TextureCache::getInstance()->printInfo();
        log("a plain line");
        Sprite::create(missingPicture);
    }

    testsupport::TempDir dir;
};

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Which of the engine's lines each level lets through; the first row is the
// level before any setLogLevel() call, which keeps every line.
TEST_F(LogLevelEngineTest, EachLevelWritesItsOwnLinesAndThoseAbove)
{
    // The debug, info and warning columns tell whether lines of that level are expected. None of
    // the lines provoked here is an Error, so the Error row expects the same silence as None.
    const struct {
        const char* name;
        bool set;
        LogLevel level;
        bool debug;
        bool info;
        bool warning;
    } rows[] = {
        {"default", false, LogLevel::Debug, true, true, true}, {"Debug", true, LogLevel::Debug, true, true, true},
        {"Info", true, LogLevel::Info, false, true, true},     {"Warning", true, LogLevel::Warning, false, false, true},
        {"Error", true, LogLevel::Error, false, false, false}, {"None", true, LogLevel::None, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The default row sets nothing, so it must stay first, before another row changes the
        // level.
        if (row.set)
            setLogLevel(row.level);
        // A new name each time: the cache keeps the first one's empty texture.
        const std::string missing = std::string("missing-") + row.name + ".png";
        // A new capture for each row, so that no row sees another's lines.
        testsupport::LogCapture capture;
        makeEveryKindOfLine(missing);
        const std::string out = capture.out();
        const std::string err = capture.err();
        EXPECT_EQ(holds(out, " char 72 "), row.debug) << out;
        EXPECT_EQ(holds(out, "  code:200\n"), row.debug) << out;
        EXPECT_EQ(holds(err, "[TextureCache]:total"), row.debug) << err;
        EXPECT_EQ(holds(err, "a plain line\n"), row.info) << err;
        EXPECT_EQ(holds(err, "[Image]: cannot load " + missing), row.warning) << err;
        if (!row.debug) {
            EXPECT_EQ(out, "") << "every standard-output line here is chatter";
        }
        if (!row.info && row.warning) {
            // The first newline is also the last character, so with the message found above there
            // is exactly one line.
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "the loader failure only: " << err;
        }
        if (!row.warning) {
            EXPECT_EQ(err, "");
        }
    }
}

} // namespace
