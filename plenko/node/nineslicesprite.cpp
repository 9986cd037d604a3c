/*
 * Draws a picture as a three by three grid whose corners keep their pixel size while the edges and
 * middle stretch or repeat. The create functions store the insets and a texture with the region to
 * cut from it; the setters only change stored values. drawContent works the grid out afresh at
 * each draw, once in picture pixels (y down) and once in node pixels (y up), and pairs the two.
 * Each cell then goes through drawCell, which splits it into copies when tiled, and drawPart,
 * which turns one piece into a textured quad for the renderer.
 */
#include "plenko/node/nineslicesprite.h"

#include <algorithm>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/windowcheck.h"
#include "plenko/node/internal/globaltransform.h"
#include "plenko/node/internal/screentransform.h"
#include "plenko/render/internal/renderer.h"
#include "plenko/render/internal/sheetparser.h"
#include "plenko/render/spritesheet.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"

namespace plenko {

namespace {

// Below this many picture pixels a part is stretched even when tiled: its
// copies would be countless.
constexpr float kSmallestTile = 1.0f;

// The comparison is false for NaN too, so that also becomes 0, and no stored size or inset is
// negative or NaN.
float notNegative(float value)
{
    return value > 0.0f ? value : 0.0f;
}

} // namespace

NineSliceSprite::NineSliceSprite()
    : whole(true), region(), drawable(true), size(), sized(false), insets(), tiled(false), color(255, 255, 255)
{
    requireWindow("NineSliceSprite");
}

NineSliceSprite::~NineSliceSprite() = default;

NineSliceSprite* NineSliceSprite::create(const std::string& fileName, const SliceInsets& insets)
{
    return createWithTexture(TextureCache::getInstance()->addFile(fileName), insets);
}

NineSliceSprite* NineSliceSprite::createWithTexture(Texture2D* shown, const SliceInsets& insets)
{
    auto* made = new NineSliceSprite;
    made->autorelease();
    made->setInsets(insets);
    // The empty region is never read while the whole picture is shown: shownRegion asks the
    // texture instead.
    made->show(shown, Rect(), true);
    return made;
}

NineSliceSprite* NineSliceSprite::createFromSheet(SpriteSheet* sheet, const std::string& name,
                                                  const SliceInsets& insets)
{
    auto* made = new NineSliceSprite;
    made->autorelease();
    made->setInsets(insets);
    // A missing sheet and an unknown name both end up as a null frame, so one branch handles them.
    const SpriteSheet::Frame* frame = sheet ? sheet->getFrame(name) : nullptr;
    if (!frame) {
        // show is not called on this path, so the node has no texture and its content size is 0 by
        // 0 until one is set.
        made->drawable = false;
        if (sheet && sheet->isLoaded())
            logAt(LogLevel::Warning, "[NineSliceSprite]: %s has no frame \"%s\": nothing is drawn",
                  sheet->getFileName().c_str(), name.c_str());
        else if (!sheet)
            logAt(LogLevel::Warning, "[NineSliceSprite]: no sheet to take frame \"%s\" from: nothing is drawn",
                  name.c_str());
        return made;
    }
    made->show(sheet->getTexture2D(), frame->region, false);
    // The region is already stored by now, so a turned frame still reports its size; only the
    // drawing is switched off.
    if (frame->rotated) {
        made->drawable = false;
        logAt(LogLevel::Warning, "[NineSliceSprite]: frame \"%s\" of %s is stored turned: nothing is drawn",
              name.c_str(), sheet->getFileName().c_str());
    }
    return made;
}

void NineSliceSprite::show(Texture2D* shown, const Rect& cut, bool wholePicture)
{
    texture.set(shown);
    whole = wholePicture;
    region = cut;
}

Rect NineSliceSprite::shownRegion() const
{
    // Asked of the texture on each call, so a picture reloaded at another size is followed.
    // Without a texture the result is empty.
    if (whole || !texture)
        return Rect(Vec2(), texture ? texture->getRect() : Vec2());
    return region;
}

void NineSliceSprite::setContentSize(const Vec2& wanted)
{
    size = Vec2(notNegative(wanted.x), notNegative(wanted.y));
    // A flag of its own, because 0 by 0 is a valid size that draws nothing and must not fall back
    // to the picture's.
    sized = true;
}

Vec2 NineSliceSprite::getContentSize() const
{
    if (sized)
        return size;
    const Rect shown = shownRegion();
    return Vec2(shown.width, shown.height);
}

Rect NineSliceSprite::getContentRect() const
{
    const Vec2 shown = getContentSize();
    // A 100 by 40 size anchored at (0.5, 0.5) starts at (-50, -20).
    return Rect(Vec2(-shown.x * anchorPoint.x, -shown.y * anchorPoint.y), shown);
}

void NineSliceSprite::setInsets(const SliceInsets& given)
{
    // Not limited to the picture here: drawContent does that for the region it finds, so the
    // insets can be set before there is a texture.
    insets.left = notNegative(given.left);
    insets.right = notNegative(given.right);
    insets.top = notNegative(given.top);
    insets.bottom = notNegative(given.bottom);
}

const SliceInsets& NineSliceSprite::getInsets() const
{
    return insets;
}

void NineSliceSprite::setTiled(bool on)
{
    tiled = on;
}

bool NineSliceSprite::isTiled() const
{
    return tiled;
}

void NineSliceSprite::setColor(const Color3B& tint)
{
    color = tint;
}

const Color3B& NineSliceSprite::getColor() const
{
    return color;
}

Texture2D* NineSliceSprite::getTexture2D() const
{
    return texture.get();
}

bool NineSliceSprite::drawContent(const GlobalTransform& global)
{
    if (!visible)
        return false;
    // Returns true although nothing is drawn, so the children still are; only an invisible node
    // returns false.
    if (!drawable || !texture || texture->getTextureID() == 0 || !Renderer::current())
        return true;
    const Rect from = shownRegion();
    SpriteSheet::Frame cut;
    cut.region = from;
    // A reloaded picture may no longer hold the region.
    if (!whole && !frameFitsPicture(cut, texture->getRect()))
        return true;
    const Vec2 shown = getContentSize();
    if (shown.x <= 0.0f || shown.y <= 0.0f || from.width <= 0.0f || from.height <= 0.0f)
        return true;

    // Where the picture is cut (u right, v down), the insets kept inside it.
    const float left = std::min(insets.left, from.width);
    // The left inset is served first and the right one gets what remains, so the cuts never cross:
    // 20 and 20 on a 30 pixel picture become 20 and 10, with no middle.
    const float right = std::min(insets.right, from.width - left);
    const float top = std::min(insets.top, from.height);
    const float bottom = std::min(insets.bottom, from.height - top);
    const float us[4] = {from.x, from.x + left, from.x + from.width - right, from.x + from.width};
    const float vs[4] = {from.y, from.y + top, from.y + from.height - bottom, from.y + from.height};
    // Where the parts go (y up), corners shrunk alike when they do not fit.
    const float fitX = left + right > shown.x ? shown.x / (left + right) : 1.0f;
    // Insets of 20 and 20 in a height of 30 give 0.75, so both corners become 15 high and the
    // middle row vanishes.
    const float fitY = top + bottom > shown.y ? shown.y / (top + bottom) : 1.0f;
    const Vec2 origin(-shown.x * anchorPoint.x, -shown.y * anchorPoint.y);
    const float xs[4] = {origin.x, origin.x + left * fitX, origin.x + shown.x - right * fitX, origin.x + shown.x};
    // Runs upwards, so the bottom inset comes first here while vs starts with the top one; the row
    // index into vs is reversed for that reason.
    const float ys[4] = {origin.y, origin.y + bottom * fitY, origin.y + shown.y - top * fitY, origin.y + shown.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect to(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
            // Row 0 is the bottom: the picture's last rows.
            const Rect part(us[column], vs[2 - row], us[column + 1] - us[column], vs[3 - row] - vs[2 - row]);
            // A cell without picture pixels is left undrawn even if it has room: insets of 15 and
            // 15 on a 30 pixel picture leave a gap between the corners at width 100.
            if (to.width > 0.0f && to.height > 0.0f && part.width > 0.0f && part.height > 0.0f)
                drawCell(to, part, tiled && column == 1, tiled && row == 1, global);
        }
    }
    return true;
}

void NineSliceSprite::drawCell(const Rect& to, const Rect& from, bool tileX, bool tileY,
                               const GlobalTransform& global) const
{
    // A stretched axis takes the cell's full length as its step, so its loop runs once. A tiled
    // step is at least one pixel, so both loops advance.
    const bool acrossX = tileX && from.width >= kSmallestTile;
    const bool acrossY = tileY && from.height >= kSmallestTile;
    const float stepX = acrossX ? from.width : to.width;
    const float stepY = acrossY ? from.height : to.height;
    for (float y = 0.0f; y < to.height; y += stepY) {
        const float high = std::min(stepY, to.height - y);
        // Copies go up from the bottom: one cut at the top shows the part's
        // lower rows.
        const float pictureHigh = acrossY ? high : from.height;
        for (float x = 0.0f; x < to.width; x += stepX) {
            // A 16 pixel part across 40 pixels gives copies at 0, 16 and 32, the last one 8 wide
            // and showing the part's left 8 pixels.
            const float wide = std::min(stepX, to.width - x);
            const float pictureWide = acrossX ? wide : from.width;
            drawPart(Rect(to.x + x, to.y + y, wide, high),
                     Rect(from.x, from.y + from.height - pictureHigh, pictureWide, pictureHigh), global);
        }
    }
}

void NineSliceSprite::drawPart(const Rect& to, const Rect& from, const GlobalTransform& global) const
{
    // Picture pixels to texture coordinates through the whole picture's
    // corners, as Sprite's regions are, so BMP pictures come out upright.
    const float* wholeCoords = texture->getCoord2fPoints();
    const Vec2& picture = texture->getRect();
    const float sLeft = wholeCoords[0], sRight = wholeCoords[2], tBottom = wholeCoords[1], tTop = wholeCoords[7];
    const auto s = [&](float u) { return sLeft + (sRight - sLeft) * (u / picture.x); };
    const auto t = [&](float v) { return tTop + (tBottom - tTop) * (v / picture.y); };
    const float u0 = from.x, u1 = from.x + from.width, v0 = from.y, v1 = from.y + from.height;
    // Lower left, lower right, upper right, upper left, the same order as the corners below. v1
    // goes with the lower corners because v runs down the picture.
    const float coords[8] = {s(u0), t(v1), s(u1), t(v1), s(u1), t(v0), s(u0), t(v0)};

    const ScreenTransform toScreen(global);
    PictureQuad quad;
    quad.texture = texture->getTextureID();
    quad.coords = coords;
    quad.corners[0] = toScreen.toWindow(Vec2(to.x, to.y));
    quad.corners[1] = toScreen.toWindow(Vec2(to.x + to.width, to.y));
    quad.corners[2] = toScreen.toWindow(Vec2(to.x + to.width, to.y + to.height));
    quad.corners[3] = toScreen.toWindow(Vec2(to.x, to.y + to.height));
    // Tint channels go from 0 to 255 down to 0 to 1; opacity is passed on as stored.
    quad.colour = QuadColour{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, opacity};
    quad.blend = blendMode;
    quad.premultiplied = texture->hasPremultipliedAlpha();
    quad.skipOffWindow = true;
    // drawContent has already checked that there is a current renderer and a texture; a new caller
    // must do the same.
    Renderer::current()->drawPicture(quad);
}

} // namespace plenko
