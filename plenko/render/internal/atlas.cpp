/*
 * Finds room for small pictures in shared texture pages. place turns away pictures that are too
 * large, tries the live pages in order and opens a new one only when none has room. The pages are
 * held weakly, so the caller must keep the returned shared_ptr for as long as it uses the room.
 */
#include "plenko/render/internal/atlas.h"

#include <GL/gl.h>

#include <algorithm>

#include "plenko/render/internal/atlaspage.h"

namespace plenko {

namespace {

// Below this a page holds too little to be worth it.
constexpr int kSmallestPage = 256;

} // namespace

Atlas::Atlas(int largestSide, bool transparentEdge) : largest(largestSide), edge(transparentEdge), side(0)
{
}

Atlas::~Atlas() = default;

int Atlas::pageSide()
{
    // 0 means GL has not been asked yet; -1 means pages are ruled out, and is kept so GL is not
    // asked again.
    if (side == 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
        side = std::min(largest, static_cast<int>(most));
        if (side < kSmallestPage)
            side = -1;
    }
    return side;
}

AtlasPlace Atlas::place(int width, int height)
{
    AtlasPlace place;
    const int pageWidth = pageSide();
    if (pageWidth <= 0 || width <= 0 || height <= 0)
        return place;
    const int room = pageWidth - 2 * AtlasPage::kGutter;
    const long long area = static_cast<long long>(width) * height;
    // With a 1024 page, 512 x 512 just passes the quarter test and 513 x 512 fails it.
    if (width > room || height > room || area * 4 > static_cast<long long>(pageWidth) * pageWidth)
        return place;

    // Must come before the loop, which uses what lock() returns without a null check.
    pages.erase(
        std::remove_if(pages.begin(), pages.end(), [](const std::weak_ptr<AtlasPage>& page) { return page.expired(); }),
        pages.end());
    // Earlier pages first, so pictures gather in the fewest pages and a page
    // whose pictures went empties and goes.
    for (const std::weak_ptr<AtlasPage>& weak : pages) {
        std::shared_ptr<AtlasPage> page = weak.lock();
        if (page->reserve(width, height, place.x, place.y)) {
            place.page = std::move(page);
            return place;
        }
    }
    auto page = std::make_shared<AtlasPage>(pageWidth, edge);
    if (page->getTextureID() == 0 || !page->reserve(width, height, place.x, place.y))
        return AtlasPlace();
    pages.push_back(page);
    place.page = std::move(page);
    return place;
}

int Atlas::pageCount() const
{
    return static_cast<int>(std::count_if(pages.begin(), pages.end(),
                                          [](const std::weak_ptr<AtlasPage>& page) { return !page.expired(); }));
}

} // namespace plenko
