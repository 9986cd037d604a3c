/*
 * Checks the rectangle's arithmetic: equality, far edges, containment of points, and the overlap
 * and union of two rectangles. Edges are treated in two ways: a point on an edge is inside, but
 * two rectangles that only touch do not intersect. A rectangle without area meets nothing and adds
 * nothing to a union, wherever it lies. Results are compared exactly, so the tables use numbers
 * whose sums floats hold without rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "plenko/base/rect.h"

using namespace plenko;

namespace {

::testing::AssertionResult sameRect(const Rect& got, const Rect& want)
{
    // Equality has no tolerance, and a rectangle with a NaN in it fails even against itself.
    if (got == want)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.width << " x "
                                         << got.height << "), want (" << want.x << ", " << want.y << ", " << want.width
                                         << " x " << want.height << ")";
}

} // namespace

TEST(Rect, ConstructorsAndEquality)
{
    EXPECT_TRUE(sameRect(Rect(), Rect(0, 0, 0, 0)));
    EXPECT_TRUE(sameRect(Rect(Vec2(1, 2), Vec2(3, 4)), Rect(1, 2, 3, 4)));
    EXPECT_NE(Rect(1, 2, 3, 4), Rect(1, 2, 3, 5));
    // NaN differs from itself, so a comparison of raw bytes would give the wrong answer here.
    EXPECT_NE(Rect(NAN, 0, 1, 1), Rect(NAN, 0, 1, 1));
    // The far edge is position plus size: 1 + 3 = 4 across and 2 + 4 = 6 up.
    EXPECT_EQ(Rect(1, 2, 3, 4).getMaxX(), 4.0f);
    EXPECT_EQ(Rect(1, 2, 3, 4).getMaxY(), 6.0f);
}

TEST(Rect, ContainsPointCountsEveryEdge)
{
    // Both ends of each range count, which is why a zero size still holds its own position. With x
    // 5 and width -2 the range would run from 5 up to 3, so x = 4 is outside although it lies
    // between the two.
    const struct {
        Rect rect;
        Vec2 point;
        bool inside;
    } cases[] = {
        {Rect(10, 20, 30, 40), Vec2(25, 40), true},      // middle
        {Rect(10, 20, 30, 40), Vec2(10, 20), true},      // bottom-left corner
        {Rect(10, 20, 30, 40), Vec2(40, 60), true},      // top-right corner
        {Rect(10, 20, 30, 40), Vec2(40, 30), true},      // right edge
        {Rect(10, 20, 30, 40), Vec2(20, 60), true},      // top edge
        {Rect(10, 20, 30, 40), Vec2(40.01f, 30), false}, // just right of it
        {Rect(10, 20, 30, 40), Vec2(20, 19.99f), false}, // just below it (y up)
        {Rect(10, 20, 30, 40), Vec2(9.99f, 30), false},  // just left of it
        {Rect(10, 20, 30, 40), Vec2(20, 60.01f), false}, // just above it
        {Rect(5, 5, 0, 0), Vec2(5, 5), true},            // a point holds itself
        {Rect(5, 5, 0, 10), Vec2(5, 9), true},           // a segment its points
        {Rect(5, 5, -2, 10), Vec2(4, 9), false},         // negative width: nothing
        {Rect(10, 20, 30, 40), Vec2(NAN, 30), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rect.containsPoint(c.point), c.inside)
            << "(" << c.rect.x << ", " << c.rect.y << ", " << c.rect.width << " x " << c.rect.height << ") and ("
            << c.point.x << ", " << c.point.y << ")";
}

// Each case both ways round: intersects, intersection and unionWith are
// symmetric.
TEST(Rect, IntersectsIntersectionAndUnion)
{
    // The fixed partner of every case, covering 0 to 10 on both axes.
    const Rect a(0, 0, 10, 10);
    const struct {
        const char* what;
        Rect other;
        // True only where the two share some area, so touching edges and corners give false.
        bool meet;
        // For the first case x runs from 5 to 10 and y from 6 to 10, giving 5 x 4. Where nothing
        // is shared this is the all-zero rectangle, not a zero-width strip at the touching edge.
        Rect shared;
        // The smallest rectangle around both, any gap included: 0 to 10 and 20 to 25 give 0 to 25.
        // An empty partner leaves the other as it was.
        Rect both;
    } cases[] = {
        {"overlapping", Rect(5, 6, 10, 10), true, Rect(5, 6, 5, 4), Rect(0, 0, 15, 16)},
        {"inside", Rect(2, 3, 4, 5), true, Rect(2, 3, 4, 5), a},
        {"the same", a, true, a, a},
        {"touching on the right edge", Rect(10, 0, 5, 10), false, Rect(), Rect(0, 0, 15, 10)},
        {"touching on the top edge", Rect(0, 10, 10, 5), false, Rect(), Rect(0, 0, 10, 15)},
        {"touching at a corner", Rect(10, 10, 5, 5), false, Rect(), Rect(0, 0, 15, 15)},
        {"apart", Rect(20, 20, 5, 5), false, Rect(), Rect(0, 0, 25, 25)},
        {"below and to the left", Rect(-5, -5, 6, 6), true, Rect(0, 0, 1, 1), Rect(-5, -5, 15, 15)},
        {"overlapping by a sliver", Rect(9.5f, 0, 5, 10), true, Rect(9.5f, 0, 0.5f, 10), Rect(0, 0, 14.5f, 10)},
        {"zero width inside", Rect(5, 0, 0, 10), false, Rect(), a},
        {"zero size inside", Rect(5, 5, 0, 0), false, Rect(), a},
        {"negative size over it", Rect(8, 8, -6, -6), false, Rect(), a},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(a.intersects(c.other), c.meet);
        EXPECT_EQ(c.other.intersects(a), c.meet);
        EXPECT_TRUE(sameRect(a.intersection(c.other), c.shared));
        EXPECT_TRUE(sameRect(c.other.intersection(a), c.shared));
        EXPECT_TRUE(sameRect(a.unionWith(c.other), c.both));
        EXPECT_TRUE(sameRect(c.other.unionWith(a), c.both));
    }
}

TEST(Rect, EmptyRectanglesMeetNothingAndAddNothing)
{
    // Either side being zero, negative or NaN makes a rectangle empty. NaN fails every ordered
    // comparison, so a test for width <= 0 alone would miss the last one.
    const Rect empties[] = {Rect(), Rect(3, 3, 0, 5), Rect(3, 3, 5, 0), Rect(3, 3, -1, 5), Rect(3, 3, NAN, 5)};
    for (const Rect& e : empties) {
        EXPECT_TRUE(e.isEmpty());
        EXPECT_FALSE(e.intersects(e));
        // The union of two empty rectangles is the zero one; the position 3, 3 does not survive.
        EXPECT_TRUE(sameRect(e.unionWith(Rect()), Rect()));
        // The position of the empty one must not stretch the result out to 3, 3.
        EXPECT_TRUE(sameRect(e.unionWith(Rect(1, 1, 1, 1)), Rect(1, 1, 1, 1)));
    }
    EXPECT_FALSE(Rect(0, 0, 0.001f, 0.001f).isEmpty());
}
