/*
 * Drives a Scheduler by hand, one pass at a time, and checks when its timed records fire, when
 * they are dropped and how its per-frame entries are run. Time advances by a fixed step of a
 * sixtieth of a second per pass, so the expected results are exact pass numbers and no test waits
 * on a clock. Callbacks and Ticker objects write to plain vectors, whose contents give both the
 * order and the number of calls. The later tests change the lists from inside a running pass,
 * where a skipped or stale entry would show up in those vectors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plenko/base/ref.h"
#include "plenko/base/scheduler.h"

using namespace plenko;

// Gives the tests one way in to update(), isExist() and clear(); a call to pass() is exactly one
// scheduler pass.
template <>
struct plenko::PlenkoTestAccess<Scheduler> {
    static void pass(Scheduler& scheduler, float argument = 0.0f) { scheduler.update(argument); }
    static bool isExist(Scheduler& scheduler, int id) { return scheduler.isExist(id); }
    static void clear(Scheduler& scheduler) { scheduler.clear(); }
};
using Access = PlenkoTestAccess<Scheduler>;

namespace {

// Counts its per-frame updates; may take an entry (itself or another) off
// the list on a given pass.
class Ticker : public Ref {
public:
    Ticker(Scheduler* scheduler, std::vector<int>* log, int name) : _scheduler(scheduler), _log(log), _name(name) {}
    void update() override
    {
        // Logged before the removal, so an entry that takes itself off still shows up in that
        // pass.
        _log->push_back(_name);
        if (removes)
            _scheduler->removeSchedulerPerFrame(removes);
    }
    Ref* removes = nullptr;

private:
    Scheduler* _scheduler;
    std::vector<int>* _log;
    int _name;
};

// Runs passes until `calls` has grown or `limit` passes ran; returns the
// 1-based passes on which it grew.
std::vector<int> firingPasses(Scheduler& scheduler, const int& calls, int limit)
{
    std::vector<int> passes;
    // All limit passes run even after a firing, so one firing too many is seen as well. A pass is
    // listed once however often calls grew in it.
    for (int pass = 1; pass <= limit; ++pass) {
        int before = calls;
        Access::pass(scheduler);
        if (calls != before)
            passes.push_back(pass);
    }
    return passes;
}

} // namespace

TEST(Scheduler, FiresOnThePassInWhichTheFixedStepsReachTheInterval)
{
    struct Case {
        float interval;
        int repeat;
        std::vector<int> passes;
    };
    // An interval of 0.1 needs six steps of 1/60, and counting starts again after a firing: with
    // repeat 3 that gives passes 6, 12 and 18. A zero or negative interval is due on every pass.
    const Case cases[] = {
        {0.1f, 1, {6}},         {0.5f, 1, {30}},      {1.0f, 1, {61}}, // 60 single-precision steps sum to 0.9999997
        {0.1f, 3, {6, 12, 18}}, {0.0f, 3, {1, 2, 3}}, {-1.0f, 2, {1, 2}},
        {0.0f, 0, {1}}, // dropped after its first pass, which fires it
        {0.1f, -4, {}}, // dropped before it ever fires
    };
    for (const Case& c : cases) {
        Scheduler scheduler;
        int calls = 0;
        scheduler.addSchedule([&calls] { ++calls; }, c.interval, c.repeat, 1);
        // Eighty passes reach beyond the latest expected firing, pass 61, and leave room to notice
        // a late extra one.
        EXPECT_EQ(firingPasses(scheduler, calls, 80), c.passes) << "interval " << c.interval << " repeat " << c.repeat;
        EXPECT_FALSE(Access::isExist(scheduler, 1));
    }
}

TEST(Scheduler, RecordIsRetiredInThePassOfItsLastFiring)
{
    Scheduler scheduler;
    int calls = 0;
    scheduler.addSchedule([&calls] { ++calls; }, 0.0f, 3, 7);
    Access::pass(scheduler);
    Access::pass(scheduler);
    // Two of the three firings are used up here, so the record must still be there; the third pass
    // both fires it and drops it.
    EXPECT_TRUE(Access::isExist(scheduler, 7));
    Access::pass(scheduler);
    EXPECT_FALSE(Access::isExist(scheduler, 7));
    EXPECT_EQ(calls, 3);
}

TEST(Scheduler, RemoveSchedulerTakesOnlyTheFirstRecordWithTheId)
{
    Scheduler scheduler;
    std::vector<int> fired;
    scheduler.addSchedule([&fired] { fired.push_back(1); }, 0.0f, 10, 7);
    scheduler.addSchedule([&fired] { fired.push_back(2); }, 0.0f, 10, 7);
    // Ids need not be unique. This takes off the record that logs 1 and leaves its twin, while the
    // unknown id 99 below changes nothing.
    scheduler.removeScheduler(7);
    scheduler.removeScheduler(99);
    Access::pass(scheduler);
    EXPECT_EQ(fired, std::vector<int>{2});
    EXPECT_TRUE(Access::isExist(scheduler, 7));
}

TEST(Scheduler, TheArgumentOfAPassHasNoEffect)
{
    Scheduler scheduler;
    int calls = 0;
    scheduler.addSchedule([&calls] { ++calls; }, 0.1f);
    // If the argument counted as seconds, the first of these passes would already exceed 0.1. The
    // sixth pass fires although its argument is 0, just as in the table of fixed steps above.
    for (int i = 0; i < 5; ++i)
        Access::pass(scheduler, 1.0f);
    EXPECT_EQ(calls, 0);
    Access::pass(scheduler, 0.0f);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, PerFrameEntriesRunInOrderAndMayBeEnteredTwice)
{
    Scheduler scheduler;
    std::vector<int> log;
    Ticker a(&scheduler, &log, 1), b(&scheduler, &log, 2);
    scheduler.addSchedulerPerFrame(&a);
    scheduler.addSchedulerPerFrame(&b);
    scheduler.addSchedulerPerFrame(&a);
    Access::pass(scheduler);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1}));

    log.clear();
    // Only the first of the two entries for a goes, turning 1, 2, 1 into 2, 1; the second needs a
    // call of its own.
    scheduler.removeSchedulerPerFrame(&a);
    Access::pass(scheduler);
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
    scheduler.removeSchedulerPerFrame(&a);
    scheduler.removeSchedulerPerFrame(&a); // not there any more: nothing happens
}

TEST(Scheduler, EntriesTakenOffDuringAPassNeverMakeAnotherMissItsUpdate)
{
    // Which entry's update takes which entry off (0-based), and the updates
    // of the pass where it happens and of the pass after it.
    struct Case {
        const char* name;
        int remover;
        int removed;
        std::vector<int> pass;
        std::vector<int> next;
    };
    // Indices are 0-based but logged names start at 1: in the last case entry 0 removes entry 2,
    // so name 3 is missing already in the same pass. An entry that has had its update before being
    // removed is missing only from the next pass.
    const Case cases[] = {
        {"itself, first", 0, 0, {1, 2, 3}, {2, 3}},
        {"itself, middle", 1, 1, {1, 2, 3}, {1, 3}},
        {"an earlier one", 2, 0, {1, 2, 3}, {2, 3}},
        {"a later one", 0, 2, {1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler scheduler;
        std::vector<int> log;
        std::vector<std::unique_ptr<Ticker>> tickers;
        for (int name = 1; name <= 3; ++name) {
            // Held by pointer so that each Ticker keeps its address while the vector grows; the
            // scheduler is given that address.
            tickers.push_back(std::make_unique<Ticker>(&scheduler, &log, name));
            scheduler.addSchedulerPerFrame(tickers.back().get());
        }
        tickers[c.remover]->removes = tickers[c.removed].get();
        Access::pass(scheduler);
        EXPECT_EQ(log, c.pass);
        log.clear();
        // The second pass removes nothing, so its log shows only what the first one left behind.
        tickers[c.remover]->removes = nullptr;
        Access::pass(scheduler);
        EXPECT_EQ(log, c.next);
    }
}

TEST(Scheduler, CallbacksMayChangeTheListDuringAPass)
{
    Scheduler scheduler;
    std::vector<int> fired;
    scheduler.addSchedule(
        [&] {
            fired.push_back(1);
            scheduler.removeScheduler(2);                                        // a later record
            scheduler.addSchedule([&fired] { fired.push_back(3); }, 0.0f, 1, 3); // joins after the pass
        },
        0.0f, 1, 1);
    scheduler.addSchedule([&fired] { fired.push_back(2); }, 0.0f, 5, 2);
    // Record 2 is due in this very pass but is removed before its turn, and record 3 has to wait,
    // so only 1 is logged. The next pass fires 3, whose single repeat then retires it.
    Access::pass(scheduler);
    EXPECT_EQ(fired, std::vector<int>{1});
    Access::pass(scheduler);
    EXPECT_EQ(fired, (std::vector<int>{1, 3}));
    EXPECT_FALSE(Access::isExist(scheduler, 3));
}

// The clearing callback belongs to a record that is itself in the list being cleared, so the pass
// must get through losing the entry it is running. What is added after the clear has to survive
// it.
TEST(Scheduler, ClearFromACallbackDropsEverythingButWhatWasAddedAfterIt)
{
    Scheduler scheduler;
    std::vector<int> fired;
    std::vector<int> log;
    Ticker oldScene(&scheduler, &log, 1), newScene(&scheduler, &log, 2);
    scheduler.addSchedulerPerFrame(&oldScene);
    scheduler.addSchedule(
        [&] {
            fired.push_back(1);
            Access::clear(scheduler); // what a scene change does
            scheduler.addSchedulerPerFrame(&newScene);
            scheduler.addSchedule([&fired] { fired.push_back(9); }, 0.0f, 1, 9);
        },
        0.0f, 1, 1);
    scheduler.addSchedule([&fired] { fired.push_back(2); }, 0.0f, 5, 2);
    Access::pass(scheduler);
    EXPECT_EQ(fired, std::vector<int>{1});
    // Emptied so that the check below covers the second pass alone, whichever tickers ran in the
    // first.
    log.clear();
    Access::pass(scheduler);
    // Record 2 still had repeats to go, so its absence here comes from the clear and not from
    // running out.
    EXPECT_EQ(fired, (std::vector<int>{1, 9}));
    EXPECT_EQ(log, std::vector<int>{2});
    EXPECT_FALSE(Access::isExist(scheduler, 2));
}
