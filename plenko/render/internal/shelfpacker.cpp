/*
 * Places rectangles on stacked rows of a square and takes their room back. reserve() picks a row
 * through bestShelf() or opens one at the top; release() records the freed stretch, merges it with
 * its neighbours and, once the row is empty, lets coalesce() join rows or lower the top. Between
 * calls no two neighbouring shelves are both empty and the highest one is never empty, so an empty
 * list means nothing is reserved.
 */
#include "plenko/render/internal/shelfpacker.h"

#include <cstddef>

namespace plenko {

ShelfPacker::ShelfPacker(int side, int gutter) : side(side), gutter(gutter), top(gutter)
{
}

bool ShelfPacker::reserve(int width, int height, int& x, int& y)
{
    if (width <= 0 || height <= 0)
        return false;
    // Only the right gutter is added: the left one belongs to the neighbour, or to the columns
    // that used starts from.
    const int need = width + gutter;
    const int best = bestShelf(need, height);
    if (best < 0)
        return openShelf(need, height, x, y);
    const std::size_t index = static_cast<std::size_t>(best);
    // An emptied shelf much taller than the picture would waste the rest: it
    // is cut to the picture's height when the picture does not need all of
    // it, and a new shelf on top would do no better.
    if (shelves[index].isEmpty(gutter) && shelves[index].height > height + gutter)
        splitEmpty(index, height);
    // Looked up by index again, because splitEmpty() inserts into the vector and may move every
    // shelf.
    x = takeFrom(shelves[index], need);
    y = shelves[index].y;
    return true;
}

// For height 10, a partly filled shelf of 20 is taken (waste 10), but one of 25 (waste 15) gives
// way to a new shelf if that still fits below side. Equal waste keeps the lower shelf.
int ShelfPacker::bestShelf(int need, int height) const
{
    int best = -1;
    int leastWaste = 0;
    for (std::size_t i = 0; i < shelves.size(); ++i) {
        const Shelf& shelf = shelves[i];
        if (height > shelf.height)
            continue;
        bool fits = shelf.used + need <= side;
        for (const Span& span : shelf.free)
            fits = fits || span.width >= need;
        const int waste = shelf.height - height;
        if (fits && (best < 0 || waste < leastWaste)) {
            best = static_cast<int>(i);
            leastWaste = waste;
        }
    }
    // A shelf much taller than the picture is worse than a new one that fits
    // it, while there is room for that.
    if (best >= 0 && leastWaste > height && top + height + gutter <= side &&
        !shelves[static_cast<std::size_t>(best)].isEmpty(gutter))
        return -1;
    return best;
}

int ShelfPacker::takeFrom(Shelf& shelf, int need)
{
    for (std::size_t i = 0; i < shelf.free.size(); ++i) {
        Span& span = shelf.free[i];
        if (span.width < need)
            continue;
        const int x = span.x;
        span.x += need;
        span.width -= need;
        if (span.width == 0)
            shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(i));
        return x;
    }
    const int x = shelf.used;
    shelf.used += need;
    return x;
}

void ShelfPacker::splitEmpty(std::size_t index, int height)
{
    Shelf& shelf = shelves[index];
    // With gutter 1, a shelf at y 1 of height 50 and a picture of 20, the rest starts at y 22 with
    // height 29. It is worked out before the height changes.
    const Shelf rest{shelf.y + height + gutter, shelf.height - height - gutter, gutter, {}};
    shelf.height = height;
    shelves.insert(shelves.begin() + static_cast<std::ptrdiff_t>(index) + 1, rest);
}

bool ShelfPacker::openShelf(int need, int height, int& x, int& y)
{
    if (gutter + need > side || top + height + gutter > side)
        return false;
    shelves.push_back(Shelf{top, height, gutter + need, {}});
    x = gutter;
    y = top;
    top += height + gutter;
    return true;
}

// x, y and width must be those of the reserve() call. The shelf is found by y alone, and a y that
// no shelf starts at is ignored.
void ShelfPacker::release(int x, int y, int width, int height)
{
    (void)height;
    std::size_t index = 0;
    while (index < shelves.size() && shelves[index].y != y)
        ++index;
    if (index == shelves.size())
        return;
    Shelf& shelf = shelves[index];
    const Span freed{x, width + gutter};
    std::size_t at = 0;
    while (at < shelf.free.size() && shelf.free[at].x < freed.x)
        ++at;
    shelf.free.insert(shelf.free.begin() + static_cast<std::ptrdiff_t>(at), freed);
    // Neighbouring stretches become one, so a wider picture fits there later.
    if (at + 1 < shelf.free.size() && shelf.free[at].x + shelf.free[at].width == shelf.free[at + 1].x) {
        shelf.free[at].width += shelf.free[at + 1].width;
        shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    }
    if (at > 0 && shelf.free[at - 1].x + shelf.free[at - 1].width == shelf.free[at].x) {
        shelf.free[at - 1].width += shelf.free[at].width;
        shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // A stretch that reaches the end goes back to the end.
    if (!shelf.free.empty() && shelf.free.back().x + shelf.free.back().width == shelf.used) {
        // One step is enough, since touching stretches are merged by now. With gutter 1 and
        // pictures of width 10 at x 1 and 12, freeing both gives [1, 23), and used falls from 23
        // to 1: an empty shelf.
        shelf.used = shelf.free.back().x;
        shelf.free.pop_back();
    }
    if (shelf.isEmpty(gutter))
        coalesce(index);
}

void ShelfPacker::coalesce(std::size_t index)
{
    auto joinNext = [this](std::size_t lower) {
        Shelf& below = shelves[lower];
        below.height += gutter + shelves[lower + 1].height;
        shelves.erase(shelves.begin() + static_cast<std::ptrdiff_t>(lower) + 1);
    };
    // The upper neighbour is joined first, because joining the lower one shifts index.
    if (index + 1 < shelves.size() && shelves[index + 1].isEmpty(gutter))
        joinNext(index);
    if (index > 0 && shelves[index - 1].isEmpty(gutter)) {
        joinNext(index - 1);
        --index;
    }
    if (index + 1 == shelves.size()) {
        top = shelves[index].y;
        shelves.pop_back();
    }
}

} // namespace plenko
