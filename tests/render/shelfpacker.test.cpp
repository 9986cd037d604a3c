// Room in an atlas page, without GL: what is reserved never overlaps (gutters
// included), and room given back is used again.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plenko/render/internal/shelfpacker.h"

using plenko::ShelfPacker;

namespace {

constexpr int kSide = 256;
constexpr int kGutter = 2;

struct Placed {
    int x, y, width, height;
};

// Whether a's rectangle with its gutter ring touches b's.
bool crowd(const Placed& a, const Placed& b)
{
    return a.x < b.x + b.width + kGutter && b.x < a.x + a.width + kGutter && a.y < b.y + b.height + kGutter &&
           b.y < a.y + a.height + kGutter;
}

bool inside(const Placed& p)
{
    return p.x >= kGutter && p.y >= kGutter && p.x + p.width + kGutter <= kSide && p.y + p.height + kGutter <= kSide;
}

} // namespace

TEST(ShelfPacker, FreedRoomOnAShelfTakesTheNextPictureThatFits)
{
    ShelfPacker packer(kSide, kGutter);
    int x[3], y[3];
    ASSERT_TRUE(packer.reserve(40, 20, x[0], y[0]));
    ASSERT_TRUE(packer.reserve(30, 20, x[1], y[1]));
    ASSERT_TRUE(packer.reserve(50, 20, x[2], y[2]));
    EXPECT_EQ(x[0], kGutter);
    EXPECT_EQ(x[1], kGutter + 40 + kGutter);
    packer.release(x[1], y[1], 30, 20);
    int again, row;
    ASSERT_TRUE(packer.reserve(25, 18, again, row));
    EXPECT_EQ(again, x[1]);
    EXPECT_EQ(row, y[1]);
    // The freed stretch next to the end goes back to the end.
    packer.release(x[2], y[2], 50, 20);
    ASSERT_TRUE(packer.reserve(60, 20, again, row));
    EXPECT_EQ(again, x[1] + 25 + kGutter);
}

TEST(ShelfPacker, EmptiedShelvesJoinAndGoBackToTheFreeSpaceAbove)
{
    ShelfPacker packer(kSide, kGutter);
    int x[3], y[3];
    ASSERT_TRUE(packer.reserve(100, 10, x[0], y[0]));
    ASSERT_TRUE(packer.reserve(100, 10 + 30, x[1], y[1]));
    ASSERT_TRUE(packer.reserve(100, 10 + 30 + 30, x[2], y[2]));
    EXPECT_EQ(packer.shelfCount(), 3);
    // The two lower shelves empty and join: a picture as tall as both fits.
    packer.release(x[0], y[0], 100, 10);
    packer.release(x[1], y[1], 100, 40);
    EXPECT_EQ(packer.shelfCount(), 2);
    int tallX, tallY;
    ASSERT_TRUE(packer.reserve(200, 10 + kGutter + 40, tallX, tallY));
    EXPECT_EQ(tallY, kGutter);
    // The top shelf emptied goes back whole: the page is empty again.
    packer.release(tallX, tallY, 200, 52);
    packer.release(x[2], y[2], 100, 70);
    EXPECT_TRUE(packer.isEmpty());
    ASSERT_TRUE(packer.reserve(kSide - 2 * kGutter, kSide - 2 * kGutter, tallX, tallY));
}

TEST(ShelfPacker, AnEmptyTallShelfIsCutToThePictureThatTakesIt)
{
    ShelfPacker packer(kSide, kGutter);
    int x[2], y[2];
    ASSERT_TRUE(packer.reserve(100, 100, x[0], y[0]));
    ASSERT_TRUE(packer.reserve(100, 20, x[1], y[1]));
    packer.release(x[0], y[0], 100, 100);
    int a, ay, b, by;
    ASSERT_TRUE(packer.reserve(200, 30, a, ay));
    ASSERT_TRUE(packer.reserve(200, 60, b, by));
    EXPECT_EQ(ay, kGutter);
    EXPECT_EQ(by, kGutter + 30 + kGutter) << "the rest of the cut shelf";
}

// Many rounds of pictures that come and go, some kept: nothing ever overlaps,
// and the room in use returns to what the kept ones need.
TEST(ShelfPacker, RandomComingAndGoingNeverOverlapsAndReusesRoom)
{
    ShelfPacker packer(kSide, kGutter);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> size(4, 40);
    std::vector<Placed> live;
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        Placed p{0, 0, size(random), size(random)};
        if (!packer.reserve(p.width, p.height, p.x, p.y)) {
            ++refused;
        } else {
            ASSERT_TRUE(inside(p)) << round;
            for (const Placed& other : live)
                ASSERT_FALSE(crowd(p, other)) << "round " << round;
            live.push_back(p);
        }
        // Keep about a dozen alive, dropping one at random.
        if (live.size() > 12) {
            const std::size_t drop = static_cast<std::size_t>(random() % live.size());
            packer.release(live[drop].x, live[drop].y, live[drop].width, live[drop].height);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(drop));
        }
    }
    EXPECT_EQ(refused, 0) << "a dozen pictures of at most 40 x 40 always fit a 256 x 256 page";
    for (const Placed& p : live)
        packer.release(p.x, p.y, p.width, p.height);
    EXPECT_TRUE(packer.isEmpty());
}
