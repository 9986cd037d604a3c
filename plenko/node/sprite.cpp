#include "plenko/node/sprite.h"

#include <algorithm>
#include <cmath>

#include "plenko/base/director.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/windowcheck.h"
#include "plenko/base/math.h"
#include "plenko/node/internal/drawwalk.h"
#include "plenko/node/internal/screentransform.h"
#include "plenko/render/internal/quadbatch.h"
#include "plenko/render/internal/sheetframes.h"
#include "plenko/render/internal/sheetparser.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"

namespace plenko {

namespace {

// Which corner each texture-coordinate pair goes to, indexed by
// flipX + 2 * flipY. Corners and pairs are both numbered
//
//     3 ---- 2
//     |      |
//     0 ---- 1
//
// so mirroring left-right swaps 0<->1 and 3<->2, top-bottom swaps 0<->3 and
// 1<->2, and both together turn the picture by 180 degrees.
const int kCornerOfPair[4][4] = {
    {0, 1, 2, 3},
    {1, 0, 3, 2},
    {3, 2, 1, 0},
    {2, 3, 0, 1},
};

// The tint multiplies the texel colours (white leaves them as they are) and
// the opacity their alpha.
QuadColour tinted(const Color3B& color, float opacity)
{
    return QuadColour{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, opacity};
}

// Without std::floor, a library call on the baseline instruction set: this
// runs for many sprites every frame.
bool isWhole(float value)
{
    return std::fabs(value) < 8388608.0f && static_cast<float>(static_cast<int>(value)) == value;
}

bool onWholePixels(const Vec2& corner)
{
    return isWhole(corner.x) && isWhole(corner.y);
}

// True when a quad with these window corners (bottom-left, bottom-right,
// top-right, top-left of the picture shown) shows a width x height texel
// region one texel per pixel, its edges along the window's axes (turned by
// a multiple of 90 degrees, mirrored or not) and on whole pixels. Each
// pixel centre then samples a texel centre: the filter takes that texel
// alone and never reaches what lies beyond the region.
bool texelPerPixel(const Vec2 window[4], float width, float height)
{
    const Vec2 across = window[1] - window[0];
    const Vec2 up = window[3] - window[0];
    const Vec2 opposite = window[2] - window[1];
    if (opposite.x != up.x || opposite.y != up.y)
        return false;
    const bool upright = across.y == 0.0f && up.x == 0.0f && std::fabs(across.x) == width && std::fabs(up.y) == height;
    const bool sideways = across.x == 0.0f && up.y == 0.0f && std::fabs(across.y) == width && std::fabs(up.x) == height;
    if (!upright && !sideways)
        return false;
    for (int k = 0; k < 4; ++k)
        if (!onWholePixels(window[k]))
            return false;
    return true;
}

// How far inside a picture's edge, in texels, the samples of the pixels drawn
// without blending stay beyond the half texel the filter reaches: far more
// than the renderer's rounding of a sample's place, far less than a pixel.
constexpr double kInteriorMargin = 1.0 / 256.0;

// Split drawing costs four more draw calls; below this many interior pixels
// they would cost more than blending saves.
constexpr int kLeastSplitInterior = 128 * 128;

// Along one window axis, a quad from `low` to `high` (window pixels) showing
// `texels` texels: the pixels it may cover ([first, end) of `covered`, inside
// the window of `windowPixels`) and those whose sample lies at least half a
// texel and the margin inside the picture ([first, end) of `interior`).
void interiorSpan(float low, float high, float texels, float windowPixels, int covered[2], int interior[2])
{
    const double window = windowPixels;
    const auto clampTo = [](double value, double least, double most) { return std::min(std::max(value, least), most); };
    const double coveredFirst = clampTo(std::floor(low), 0.0, window);
    const double coveredEnd = clampTo(std::ceil(high), coveredFirst, window);
    // A pixel x samples (x + 0.5 - low) / perTexel texels from the edge.
    const double inset = (0.5 + kInteriorMargin) * ((static_cast<double>(high) - low) / texels);
    const double first = clampTo(std::ceil(low + inset - 0.5), coveredFirst, coveredEnd);
    const double end = clampTo(std::floor(high - inset - 0.5) + 1.0, first, coveredEnd);
    covered[0] = static_cast<int>(coveredFirst);
    covered[1] = static_cast<int>(coveredEnd);
    interior[0] = static_cast<int>(first);
    interior[1] = static_cast<int>(end);
}

} // namespace

Sprite::Sprite()
    : flipX(false), flipY(false), color(255, 255, 255), hasFrame(false), frameFits(true), frame(), frameCoords(),
      frameCoverageKnown(false), frameCoverage(), seenReloads(0), plainRegion(false), askedRegion(),
      seenSheetGeneration(0)
{
    requireWindow("Sprite");
}

Sprite* Sprite::create(const std::string& fileName)
{
    Sprite* sprite = new Sprite;
    sprite->texture.set(TextureCache::getInstance()->addFile(fileName));
    sprite->autorelease();
    ++Ref::s_objectcount;
    return sprite;
}

Sprite* Sprite::create(const std::string& fileName, const Rect& region)
{
    Sprite* sprite = create(fileName);
    sprite->setTextureRect(region);
    return sprite;
}

Sprite* Sprite::createFromSheet(SpriteSheet* sheet, const std::string& name)
{
    Sprite* sprite = new Sprite;
    sprite->autorelease();
    ++Ref::s_objectcount;
    const SpriteSheet::Frame* found = sheet ? sheet->getFrame(name) : nullptr;
    if (found) {
        sprite->showSheetFrame(sheet->sheetFrames(), name);
    } else if (!sheet) {
        logAt(LogLevel::Warning, "[Sprite]: no sheet to take frame \"%s\" from: nothing is drawn", name.c_str());
    } else if (sheet->isLoaded()) {
        logAt(LogLevel::Warning, "[Sprite]: %s has no frame \"%s\": nothing is drawn", sheet->getFileName().c_str(),
              name.c_str());
    }
    return sprite;
}

Sprite::~Sprite()
{
    --Ref::s_objectcount;
}

bool Sprite::hasPicture() const
{
    return texture && texture->getTextureID() != 0 && (!hasFrame || frameFits);
}

bool Sprite::drawContent()
{
    // An invisible sprite is skipped whole: its actions do not advance and
    // its children are not drawn.
    if (!visible)
        return false;
    followReloads();
    if (hasPicture())
        drawQuad(texture->getTextureID());
    return true;
}

void Sprite::quadCorners(Vec2 corners[4]) const
{
    const Vec2& size = getSize();
    const Vec2 anchor(size.x * anchorPoint.x, size.y * anchorPoint.y);
    // A trimmed frame's quad sits inside the untrimmed size; mirroring moves
    // it to the mirrored place, as it would move had the picture not been
    // trimmed.
    float left = 0.0f;
    float bottom = 0.0f;
    float width = size.x;
    float height = size.y;
    if (hasFrame) {
        width = frame.region.width;
        height = frame.region.height;
        left = flipX ? size.x - frame.offset.x - width : frame.offset.x;
        bottom = flipY ? size.y - frame.offset.y - height : frame.offset.y;
    }
    corners[0] = Vec2(left - anchor.x, bottom - anchor.y);
    corners[1] = Vec2(left + width - anchor.x, bottom - anchor.y);
    corners[2] = Vec2(left + width - anchor.x, bottom + height - anchor.y);
    corners[3] = Vec2(left - anchor.x, bottom + height - anchor.y);
}

// Every sprite runs this every frame: one walk up the parents for the whole
// transform, and each texture value read once.
void Sprite::drawQuad(unsigned int textureId)
{
    Vec2 corners[4];
    quadCorners(corners);

    Vec2 globalPosition;
    float angle;
    Vec2 globalScale;
    getGlobalTransform(globalPosition, angle, globalScale);
    const ScreenTransform toScreen(globalPosition, angle, globalScale);

    const int* cornerOf = kCornerOfPair[(flipX ? 1 : 0) + (flipY ? 2 : 0)];
    Vec2 window[4];
    float device[8];
    for (int pair = 0; pair < 4; ++pair) {
        // The corners are relative to the anchor, so the picture turns
        // about it.
        window[pair] = toScreen.toWindow(corners[cornerOf[pair]]);
        const Vec2 vertex = toScreen.windowToDevice(window[pair]);
        device[2 * pair] = vertex.x;
        device[2 * pair + 1] = vertex.y;
    }
    const float* coords = hasFrame ? frameCoords : texture->getCoord2fPoints();
    const QuadColour colour = tinted(color, opacity);
    QuadBatch& batch = QuadBatch::shared();
    if (batch.isSavingFill() && addSavingFill(window, device, coords, colour, textureId))
        return;
    batch.add(textureId, colour, device, coords);
}

bool Sprite::addSavingFill(const Vec2 window[4], const float* device, const float* coords, const QuadColour& colour,
                           unsigned int textureId)
{
    // Most pictures are neither opaque nor framed by transparent margins:
    // a few comparisons leave them to the caller.
    const PictureCoverage& coverage = shownCoverage();
    const Rect region = hasFrame ? frame.region : Rect(Vec2(), texture->getRect());
    const Rect& visible = coverage.visible;
    const bool margins = visible.x != region.x || visible.y != region.y || visible.width != region.width ||
                         visible.height != region.height;
    if (!coverage.opaque && !margins)
        return false;
    if (texelPerPixel(window, region.width, region.height)) {
        if (coverage.opaque) {
            QuadBatch::shared().add(textureId, colour, device, coords, true);
            return true;
        }
        return addTrimmed(window, device, coords, colour, textureId, region);
    }
    return coverage.opaque && opacity == 1.0f && addSplit(window, device, coords, colour, textureId, region);
}

bool Sprite::addSplit(const Vec2 window[4], const float* device, const float* coords, const QuadColour& colour,
                      unsigned int textureId, const Rect& region)
{
    const bool upright = window[0].y == window[1].y && window[1].x == window[2].x && window[2].y == window[3].y &&
                         window[3].x == window[0].x;
    const bool sideways = window[0].x == window[1].x && window[1].y == window[2].y && window[2].x == window[3].x &&
                          window[3].y == window[0].y;
    if (!(upright || sideways))
        return false;
    // Small quads, most sprites, go no further.
    if (std::fabs((window[2].x - window[0].x) * (window[2].y - window[0].y)) < kLeastSplitInterior)
        return false;
    const Vec2 shown(region.width, region.height);
    const Vec2& windowSize = Director::getInstance()->getWindowSize();
    int coveredX[2], coveredY[2], interiorX[2], interiorY[2];
    interiorSpan(std::min(window[0].x, window[2].x), std::max(window[0].x, window[2].x), upright ? shown.x : shown.y,
                 windowSize.x, coveredX, interiorX);
    interiorSpan(std::min(window[0].y, window[2].y), std::max(window[0].y, window[2].y), upright ? shown.y : shown.x,
                 windowSize.y, coveredY, interiorY);
    if ((interiorX[1] - interiorX[0]) * (interiorY[1] - interiorY[0]) < kLeastSplitInterior)
        return false;
    QuadBatch::shared().addWithOpaqueInterior(textureId, colour, device, coords,
                                              PixelBox{interiorX[0], interiorY[0], interiorX[1], interiorY[1]},
                                              PixelBox{coveredX[0], coveredY[0], coveredX[1], coveredY[1]});
    return true;
}

const PictureCoverage& Sprite::shownCoverage()
{
    if (!hasFrame)
        return texture->getCoverage();
    if (!frameCoverageKnown) {
        const Rect& r = frame.region;
        // A turned frame is stored with its sides swapped.
        frameCoverage = texture->coverageOf(frame.rotated ? Rect(r.x, r.y, r.height, r.width) : r);
        frameCoverageKnown = true;
    }
    return frameCoverage;
}

bool Sprite::addTrimmed(const Vec2 window[4], const float* device, const float* coords, const QuadColour& colour,
                        unsigned int textureId, const Rect& region)
{
    const Rect& visible = shownCoverage().visible;
    QuadBatch& batch = QuadBatch::shared();
    // Each pixel the quad covers samples one texel at its centre: a pixel
    // over a fully transparent texel is left as it is, so the quad can stop
    // at the visible texels. Its corners stay on whole pixels and the
    // texture coordinates of its pixels round to the same texel centres.
    // Only for whole-texel regions stored upright; others are drawn whole.
    const bool wholeTexels = std::floor(region.x) == region.x && std::floor(region.y) == region.y &&
                             std::floor(region.width) == region.width && std::floor(region.height) == region.height;
    if (!wholeTexels || (hasFrame && frame.rotated))
        return false;
    if (visible.width == 0.0f || visible.height == 0.0f) {
        // A quad of no area at the last corner fills nothing and leaves the
        // colour and texture coordinates the whole quad would have left.
        const float none[8] = {device[6], device[7], device[6], device[7], device[6], device[7], device[6], device[7]};
        const float last[8] = {coords[6], coords[7], coords[6], coords[7], coords[6], coords[7], coords[6], coords[7]};
        batch.add(textureId, colour, none, last);
        return true;
    }
    // The visible rectangle in the upright picture: a from its left edge,
    // b up from its bottom edge, in texels.
    const float a[2] = {visible.x - region.x, visible.x + visible.width - region.x};
    const float b[2] = {region.y + region.height - visible.y - visible.height, region.y + region.height - visible.y};
    if (a[0] == 0.0f && b[0] == 0.0f && a[1] == region.width && b[1] == region.height)
        return false;
    const Vec2& factors = deviceFactors();
    float trimmedDevice[8];
    // One texel along each of the picture's axes, in window pixels: exact,
    // as the quad shows one texel per pixel.
    const Vec2 across = (window[1] - window[0]) / region.width;
    const Vec2 up = (window[3] - window[0]) / region.height;
    float trimmedCoords[8];
    const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        const float ka = a[corner[k][0]];
        const float kb = b[corner[k][1]];
        const Vec2 at = window[0] + across * ka + up * kb;
        trimmedDevice[2 * k] = at.x * factors.x - 1.0f;
        trimmedDevice[2 * k + 1] = at.y * factors.y - 1.0f;
        const float fa = ka / region.width;
        const float fb = kb / region.height;
        for (int c = 0; c < 2; ++c)
            trimmedCoords[2 * k + c] = coords[c] + (coords[2 + c] - coords[c]) * fa + (coords[6 + c] - coords[c]) * fb;
    }
    batch.add(textureId, colour, trimmedDevice, trimmedCoords);
    return true;
}

void Sprite::draw1()
{
    followReloads();
    if (!visible || !hasPicture())
        return;

    const Vec2& window = Director::getInstance()->getWindowSize();
    const Vec2& picture = getSize();
    const Vec2 position = getGlobalPosition();
    const Vec2 globalScale = getGlobalScale();

    // The scale acts about the picture's centre, not about the anchor point.
    const float centreX = position.x + picture.x * (0.5f - anchorPoint.x);
    const float centreY = position.y + picture.y * (0.5f - anchorPoint.y);
    const float halfW = picture.x * globalScale.x / 2.0f;
    const float halfH = picture.y * globalScale.y / 2.0f;
    float quadLeft = centreX - halfW;
    float quadRight = centreX + halfW;
    float quadBottom = centreY - halfH;
    float quadTop = centreY + halfH;
    if (hasFrame) {
        quadLeft += frame.offset.x * globalScale.x;
        quadRight = quadLeft + frame.region.width * globalScale.x;
        quadBottom += frame.offset.y * globalScale.y;
        quadTop = quadBottom + frame.region.height * globalScale.y;
    }
    const float left = quadLeft * 2.0f / window.x - 1.0f;
    const float right = quadRight * 2.0f / window.x - 1.0f;
    const float bottom = quadBottom * 2.0f / window.y - 1.0f;
    const float top = quadTop * 2.0f / window.y - 1.0f;
    const float device[8] = {left, bottom, right, bottom, right, top, left, top};
    const float* coords = hasFrame ? frameCoords : texture->getCoord2fPoints();

    // Only a game calls this, never the tree's walk: nothing may wait when
    // it returns.
    QuadBatch& batch = QuadBatch::shared();
    batch.add(texture->getTextureID(), tinted(color, opacity), device, coords);
    batch.flush();
}

const Vec2& Sprite::getSize() const
{
    static const Vec2 none;
    catchUp();
    if (hasFrame)
        return frame.sourceSize;
    return texture ? texture->getRect() : none;
}

Vec2 Sprite::getContentSize() const
{
    return getSize();
}

Rect Sprite::getContentRect() const
{
    const Vec2& picture = getSize();
    return Rect(Vec2(-picture.x * anchorPoint.x, -picture.y * anchorPoint.y), picture);
}

Texture2D* Sprite::getTexture2D() const
{
    return texture.get();
}

void Sprite::setTexture2D(Texture2D* newTexture)
{
    setSpriteFrame(newTexture, nullptr);
}

void Sprite::setTextureRect(const Rect& region)
{
    SpriteSheet::Frame plain;
    plain.region = region;
    plain.sourceSize = Vec2(region.width, region.height);
    setSpriteFrame(texture.get(), &plain);
    plainRegion = true;
    askedRegion = region;
}

Rect Sprite::getTextureRect() const
{
    catchUp();
    if (hasFrame)
        return frame.region;
    const Vec2& picture = getSize();
    return Rect(0.0f, 0.0f, picture.x, picture.y);
}

void Sprite::setSpriteFrame(Texture2D* newTexture, const SpriteSheet::Frame* newFrame)
{
    texture.set(newTexture);
    hasFrame = newFrame != nullptr;
    frameFits = true;
    plainRegion = false;
    sheet.reset();
    sheetFrameName.clear();
    if (hasFrame) {
        frame = *newFrame;
        applyFrame();
    }
}

void Sprite::showSheetFrame(const std::shared_ptr<SheetFrames>& frames, const std::string& name)
{
    setSpriteFrame(frames->texture.get(), frames->find(name));
    sheet = frames;
    sheetFrameName = name;
    seenSheetGeneration = frames->generation;
}

void Sprite::followReloads()
{
    if (!hasFrame)
        return;
    if (sheet && sheet->generation != seenSheetGeneration) {
        seenSheetGeneration = sheet->generation;
        if (const SpriteSheet::Frame* renewed = sheet->find(sheetFrameName)) {
            texture.set(sheet->texture.get());
            frame = *renewed;
            applyFrame();
            return;
        }
    }
    if (!texture || texture->getReloadCount() == seenReloads)
        return;
    if (plainRegion) {
        // Cut to the picture, from the region as asked, so a picture that
        // grows back gives the whole region again.
        const Vec2& picture = texture->getRect();
        const float left = std::max(askedRegion.x, 0.0f);
        const float top = std::max(askedRegion.y, 0.0f);
        const float right = std::min(askedRegion.x + askedRegion.width, picture.x);
        const float bottom = std::min(askedRegion.y + askedRegion.height, picture.y);
        frame.region = Rect(left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f));
        frame.sourceSize = Vec2(frame.region.width, frame.region.height);
    }
    applyFrame();
}

void Sprite::catchUp() const
{
    // The accessors are const for the caller; what they catch up with is
    // the picture's state, not the sprite's.
    const_cast<Sprite*>(this)->followReloads();
}

const SpriteSheet::Frame* Sprite::getSpriteFrame() const
{
    catchUp();
    return hasFrame ? &frame : nullptr;
}

void Sprite::applyFrame()
{
    const Vec2 picture = texture ? texture->getRect() : Vec2();
    seenReloads = texture ? texture->getReloadCount() : 0;
    const Rect& r = frame.region;
    frameCoverageKnown = false;
    frameFits = frameFitsPicture(frame, picture);
    if (!frameFits) {
        const std::string& file = texture ? texture->getFileName() : std::string();
        logAt(LogLevel::Warning,
              "[Sprite]: region (%g, %g, %g x %g) is not inside the picture %s (%g x %g): nothing "
              "is drawn",
              r.x, r.y, r.width, r.height, file.empty() ? "(none)" : file.c_str(), picture.x, picture.y);
        return;
    }

    // Picture pixels (u right, v down from the top-left corner) to texture
    // coordinates, through the whole picture's corners, so BMP pictures
    // (stored bottom row first) come out upright too.
    const float* whole = texture->getCoord2fPoints();
    const float sLeft = whole[0], sRight = whole[2], tBottom = whole[1], tTop = whole[7];
    auto put = [&](int corner, float u, float v) {
        frameCoords[2 * corner] = sLeft + (sRight - sLeft) * (u / picture.x);
        frameCoords[2 * corner + 1] = tTop + (tBottom - tTop) * (v / picture.y);
    };
    const float x0 = r.x;
    const float y0 = r.y;
    if (!frame.rotated) {
        const float x1 = r.x + r.width, y1 = r.y + r.height;
        put(0, x0, y1);
        put(1, x1, y1);
        put(2, x1, y0);
        put(3, x0, y0);
        return;
    }
    // Stored turned clockwise: the upright top edge runs down the stored
    // right edge, so the upright bottom-left corner is the stored top-left.
    const float x1 = r.x + r.height, y1 = r.y + r.width;
    put(0, x0, y0);
    put(1, x0, y1);
    put(2, x1, y1);
    put(3, x1, y0);
}

void Sprite::setColor(const Color3B& tint)
{
    color = tint;
}

const Color3B& Sprite::getColor() const
{
    return color;
}

bool Sprite::getFlipX() const
{
    return flipX;
}

void Sprite::setFlipX(bool flip)
{
    flipX = flip;
}

bool Sprite::getFlipY() const
{
    return flipY;
}

void Sprite::setFlipY(bool flip)
{
    flipY = flip;
}

} // namespace plenko
