#pragma once

#include <vector>

namespace plenko {

/// Room for rectangles in a square, on shelves: rows as tall as the tallest
/// rectangle first put there, stacked from the top edge, each filled from
/// the left. Every rectangle keeps a gutter of empty texels on each side.
/// Room given back is used again: a freed stretch of a shelf takes any
/// rectangle that fits in it, an emptied shelf joins the empty shelves next
/// to it (and a shelf at the top goes back to the free space above the
/// shelves), and an empty shelf taller than what goes into it is split, so
/// a page that keeps a few old pictures among many that came and went does
/// not fill up with holes. No GL: the atlas page keeps the texels.
///
///      top ->  +---------------------------+
///              | (free: new shelves)       |
///      shelf 2 |[pic]g[pic]g               |  g: gutter
///      shelf 1 |[  pic  ]g[ freed ]g[pic]g |
///      shelf 0 |[pic]g[pic]g               |
///              +---------------------------+ y = gutter
/// Internal.
class ShelfPacker {
public:
    ShelfPacker(int side, int gutter);

    /// Finds room for width x height (gutters added here) and gives the
    /// position of its first texel; false when there is none.
    bool reserve(int width, int height, int& x, int& y);
    /// Gives back the room a reserve() returned for width x height at (x, y).
    void release(int x, int y, int width, int height);

    /// Whether nothing is reserved.
    bool isEmpty() const { return shelves.empty(); }
    /// The number of shelves (for the tests).
    int shelfCount() const { return static_cast<int>(shelves.size()); }

private:
    // A stretch of a shelf, [x, x + width), gutter included.
    struct Span {
        int x;
        int width;
    };
    struct Shelf {
        int y;
        int height;
        int used;               // the shelf is taken from the left up to here
        std::vector<Span> free; // freed stretches below used, in order
        bool isEmpty(int gutter) const { return used == gutter; }
    };

    // The shelf whose height wastes least for height that has room for
    // width plus its gutter, or -1.
    int bestShelf(int need, int height) const;
    // Takes need texels of shelf from its first free stretch that fits, or
    // from its end.
    int takeFrom(Shelf& shelf, int need);
    // Makes an empty shelf exactly height tall, leaving the rest above it as
    // an empty shelf of its own.
    void splitEmpty(std::size_t index, int height);
    // Joins empty neighbours, and gives empty shelves at the top back.
    void coalesce(std::size_t index);
    bool openShelf(int need, int height, int& x, int& y);

    int side;
    int gutter;
    std::vector<Shelf> shelves; // by y, stacked without gaps
    int top;                    // first row above the shelves
};

} // namespace plenko
