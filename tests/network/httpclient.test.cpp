#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine.h"
#include "localhttpserver.h"
#include "plenko/base/director.h"
#include "plenko/network/httpclient.h"
#include "plenko/network/httprequest.h"
#include "plenko/network/httprespone.h"
#include "plenko/node/scene.h"

using namespace plenko;

// Answers reach the game through the real frame loop. Kept apart from the
// client's ThreadSanitizer tests: the software renderer's own threads,
// which a frame starts, trip that tool.

using testsupport::HttpExchange;
using testsupport::HttpReply;
using testsupport::LocalHttpServer;

TEST(HttpClientFrames, RequestsRunOneAtATimeAndAnswerInOrderOnLaterFrames)
{
    testsupport::startEngine();
    Director::getInstance()->runWithScene(new Scene);
    // The first answer is slow: a client that did not wait for it would
    // have the second one back first.
    LocalHttpServer server([](const HttpExchange& exchange) {
        if (exchange.path == "/first")
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return HttpReply{200, exchange.path, false};
    });

    struct Answer {
        std::string body;
        int frame;
        std::thread::id thread;
    };
    std::vector<Answer> answers;
    int frame = 0;
    for (const char* path : {"/first", "/second"}) {
        HttpRequest* request = HttpRequest::create(server.url(path), GET);
        request->setCallback([&](HttpRequest*, HttpRespone* response) {
            answers.push_back({static_cast<const char*>(response->getData()), frame, std::this_thread::get_id()});
        });
        HttpClient::getInstance()->send(request);
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (answers.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        ++frame;
        testsupport::runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].body, "/first");
    EXPECT_EQ(answers[1].body, "/second");
    EXPECT_GE(answers[0].frame, 1);
    EXPECT_LE(answers[0].frame, answers[1].frame);
    for (const Answer& answer : answers)
        EXPECT_EQ(answer.thread, std::this_thread::get_id());

    std::vector<HttpExchange> received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].path, "/first");
    EXPECT_EQ(received[1].path, "/second");
}
