#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine.h"
#include "liveobjects.h"
#include "localhttpserver.h"
#include "plenko/base/application_win32.h"
#include "plenko/base/director.h"
#include "plenko/network/httpclient.h"
#include "plenko/network/httprequest.h"

using namespace plenko;

using testsupport::HttpExchange;
using testsupport::HttpReply;
using testsupport::LocalHttpServer;
using Clock = std::chrono::steady_clock;

namespace {

// Sends a GET whose callback counts into `called`.
void sendCounting(const std::string& url, int* called)
{
    HttpRequest* request = HttpRequest::create(url, GET);
    request->setCallback([called](HttpRequest*, HttpRespone*) { ++*called; });
    HttpClient::getInstance()->send(request);
}

// Waits until the server has received `count` requests (so the first one is
// in flight on the worker).
void waitForRequests(const LocalHttpServer& server, std::size_t count)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (server.received().size() < count && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.received().size(), count);
}

} // namespace

// The end breaks off a transfer that a silent server would hold for its
// whole time-out, calls nobody back, and releases every request it held:
// the one in flight and those still waiting behind it.
TEST(HttpClientEnd, TheEndBreaksOffTheRequestInFlightAndCallsNobodyBack)
{
    const int aliveBefore = testsupport::liveObjects();
    LocalHttpServer server([](const HttpExchange&) { return HttpReply(200, "", true); });
    testsupport::startEngine();
    HttpClient::getInstance()->setTimeoutForRead(60);
    int called = 0;
    for (int i = 0; i < 3; ++i)
        sendCounting(server.url("/silent"), &called);
    waitForRequests(server, 1);
    testsupport::runFrame();

    const auto start = Clock::now();
    testsupport::endEngine();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // Far below the 60-second time-out: the end did not wait it out.
    EXPECT_LT(seconds, 10.0);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(testsupport::liveObjects(), aliveBefore);
}

// An answer that arrives just after the end (the worker was busy with it)
// is dropped: no callback, no frame-loop work, nothing left alive, and the
// process goes on working (a worker that outlived the engine would reach
// the freed director here).
TEST(HttpClientEnd, AnAnswerArrivingJustAfterTheEndIsDropped)
{
    const int aliveBefore = testsupport::liveObjects();
    LocalHttpServer server([](const HttpExchange&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return HttpReply(200, "late");
    });
    testsupport::startEngine();
    int called = 0;
    sendCounting(server.url("/late"), &called);
    waitForRequests(server, 1);
    testsupport::endEngine();

    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    testsupport::startEngine();
    testsupport::runFrames(3);
    EXPECT_EQ(called, 0);
    testsupport::endEngine();
    EXPECT_EQ(testsupport::liveObjects(), aliveBefore);
}

// Answers that reached the frame-loop queue before the end but whose frame
// never came are released uncalled too.
TEST(HttpClientEnd, AnswersWaitingForTheirFrameAreReleasedUncalled)
{
    const int aliveBefore = testsupport::liveObjects();
    LocalHttpServer server([](const HttpExchange&) { return HttpReply(200, "quick"); });
    testsupport::startEngine();
    int called = 0;
    sendCounting(server.url("/a"), &called);
    sendCounting(server.url("/b"), &called);
    waitForRequests(server, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // both answered, no frame run
    testsupport::endEngine();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(testsupport::liveObjects(), aliveBefore);
}
