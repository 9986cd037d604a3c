#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "access/playersavetinyxml_access.h"
#include "engine.h"
#include "plenko/storage/internal/playersavetinyxml.h"

using namespace plenko;

namespace {

// While the main thread stores values as fast as it can, another thread
// keeps reading the file: every read must be one complete write, and the
// values it sees may only grow. The last value stored is the one that stays.
TEST(PlayerSaveThreads, RapidSettersLandInOrderAndNeverShowATornFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("PlenkoPlayerSave.xml");
    const std::string head = "<best>";
    const std::string tail = "</best>\n";
    const int kValues = 3000;

    std::atomic<bool> started{false};
    std::atomic<bool> gone{false};
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::string failure;
    std::thread reader([&] {
        started = true;
        long previous = 0;
        while (!done.load() && failure.empty()) {
            // Once there is a file it is never empty, not even for a moment.
            if (!std::filesystem::exists(path))
                continue;
            std::string text = testsupport::readFile(path);
            bool whole = text.size() > head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
                         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
            std::string digits = whole ? text.substr(head.size(), text.size() - head.size() - tail.size()) : "";
            if (!whole || digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
                failure = "torn file: " + text;
                break;
            }
            long value = std::stol(digits);
            if (value < previous) {
                failure = "went back from " + std::to_string(previous) + " to " + digits;
                break;
            }
            previous = value;
            ++reads;
        }
        gone = true;
    });

    // On a busy machine the reader may not run at all before the writes are
    // done: it is reading before the first value is stored, and it reads the
    // last file at least once before it is stopped.
    while (!started.load())
        std::this_thread::yield();
    PlayerSaveTinyXml save;
    for (int value = 1; value <= kValues; ++value)
        save.setInt("best", value);
    PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
    const int readsBeforeTheEnd = reads.load();
    while (reads.load() == readsBeforeTheEnd && !gone.load())
        std::this_thread::yield();
    done = true;
    reader.join();

    EXPECT_EQ(failure, "");
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(testsupport::readFile(path), "<best>" + std::to_string(kValues) + "</best>\n");
    EXPECT_EQ(save.getInt("best"), kValues);
}

// Flushes that come from more than one thread (one store each, used by that
// thread only) share the one writer: each store's key ends with its own last
// value, though no store ever read the others' keys.
TEST(PlayerSaveThreads, StoresOnSeveralThreadsShareTheWriterSafely)
{
    testsupport::TempDir dir;
    const int kThreads = 4;
    const int kValues = 500;
    std::vector<std::unique_ptr<PlayerSaveTinyXml>> stores;
    for (int t = 0; t < kThreads; ++t)
        stores.push_back(std::make_unique<PlayerSaveTinyXml>());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, save = stores[t].get()] {
            for (int value = 1; value <= kValues; ++value)
                save->setInt("k" + std::to_string(t), value);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    PlenkoTestAccess<PlayerSaveTinyXml>::waitForWrites();
    PlayerSaveTinyXml reread;
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(reread.getInt("k" + std::to_string(t)), kValues) << t;
    // One element each, no more.
    const std::string text = testsupport::readFile(dir.file("PlenkoPlayerSave.xml"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kThreads) << text;
}

} // namespace
