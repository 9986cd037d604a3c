#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/base/log.h"
#include "plenko/base/ref.h"

using namespace plenko;

// Threads that log at the same time never mix characters within a line.
TEST(LogThreads, LinesFromManyThreadsStayWhole)
{
    testsupport::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            const std::string body(200, static_cast<char>('a' + t));
            for (int i = 0; i < 200; ++i)
                log("%d:%s", t, body.c_str());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::istringstream lines(capture.err());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.size(), 202u) << line;
        const char letter = static_cast<char>('a' + (line[0] - '0'));
        EXPECT_EQ(line.find_first_not_of(letter, 2), std::string::npos) << line;
        ++count;
    }
    EXPECT_EQ(count, 800);
}

// Objects constructed and destroyed on several threads at once, the
// frame-loop thread among them, keep the live-object list consistent.
TEST(RefThreads, LiveObjectListSurvivesConcurrentConstruction)
{
    Ref* survivor = new Ref;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                Ref* object = new Ref;
                object->release();
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        Ref* object = new Ref;
        object->release();
    }
    for (std::thread& thread : threads)
        thread.join();

    testsupport::LogCapture capture;
    Ref::printTrack();
    std::string report = capture.err();
    EXPECT_NE(report.find("[Memeory Track]: 1 objects are alive"), std::string::npos) << report;
    survivor->release();
}

namespace {

class Reply : public Ref {};

// Objects made on another thread take their place in the report among the
// frame-loop thread's by when they were made, and leave it when the
// frame-loop thread ends them, as an HTTP response does.
TEST(RefThreads, ObjectsMadeElsewhereAreReportedInTheOrderOfMaking)
{
    Ref* first = new Ref;
    Ref* second = nullptr;
    Ref* doomed = nullptr;
    std::thread([&] {
        second = new Reply;
        doomed = new Reply;
    }).join();
    Ref* third = new Ref;
    Ref* fourth = nullptr;
    std::thread([&] { fourth = new Reply; }).join();
    doomed->release();

    testsupport::LogCapture capture;
    Ref::printTrack();
    std::vector<const Ref*> listed;
    std::istringstream lines(capture.err());
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("address 0x");
        if (at != std::string::npos)
            listed.push_back(reinterpret_cast<const Ref*>(std::stoull(line.substr(at + 10), nullptr, 16)));
    }
    EXPECT_EQ(listed, (std::vector<const Ref*>{first, second, third, fourth})) << capture.err();
    EXPECT_NE(capture.err().find("Reply"), std::string::npos) << capture.err();
    EXPECT_NE(capture.err().find("[Memeory Track]: 4 objects are alive"), std::string::npos) << capture.err();
    for (Ref* object : {first, second, third, fourth})
        object->release();
}

} // namespace

// Functions queued from other threads run on the draining thread, in the
// order each thread queued them, and the queue is empty afterwards.
TEST(DirectorThreads, MainThreadQueueRunsEverythingQueuedFromOtherThreads)
{
    Director* director = Director::getInstance();
    std::vector<std::vector<int>> seen(3);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> wrongThread(0);
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < 300; ++i) {
                director->addFuncToMainThread([&, p, i] {
                    if (std::this_thread::get_id() != mainThread)
                        ++wrongThread;
                    seen[p].push_back(i);
                });
            }
        });
    }
    while (seen[0].size() + seen[1].size() + seen[2].size() < 900)
        director->processOtherThreadFunc();
    for (std::thread& producer : producers)
        producer.join();
    director->processOtherThreadFunc();

    EXPECT_EQ(wrongThread.load(), 0);
    for (const std::vector<int>& values : seen) {
        ASSERT_EQ(values.size(), 300u);
        for (int i = 0; i < 300; ++i)
            EXPECT_EQ(values[i], i);
    }
}

// The queue's lock is not held while queued functions run: a function that
// queues another (an answer that asks for more work) neither hangs nor runs
// the new one in the same drain, and another thread can queue meanwhile.
TEST(DirectorThreads, QueuedFunctionsMayQueueMoreForTheNextDrain)
{
    Director* director = Director::getInstance();
    std::vector<std::string> ran;
    std::atomic<bool> producerQueued(false);
    director->addFuncToMainThread([&] {
        ran.push_back("first");
        director->addFuncToMainThread([&] { ran.push_back("queued by first"); });
        // Another thread queues while this drain is still running.
        std::thread producer([&] {
            director->addFuncToMainThread([&] { ran.push_back("from a thread"); });
            producerQueued = true;
        });
        producer.join();
    });

    director->processOtherThreadFunc();
    EXPECT_TRUE(producerQueued.load());
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    director->processOtherThreadFunc();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued by first", "from a thread"}));
    director->processOtherThreadFunc();
    EXPECT_EQ(ran.size(), 3u);
}
