/*
 * Exercises reference counting, the pool that puts releases off, and the report of objects still
 * alive. A new object starts with a count of one, owned by its creator; autorelease hands one
 * reference to the shared pool, which gives it up when cleared. The probes write their names to a
 * list as they are destroyed, so a test can check both that an object died and in which order. The
 * tests release what they create, because the report covers every live object in the process.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "logcapture.h"
#include "plenko/base/autoreleasepool.h"
#include "plenko/base/ref.h"

using namespace plenko;

namespace {

// Records its own destruction; may autorelease another object on the way out.
class Probe : public Ref {
public:
    // Both pointers are borrowed: the list must outlive the probe, and releaseOnDeath must still
    // be alive when the probe dies.
    explicit Probe(std::vector<std::string>* deaths, std::string name, Ref* releaseOnDeath = nullptr)
        : _deaths(deaths), _name(std::move(name)), _releaseOnDeath(releaseOnDeath)
    {
    }
    ~Probe() override
    {
        // The name goes in before the other object is autoreleased, so the list shows the outer
        // object first.
        _deaths->push_back(_name);
        if (_releaseOnDeath)
            _releaseOnDeath->autorelease();
    }

private:
    std::vector<std::string>* _deaths;
    std::string _name;
    Ref* _releaseOnDeath;
};

class GameScene : public Ref {};

// Splits at line ends. A final line end adds no empty entry, but a blank line does: "a\n\n" gives
// "a" and "".
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::string::size_type start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Keeps a last piece that has no line end.
    if (start < text.size())
        result.push_back(text.substr(start));
    return result;
}

AutoReleasePool* pool()
{
    return AutoReleasePool::getInstance();
}

} // namespace

TEST(Ref, CountsOwnersAndDeletesAtZero)
{
    std::vector<std::string> deaths;
    Probe* probe = new Probe(&deaths, "a");
    EXPECT_EQ(probe->getReferenceCount(), 1);
    probe->retain();
    EXPECT_EQ(probe->getReferenceCount(), 2);
    probe->release();
    EXPECT_TRUE(deaths.empty());
    probe->release();
    EXPECT_EQ(deaths, std::vector<std::string>{"a"});
}

TEST(AutoReleasePool, DrainReleasesEachPendingEntryOnce)
{
    std::vector<std::string> deaths;
    Probe* dropped = new Probe(&deaths, "dropped");
    dropped->autorelease();
    Probe* kept = new Probe(&deaths, "kept");
    kept->autorelease();
    // The count rises to 2, so the drain takes it back to 1 and the object lives on.
    kept->retain();
    Probe* twice = new Probe(&deaths, "twice");
    // Two pending releases need two references; without this retain the second would reach an
    // object already deleted.
    twice->retain();
    twice->autorelease();
    twice->autorelease();
    // The pool counts entries, not objects: one for dropped, one for kept and two for twice.
    EXPECT_EQ(pool()->getSize(), 4);

    pool()->clear();

    EXPECT_EQ(deaths, (std::vector<std::string>{"dropped", "twice"}));
    EXPECT_EQ(kept->getReferenceCount(), 1);
    EXPECT_EQ(pool()->getSize(), 0);
    kept->release();
}

TEST(AutoReleasePool, ObjectAutoreleasedByADestructorDuringTheDrainGoesInTheSameDrain)
{
    std::vector<std::string> deaths;
    Probe* inner = new Probe(&deaths, "inner");
    Probe* outer = new Probe(&deaths, "outer", inner);
    // The pool now holds only outer. The single reference to inner enters the pool from outer's
    // destructor, while clear is already running, and must not wait for another clear.
    outer->autorelease();

    pool()->clear();

    EXPECT_EQ(deaths, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(pool()->getSize(), 0);
}

TEST(AutoReleasePool, RemoveObjectCancelsOnePendingRelease)
{
    std::vector<std::string> deaths;
    Probe* probe = new Probe(&deaths, "p");
    probe->retain();
    probe->autorelease();
    probe->autorelease();
    Probe* other = new Probe(&deaths, "other");

    // Of two pending releases one is cancelled, so the drain takes the count from 2 to 1 and the
    // last release stays with the test.
    pool()->removeObject(probe);
    pool()->removeObject(other); // not pending: nothing changes
    EXPECT_EQ(pool()->getSize(), 1);
    pool()->clear();

    EXPECT_EQ(probe->getReferenceCount(), 1);
    EXPECT_TRUE(deaths.empty());
    probe->release();
    other->release();
}

TEST(RefTrack, ReportsNothingAliveWithOneLine)
{
    testsupport::LogCapture capture;
    Ref::printTrack();
    EXPECT_EQ(capture.err(), "[Memeory]: all objects are delete\n");
}

TEST(RefTrack, ReportsLiveObjectsOldestFirstWithReadableNamesAndFullAddresses)
{
    Ref* first = new GameScene;
    Ref* second = new Ref;
    second->retain();
    // Destroying an object in the middle keeps the order of the others.
    Ref* gone = new Ref;
    Ref* third = new GameScene;
    // Goes to zero and leaves the list between second and third; third then goes from its end.
    gone->release();
    third->release();

    testsupport::LogCapture capture;
    Ref::printTrack();
    std::vector<std::string> report = lines(capture.err());

    // Two objects, the total, and a blank line that ends the report.
    ASSERT_EQ(report.size(), 4u);
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "[Memeory]:Ref's count 1\t    %s \t\tobject still in memeory address 0x%lx",
                  "(anonymous namespace)::GameScene", reinterpret_cast<unsigned long>(first));
    EXPECT_EQ(report[0], expected);
    std::snprintf(expected, sizeof expected,
                  "[Memeory]:Ref's count 2\t    Ref \t\tobject still in memeory address 0x%lx",
                  reinterpret_cast<unsigned long>(second));
    EXPECT_EQ(report[1], expected);
    EXPECT_EQ(report[2], "[Memeory Track]: 2 objects are alive");
    EXPECT_EQ(report[3], "");
    first->release();
    second->release();
    second->release();
}
