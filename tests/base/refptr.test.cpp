/*
 * Checks how RefPtr keeps reference counts, by reading each object's count and noting when it is
 * destroyed. Witness objects append their name to a vector local to the test, and Observer records
 * what a holder contains while its old object is dying. A plain `new` gives a count of 1 that
 * belongs to the test, which hands it over through adopt(), leaves it to the autorelease pool or
 * gives it back with release(). Counts expected below are that reference, if still owed, plus one
 * per holder.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "plenko/base/autoreleasepool.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"

using namespace plenko;

namespace {

// Records its own destruction, so a test sees exactly when the count hit 0.
class Witness : public Ref {
public:
    explicit Witness(std::vector<std::string>* deaths, std::string name = "") : _deaths(deaths), _name(std::move(name))
    {
    }
    ~Witness() override { _deaths->push_back(_name); }

private:
    // Not owned. The destructor writes through it, so each test declares its vector before its
    // holders, which are then destroyed first.
    std::vector<std::string>* _deaths;
    std::string _name;
};

// On its destruction, reads what a holder holds at that moment.
class Observer : public Ref {
public:
    explicit Observer(const RefPtr<Ref>* holder, Ref** seen) : _holder(holder), _seen(seen) {}
    ~Observer() override { *_seen = _holder->get(); }

private:
    // The address of the holder, not of what it held: it is read only in the destructor, so it
    // shows whether the holder was changed before or after the release.
    const RefPtr<Ref>* _holder;
    Ref** _seen;
};

static_assert(sizeof(RefPtr<Witness>) == sizeof(Witness*), "one pointer wide");
// When a vector reallocates it moves its entries only if their move constructor cannot throw;
// otherwise it copies copyable ones.
static_assert(std::is_nothrow_move_constructible<RefPtr<Witness>>::value,
              "vectors must move holders when they grow, not copy them (a copy is a retain and a release)");

} // namespace

TEST(RefPtr, HoldingRetainsAndTheEndOfTheHolderReleases)
{
    std::vector<std::string> deaths;
    Witness* object = new Witness(&deaths);
    {
        RefPtr<Witness> holder(object);
        // One reference from `new` and one from the holder; the copy below makes it three, and the
        // end of the scope takes both holders' references away.
        EXPECT_EQ(object->getReferenceCount(), 2);
        EXPECT_EQ(holder.get(), object);
        RefPtr<Witness> second = holder;
        EXPECT_EQ(object->getReferenceCount(), 3);
    }
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_TRUE(deaths.empty());
    object->release();
    EXPECT_EQ(deaths.size(), 1u);
}

TEST(RefPtr, AdoptTakesOverTheCallersReferenceWithoutRetaining)
{
    std::vector<std::string> deaths;
    {
        RefPtr<Witness> holder = RefPtr<Witness>::adopt(new Witness(&deaths));
        // Still the 1 from `new`, so the end of the scope destroys the object with no release() by
        // the test.
        EXPECT_EQ(holder->getReferenceCount(), 1);
    }
    EXPECT_EQ(deaths.size(), 1u);
}

TEST(RefPtr, AnAutoreleasedObjectSurvivesTheDrainWithTheHoldersReference)
{
    std::vector<std::string> deaths;
    Witness* object = new Witness(&deaths);
    object->autorelease();
    RefPtr<Witness> holder(object);
    EXPECT_EQ(object->getReferenceCount(), 2);
    // Draining gives back the reference that `new` made, taking the count from 2 to the holder's
    // 1.
    AutoReleasePool::getInstance()->clear();
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(object->getReferenceCount(), 1);
    holder.reset();
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_FALSE(holder);
}

TEST(RefPtr, SetRetainsTheNewObjectBeforeReleasingTheOld)
{
    std::vector<std::string> deaths;
    RefPtr<Witness> holder = RefPtr<Witness>::adopt(new Witness(&deaths, "a"));
    Witness* a = holder.get();

    // Releasing first would take the count from 1 to 0 and destroy the object before it could be
    // retained again.
    holder.set(a); // the holder's reference is a's only one
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(a->getReferenceCount(), 1);

    RefPtr<Witness>& alias = holder;
    holder = alias; // self-assignment
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(a->getReferenceCount(), 1);
    // A move that emptied its source last would leave the holder null here and lose the object.
    holder = std::move(alias); // self-move
    EXPECT_EQ(holder.get(), a);
    EXPECT_EQ(a->getReferenceCount(), 1);

    Witness* b = new Witness(&deaths, "b");
    holder.set(b);
    EXPECT_EQ(deaths, std::vector<std::string>{"a"});
    // The test's own reference and the holder's. Emptying the holder below takes away only the
    // second, so b still needs its release().
    EXPECT_EQ(b->getReferenceCount(), 2);
    holder = nullptr;
    EXPECT_EQ(b->getReferenceCount(), 1);
    b->release();
}

TEST(RefPtr, AssigningAPlainPointerRetainsItAsSetDoes)
{
    std::vector<std::string> deaths;
    RefPtr<Witness> holder;
    Witness* a = new Witness(&deaths, "a");
    holder = a;
    EXPECT_EQ(a->getReferenceCount(), 2);
    a->release();
    holder = a; // the only reference, assigned again: kept
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(a->getReferenceCount(), 1);
    // A null of type Witness*, unlike the bare nullptr in the test above: it empties the holder
    // and drops a's last reference.
    holder = static_cast<Witness*>(nullptr);
    EXPECT_EQ(deaths, std::vector<std::string>{"a"});
    EXPECT_FALSE(holder);
}

TEST(RefPtr, AReleaseSeesTheHolderAlreadyChanged)
{
    Ref* seen = nullptr;
    RefPtr<Ref> holder;
    // The Observer is adopted with a count of 1, so the next change of the holder destroys it in
    // the middle of that call.
    holder = RefPtr<Ref>::adopt(new Observer(&holder, &seen));
    Ref* next = new Ref;
    holder.set(next);
    EXPECT_EQ(seen, next);

    // This releases the holder's reference to next, which lives on through the one from `new`
    // until the end of the test.
    holder = RefPtr<Ref>::adopt(new Observer(&holder, &seen));
    holder.reset();
    // seen was next until now, so null shows that the destructor ran again and found the holder
    // already empty.
    EXPECT_EQ(seen, nullptr);
    next->release();
}

TEST(RefPtr, MovingTouchesNoCount)
{
    std::vector<std::string> deaths;
    RefPtr<Witness> first = RefPtr<Witness>::adopt(new Witness(&deaths, "a"));
    Witness* a = first.get();

    RefPtr<Witness> moved(std::move(first));
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(moved.get(), a);
    // Reading a moved-from holder is deliberate: being empty afterwards is part of what RefPtr
    // promises.
    EXPECT_EQ(first.get(), nullptr);

    RefPtr<Witness> target = RefPtr<Witness>::adopt(new Witness(&deaths, "b"));
    target = std::move(moved); // b's only reference goes
    EXPECT_EQ(deaths, std::vector<std::string>{"b"});
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_FALSE(moved);

    RefPtr<Witness> other = RefPtr<Witness>::adopt(new Witness(&deaths, "c"));
    Witness* c = other.get();
    swap(target, other);
    EXPECT_EQ(target.get(), c);
    EXPECT_EQ(other.get(), a);
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(c->getReferenceCount(), 1);
}

TEST(RefPtr, DetachHandsTheReferenceToTheCaller)
{
    std::vector<std::string> deaths;
    RefPtr<Witness> holder = RefPtr<Witness>::adopt(new Witness(&deaths));
    // detach() empties the holder without releasing, so the caller now owes the release() below.
    Witness* object = holder.detach();
    EXPECT_FALSE(holder);
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_TRUE(deaths.empty());
    object->release();
    EXPECT_EQ(deaths.size(), 1u);
}

TEST(RefPtr, ComparesByTheObjectHeld)
{
    std::vector<std::string> deaths;
    RefPtr<Witness> a = RefPtr<Witness>::adopt(new Witness(&deaths));
    RefPtr<Witness> sameAsA = a;
    RefPtr<Witness> b = RefPtr<Witness>::adopt(new Witness(&deaths));
    RefPtr<Witness> empty;
    Witness* raw = a.get();
    // A const pointer to the base class, so the comparisons also cover a type other than the one
    // held.
    const Ref* base = a.get();

    EXPECT_TRUE(a == sameAsA);
    EXPECT_FALSE(a != sameAsA);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == raw && raw == a && a == base && base == a);
    EXPECT_TRUE(b != raw && raw != b);
    EXPECT_TRUE(empty == nullptr && nullptr == empty);
    EXPECT_TRUE(a != nullptr && nullptr != a);
    EXPECT_FALSE(a == nullptr);
    EXPECT_TRUE(empty == RefPtr<Witness>());
    EXPECT_TRUE(static_cast<bool>(a));
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_EQ(&*a, raw);
    // Only a and sameAsA count; plain pointers and comparisons retain nothing.
    EXPECT_EQ(a->getReferenceCount(), 2);
}

TEST(RefPtr, ContainersHoldOneReferencePerEntry)
{
    std::vector<std::string> deaths;
    Witness* object = new Witness(&deaths);
    {
        std::vector<RefPtr<Witness>> list;
        for (int i = 0; i < 100; ++i) // grows, and moves its entries, several times
            list.emplace_back(object);
        // 100 entries and the test's own reference. Erasing 40 leaves 61, and the map's single
        // entry makes 62.
        EXPECT_EQ(object->getReferenceCount(), 101);
        list.erase(list.begin(), list.begin() + 40);
        EXPECT_EQ(object->getReferenceCount(), 61);

        std::unordered_map<int, RefPtr<Witness>> byKey;
        byKey.try_emplace(1, object);
        byKey.try_emplace(1, object); // key taken: no second reference
        EXPECT_EQ(object->getReferenceCount(), 62);
        byKey.erase(1);
        EXPECT_EQ(object->getReferenceCount(), 61);
    }
    // The list's remaining 60 entries went with the scope: 61 - 60 = 1.
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_TRUE(deaths.empty());
    object->release();
}

TEST(RefPtr, TakeOutRemovesOneEntryKeepsTheOrderAndHandsItsReferenceOver)
{
    std::vector<std::string> deaths;
    std::vector<RefPtr<Witness>> list;
    for (const char* name : {"a", "b", "c", "d"})
        list.push_back(RefPtr<Witness>::adopt(new Witness(&deaths, name)));
    Witness* a = list[0].get();
    Witness* c = list[2].get();
    Witness* d = list[3].get();

    // Removes b; c and d move down one place by handing over their references, so each count stays
    // 1.
    RefPtr<Witness> taken = takeOut(list, list.begin() + 1);
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(taken->getReferenceCount(), 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0] == a && list[1] == c && list[2] == d);
    for (const RefPtr<Witness>& entry : list)
        EXPECT_EQ(entry->getReferenceCount(), 1);
    taken.reset();
    EXPECT_EQ(deaths, std::vector<std::string>{"b"});

    // The returned holder is discarded, so d dies at the end of this statement.
    takeOut(list, list.end() - 1); // the last entry: nothing to move down
    EXPECT_EQ(deaths, (std::vector<std::string>{"b", "d"}));
    takeOut(list, list.begin());
    EXPECT_EQ(deaths, (std::vector<std::string>{"b", "d", "a"}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], c);
}
