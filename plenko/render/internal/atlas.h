#pragma once

#include <memory>
#include <vector>

namespace plenko {

class AtlasPage;

/// Where a picture went: its page (shared with the page's other pictures)
/// and the texel position of its first pixel there.
struct AtlasPlace {
    /// The page, or null when the picture keeps a texture of its own.
    std::shared_ptr<AtlasPage> page;
    /// Texel column of the picture's first pixel.
    int x = 0;
    /// Texel row of the picture's first buffer row.
    int y = 0;
};

/// The pages of one texture cache: decides which pictures share pages and
/// finds room for them, opening a new page when the others are full.
///
/// Pages are 1024 x 1024 (4 MiB; smaller if GL allows no more). A picture
/// goes in when both sides of its buffer fit in a page and it covers at most
/// a quarter of one (512 x 512 texels, or a 46 x 640 column): every picture
/// of a small game fits in one page, while a large one, which would leave
/// most of a page empty, keeps a texture of its own.
///
/// The atlas does not own its pages (the pictures placed in them do), so a
/// page goes when its last picture does, whether or not the atlas is still
/// there. Internal. Main thread only, with the GL context current.
class Atlas {
public:
    /// Pages are not made wider than this (texels).
    static constexpr int kPageSide = 1024;

    /// Pages of at most largestSide texels a side (kPageSide by default),
    /// sampled with setTextureSampling(transparentEdge).
    explicit Atlas(int largestSide = kPageSide, bool transparentEdge = true);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    /// Room for a width x height buffer in a page; an empty place (null page)
    /// when the picture is too large for pages or GL made no page.
    AtlasPlace place(int width, int height);
    /// Pages made by this atlas that are still alive.
    int pageCount() const;

private:
    // The page side, asked of GL on first use: the atlas is made before the
    // window's context exists.
    int pageSide();

    std::vector<std::weak_ptr<AtlasPage>> pages;
    int largest;
    bool edge;
    int side;
};

} // namespace plenko
