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

TEST(LogLevel, DefaultWritesEveryLine)
{
    EXPECT_EQ(getLogLevel(), LogLevel::DEBUG);
    testsupport::LogCapture capture;
    log("said");
    log1("shown");
    EXPECT_EQ(capture.err(), "said\n");
    EXPECT_EQ(capture.out(), "shown\n");
}

// Plain log() and log1() lines are INFO: kept up to INFO, gone above it.
TEST(LogLevel, PlainLinesAreInfo)
{
    const struct {
        LogLevel level;
        bool written;
    } cases[] = {{LogLevel::DEBUG, true},
                 {LogLevel::INFO, true},
                 {LogLevel::WARNING, false},
                 {LogLevel::ERROR, false},
                 {LogLevel::NONE, false}};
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
    setLogLevel(LogLevel::DEBUG);
}

class LogLevelEngineTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        std::string font = testsupport::readFile(testsupport::env("PLENKO_FONT_FILE"));
        if (font.empty())
            font = testsupport::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), font));
        EngineTest::SetUp();
    }

    void TearDown() override
    {
        setLogLevel(LogLevel::DEBUG);
        testsupport::EngineTest::TearDown();
    }

    // The engine's chatter and one loader failure: a label's glyphs, one
    // HTTP answer, the texture-cache report and a picture that is missing.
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
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            Director::getInstance()->processOtherThreadFunc();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(answered);

        Text* label = Text::create("Hi");
        label->setPosition(100, 100);
        scene->addChild(label);
        drawFrame();
        TextureCache::getInstance()->printInfo();
        Sprite::create(missingPicture);
    }

    testsupport::TempDir dir;
};

TEST_F(LogLevelEngineTest, DebugShowsTheChatterAndWarningOnlyTheLoaderFailure)
{
    {
        testsupport::LogCapture capture;
        makeEveryKindOfLine("missing.png");
        EXPECT_NE(capture.out().find(" char 72 "), std::string::npos) << capture.out();
        EXPECT_NE(capture.out().find("  code:200\n"), std::string::npos) << capture.out();
        EXPECT_NE(capture.err().find("[TextureCache]:total"), std::string::npos) << capture.err();
        EXPECT_NE(capture.err().find("[Image]: cannot load missing.png"), std::string::npos) << capture.err();
    }
    setLogLevel(LogLevel::WARNING);
    testsupport::LogCapture capture;
    makeEveryKindOfLine("gone.png"); // a new name: the cache keeps the first one's empty texture
    EXPECT_EQ(capture.out(), "");
    EXPECT_EQ(capture.err().find("[Image]: cannot load gone.png"), 0u) << capture.err();
    EXPECT_EQ(capture.err().find('\n'), capture.err().size() - 1) << "one line only: " << capture.err();
}

} // namespace
