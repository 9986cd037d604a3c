/*
 * Sends HTTP requests to a server inside the test process and pumps engine frames until their
 * callbacks have run, then compares what came back with what was served. Both tests follow the
 * same path: start the engine with an empty scene, set up a server whose handler picks its reply
 * by path, queue all requests, then run frames until every answer is in or a deadline passes. The
 * callbacks copy results into a local vector, and the checks start once the loop ends. Answers are
 * matched to requests by position, so the checks rely on the client answering in sending order.
 */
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
        // With about 5 ms of sleep per frame, the 300 ms delay lets many frames pass while the
        // first answer is still pending.
        if (exchange.path == "/first")
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Echoing the path as the body lets an answer name the request it belongs to.
        return HttpReply{200, exchange.path, false};
    });

    struct Answer {
        std::string body;
        int frame;
        std::thread::id thread;
    };
    std::vector<Answer> answers;
    // Stays 0 until the loop below runs its first frame, so an answer delivered from inside send()
    // would be recorded as frame 0.
    int frame = 0;
    for (const char* path : {"/first", "/second"}) {
        HttpRequest* request = HttpRequest::create(server.url(path), GET);
        // Captured by reference, so frame is read when the answer arrives, not when the request is
        // sent.
        request->setCallback([&](HttpRequest*, HttpRespone* response) {
            answers.push_back({static_cast<const char*>(response->getData()), frame, std::this_thread::get_id()});
        });
        HttpClient::getInstance()->send(request);
    }

    // The deadline turns a lost answer into a failed count below instead of an endless loop.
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
    // Equal frames are allowed: both answers may be handed over in one frame, as long as their
    // order holds.
    EXPECT_LE(answers[0].frame, answers[1].frame);
    for (const Answer& answer : answers)
        EXPECT_EQ(answer.thread, std::this_thread::get_id());

    // The server's own log shows that the requests also arrived in sending order.
    std::vector<HttpExchange> received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].path, "/first");
    EXPECT_EQ(received[1].path, "/second");
}

// Answers that start well and then break: each must reach the game as a
// failure that keeps the code and the bytes that did arrive, never as a
// success. A status line that never comes stays NO_RESPONSE.
TEST(HttpClientFrames, BrokenTransfersAreFailuresThatKeepCodeAndBytes)
{
    testsupport::startEngine();
    Director::getInstance()->runWithScene(new Scene);
    // The trickling server sends a byte every 50 ms: the shortest read
    // time-out ends it after about 20 bytes.
    HttpClient::getInstance()->setTimeoutForRead(1);

    // minSize and maxSize are equal where the byte count is fixed; only the trickled reply has a
    // range, as its count depends on timing.
    struct Case {
        const char* path;
        HttpStatus status;
        int code;
        int minSize;
        int maxSize;
    };
    // The order matters: answers are compared by index, and the body checks at the end use fixed
    // positions.
    const std::vector<Case> cases = {
        {"/clean", SUCCESS, 200, 5, 5},
        {"/not-found", FAILED, 404, 4, 4},
        {"/cut-short", FAILED, 200, 100, 100},
        {"/bad-chunk", FAILED, 200, 5, 5},
        {"/huge-chunk", FAILED, 200, 0, 0},
        {"/trickle", FAILED, 200, 1, 100},
        {"/no-status-line", NO_RESPONSE, 0, 0, 0},
    };
    // Has no blank line at its end, so a raw reply can add its own length or encoding header
    // before closing the head.
    const std::string head200 = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    const std::string chunked = head200 + "Transfer-Encoding: chunked\r\n\r\n";
    // /cut-short promises 1000 bytes and sends 100. /bad-chunk sends one good 5-byte chunk, then
    // "zz", which is no hexadecimal size, so "hello" is kept. /huge-chunk gives a size too large
    // for 64 bits, so no body byte counts.
    LocalHttpServer server([&](const HttpExchange& exchange) {
        HttpReply reply;
        if (exchange.path == "/clean")
            reply.body = "hello";
        else if (exchange.path == "/not-found")
            reply = {404, "nope", false};
        else if (exchange.path == "/cut-short")
            reply.raw = head200 + "Content-Length: 1000\r\n\r\n" + std::string(100, 'a');
        else if (exchange.path == "/bad-chunk")
            reply.raw = chunked + "5\r\nhello\r\nzz\r\nworld\r\n0\r\n\r\n";
        else if (exchange.path == "/huge-chunk")
            reply.raw = chunked + "FFFFFFFFFFFFFFFFFF\r\nhello\r\n0\r\n\r\n";
        else if (exchange.path == "/trickle") {
            // At 50 ms a byte the promised million would take almost 14 hours, so the read
            // time-out has to end this transfer.
            reply.raw = head200 + "Content-Length: 1000000\r\n\r\n";
            reply.trickleMillis = 50;
        } else
            reply.raw = "this is not HTTP\r\n\r\n";
        return reply;
    });

    struct Answer {
        HttpStatus status;
        int code;
        int size;
        std::string body;
        std::string error;
    };
    std::vector<Answer> answers;
    for (const Case& c : cases) {
        HttpRequest* request = HttpRequest::create(server.url(c.path), GET);
        request->setCallback([&answers](HttpRequest*, HttpRespone* response) {
            const char* data = static_cast<const char*>(response->getData());
            answers.push_back({response->getHttpStatus(), response->getOriginHttpCode(), response->getSize(),
                               std::string(data, static_cast<std::size_t>(response->getSize())),
                               response->getErrorMessage()});
        });
        HttpClient::getInstance()->send(request);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (answers.size() < cases.size() && std::chrono::steady_clock::now() < deadline) {
        testsupport::runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Must stop the test here, since the loop below indexes answers by the cases' count.
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const Answer& answer = answers[i];
        EXPECT_EQ(answer.status, cases[i].status) << answer.error;
        EXPECT_EQ(answer.code, cases[i].code);
        EXPECT_GE(answer.size, cases[i].minSize);
        EXPECT_LE(answer.size, cases[i].maxSize);
        if (cases[i].status == SUCCESS)
            EXPECT_EQ(answer.error, "");
        else
            EXPECT_NE(answer.error, "");
    }
    EXPECT_EQ(answers[0].body, "hello");
    EXPECT_EQ(answers[1].body, "nope");
    EXPECT_EQ(answers[1].error, "the server answered with code 404");
    EXPECT_EQ(answers[2].body, std::string(100, 'a'));
    EXPECT_EQ(answers[3].body, "hello");
    // The number of trickled bytes varies, so the expected text is built from the size reported.
    EXPECT_EQ(answers[5].body, std::string(static_cast<std::size_t>(answers[5].size), 'x'));
}
