/*
 * Sends requests to a local server and checks what the HTTP client hands back. Answers come
 * through the director's cross-thread queue, so a test first sends, then pumps that queue on its
 * own thread until the callbacks have run. The fixture's callbacks copy what they are given into
 * `deliveries`, which the tests compare by index with what they sent, relying on answers arriving
 * in sending order. The last test bypasses these records and follows reference counts through the
 * same send and pump.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine.h"
#include "localhttpserver.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/network/httpclient.h"
#include "plenko/network/httprequest.h"
#include "plenko/network/httprespone.h"

using namespace plenko;

using testsupport::HttpExchange;
using testsupport::HttpReply;
using testsupport::LocalHttpServer;
using Clock = std::chrono::steady_clock;

namespace {

// What a callback saw, copied out while the objects were alive.
struct Delivery {
    // Both pointers are kept for comparison by address. The client drops its references after the
    // callback, so the request may be gone when a test reads the record, and they must not be
    // dereferenced then.
    HttpRequest* request = nullptr;
    HttpRequest* answered = nullptr;
    HttpStatus status = FAILED;
    int code = -1;
    int size = -1;
    std::string body;
    bool terminated = false;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The worker reaches the director; make it before any request runs.
        Director::getInstance();
        client = HttpClient::getInstance();
    }

    // A request whose callback records what it was given.
    HttpRequest* recordingRequest(const std::string& url, HttpType type)
    {
        HttpRequest* request = HttpRequest::create(url, type);
        // The closure holds the fixture's address, so a test has to pump until its callbacks have
        // run before it ends.
        request->setCallback([this](HttpRequest* req, HttpRespone* response) {
            Delivery d;
            d.request = req;
            d.answered = response->getHttpRequest();
            d.status = response->getHttpStatus();
            d.code = response->getOriginHttpCode();
            d.size = response->getSize();
            const char* data = static_cast<const char*>(response->getData());
            if (data) {
                // The explicit length keeps zero bytes inside the body; the index below is one
                // past the last byte, where the response is expected to hold its terminator.
                d.body.assign(data, static_cast<std::size_t>(response->getSize()));
                d.terminated = data[response->getSize()] == '\0';
            }
            d.thread = std::this_thread::get_id();
            deliveries.push_back(d);
        });
        return request;
    }

    // Runs the main-thread queue, as the frame loop does, until `count`
    // callbacks have run or the deadline passes.
    void deliverUntil(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        auto deadline = Clock::now() + limit;
        while (deliveries.size() < count && Clock::now() < deadline) {
            // Callbacks run inside this call, on the test's thread, so `deliveries` needs no lock.
            // If more than `count` of them run, the equality check below fails.
            Director::getInstance()->processOtherThreadFunc();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(deliveries.size(), count) << "callbacks did not arrive in time";
    }

    HttpClient* client = nullptr;
    std::vector<Delivery> deliveries;
};

// Picks the reply by path alone; an unlisted path such as /missing falls through to the 404. /echo
// returns method and body joined by a colon, so an empty POST comes back as "POST:".
HttpReply routes(const HttpExchange& exchange)
{
    if (exchange.path == "/short")
        return {200, "hello plenko", false};
    if (exchange.path == "/empty")
        return {200, "", false};
    if (exchange.path == "/echo")
        return {200, exchange.method + ":" + exchange.body, false};
    if (exchange.path == "/error")
        return {500, "broken", false};
    return {404, "no such page", false};
}

} // namespace

TEST_F(HttpClientTest, AnswersCarryStatusCodeAndWholeZeroTerminatedBody)
{
    LocalHttpServer server(routes);
    struct Case {
        const char* path;
        HttpType type;
        HttpStatus status;
        int code;
        std::string body;
        const char* method;
    };
    const std::vector<Case> cases = {
        {"/short", GET, SUCCESS, 200, "hello plenko", "GET"},
        {"/empty", GET, SUCCESS, 200, "", "GET"},
        {"/missing", GET, FAILED, 404, "no such page", "GET"},
        {"/error", GET, FAILED, 500, "broken", "GET"},
        // Neither POST nor GET: libcurl's default method.
        {"/short", static_cast<HttpType>(7), SUCCESS, 200, "hello plenko", "GET"},
    };

    testsupport::LogCapture capture;
    std::vector<HttpRequest*> sent;
    for (const Case& c : cases) {
        HttpRequest* request = recordingRequest(server.url(c.path), c.type);
        sent.push_back(request);
        client->send(request);
    }
    deliverUntil(cases.size());
    std::string output = capture.out();

    std::vector<HttpExchange> received = server.received();
    ASSERT_EQ(received.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const Delivery& d = deliveries[i];
        EXPECT_EQ(d.request, sent[i]);
        EXPECT_EQ(d.answered, sent[i]);
        EXPECT_EQ(d.status, cases[i].status);
        EXPECT_EQ(d.code, cases[i].code);
        EXPECT_EQ(d.size, static_cast<int>(cases[i].body.size()));
        EXPECT_EQ(d.body, cases[i].body);
        // Holds for /empty too: a body of zero bytes still needs a non-null buffer with a
        // terminator at index 0.
        EXPECT_TRUE(d.terminated);
        EXPECT_EQ(d.thread, std::this_thread::get_id());
        EXPECT_EQ(received[i].method, cases[i].method);
        // The closing newline stops a code from matching the start of a longer number. Three cases
        // share 200, so this proves that the line is present, not how often.
        EXPECT_NE(output.find("  code:" + std::to_string(cases[i].code) + "\n"), std::string::npos);
    }
}

TEST_F(HttpClientTest, BodyOfManyBlocksArrivesWhole)
{
    // The size is 6,291,579 bytes. i * 131 alone would repeat every 256 bytes; adding i / 7919
    // shifts the pattern, so index 0 holds 0 but index 7936, 31 periods on, holds 1. That makes a
    // lost or swapped block visible.
    std::string big(6 * 1024 * 1024 + 123, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 131 + i / 7919) & 0xff);
    LocalHttpServer server([&big](const HttpExchange&) { return HttpReply{200, big, false}; });

    client->send(recordingRequest(server.url("/big"), GET));
    deliverUntil(1);

    const Delivery& d = deliveries[0];
    EXPECT_EQ(d.status, SUCCESS);
    ASSERT_EQ(d.size, static_cast<int>(big.size()));
    EXPECT_TRUE(d.body == big) << "body differs from what the server sent";
    EXPECT_TRUE(d.terminated);
}

TEST_F(HttpClientTest, PostBodiesReachTheServerAsSent)
{
    LocalHttpServer server(routes);
    std::string large(70000, 'x');
    // Puts a letter at every 97th byte of the x's: index 0 gets 'a', 97 gets 't' (97 % 26 = 19),
    // 194 gets 'm'. Misplaced pieces then differ from what was sent.
    for (std::size_t i = 0; i < large.size(); i += 97)
        large[i] = static_cast<char>('a' + i % 26);
    const std::vector<std::string> bodies = {"name=skimmo&score=42", large, ""};

    for (const std::string& body : bodies) {
        HttpRequest* request = recordingRequest(server.url("/echo"), POST);
        request->setPostData(body);
        client->send(request);
    }
    deliverUntil(bodies.size());

    std::vector<HttpExchange> received = server.received();
    ASSERT_EQ(received.size(), bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].method, "POST");
        EXPECT_EQ(received[i].body, bodies[i]);
        EXPECT_EQ(deliveries[i].body, "POST:" + bodies[i]);
    }
}

TEST_F(HttpClientTest, RefusedConnectionGivesNoResponseWithinConnectTimeout)
{
    EXPECT_EQ(client->getTimeoutForConnect(), 5);
    EXPECT_EQ(client->getTimeoutForRead(), 10);
    client->setTimeoutForConnect(2);
    int port = LocalHttpServer::closedPort();

    auto start = Clock::now();
    client->send(recordingRequest("http://127.0.0.1:" + std::to_string(port) + "/", GET));
    deliverUntil(1);
    auto waited = Clock::now() - start;

    const Delivery& d = deliveries[0];
    EXPECT_EQ(d.status, NO_RESPONSE);
    EXPECT_EQ(d.code, 0);
    EXPECT_EQ(d.size, 0);
    EXPECT_EQ(d.body, "");
    EXPECT_TRUE(d.terminated);
    EXPECT_LT(waited, std::chrono::seconds(2) + std::chrono::milliseconds(1500));
}

TEST_F(HttpClientTest, StalledServerGivesNoResponseAfterReadTimeout)
{
    LocalHttpServer server([](const HttpExchange&) { return HttpReply{200, "", true}; });
    client->setTimeoutForRead(1);

    auto start = Clock::now();
    client->send(recordingRequest(server.url("/stall"), GET));
    deliverUntil(1);
    auto waited = Clock::now() - start;

    EXPECT_EQ(deliveries[0].status, NO_RESPONSE);
    EXPECT_EQ(deliveries[0].code, 0);
    EXPECT_EQ(deliveries[0].size, 0);
    // 100 ms of slack under the 1-second time-out shows that the client did wait; the 5-second
    // ceiling is half the initial 10 seconds, so the shorter setting must have been used.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, ClientReleasesRequestTwiceAndResponseOnceAfterCallback)
{
    LocalHttpServer server(routes);

    // Not retained: the request is destroyed right after its callback, and
    // with it the callback's captures.
    auto token = std::make_shared<int>(0);
    // Once `token` is reset, the closure owns the last reference, so this expires when the request
    // lets go of its callback.
    std::weak_ptr<int> watch = token;
    HttpRequest* dropped = HttpRequest::create(server.url("/short"), GET);
    bool called = false;
    dropped->setCallback([token, &called](HttpRequest*, HttpRespone*) { called = true; });
    token.reset();

    // Retained in the callback: both outlive the delivery with one reference each.
    HttpRequest* kept = HttpRequest::create(server.url("/short"), GET);
    HttpRespone* keptResponse = nullptr;
    kept->setCallback([&keptResponse](HttpRequest* request, HttpRespone* response) {
        request->retain();
        response->retain();
        keptResponse = response;
    });

    // No callback at all: nothing to call, still released twice.
    HttpRequest* silent = HttpRequest::create(server.url("/short"), GET);
    // The extra reference keeps the count readable after the client is done: 1 from create, 2
    // here, 3 after send, back to 1 after two releases.
    silent->retain();

    client->send(dropped);
    client->send(kept);
    client->send(silent);
    EXPECT_EQ(kept->getReferenceCount(), 2); // the caller's and the client's
    auto deadline = Clock::now() + std::chrono::seconds(30);
    while (server.received().size() < 3 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // `silent` has no callback, so its falling count is the sign that it was handled;
    // `keptResponse` signals the second request. `dropped` was sent first and is expected to be
    // finished by then.
    while ((silent->getReferenceCount() > 1 || !keptResponse) && Clock::now() < deadline) {
        Director::getInstance()->processOtherThreadFunc();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    EXPECT_TRUE(called);
    EXPECT_TRUE(watch.expired()) << "unretained request still alive after its callback";
    // 1 from create, 2 after send, 3 after the callback's retain, then two releases by the client
    // leave one.
    EXPECT_EQ(kept->getReferenceCount(), 1);
    ASSERT_NE(keptResponse, nullptr);
    EXPECT_EQ(keptResponse->getReferenceCount(), 1);
    EXPECT_EQ(keptResponse->getHttpRequest(), kept);
    EXPECT_EQ(silent->getReferenceCount(), 1);
    EXPECT_NE(kept->getCURLhandle(), nullptr);
    kept->release();
    keptResponse->release();
    silent->release();
}
