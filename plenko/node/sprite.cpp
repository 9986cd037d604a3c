#include "plenko/node/sprite.h"

#include <algorithm>
#include <cmath>

#include "plenko/base/director.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/reloadnotices.h"
#include "plenko/base/internal/windowcheck.h"
#include "plenko/base/math.h"
#include "plenko/node/internal/globaltransform.h"
#include "plenko/node/internal/screentransform.h"
#include "plenko/render/internal/renderer.h"
#include "plenko/render/internal/sheetframes.h"
#include "plenko/render/internal/sheetparser.h"
#include "plenko/render/internal/texturecoverage.h"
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

} // namespace

Sprite::Sprite()
    : flipX(false), flipY(false), color(255, 255, 255), hasFrame(false), frameFits(true), frame(), frameCoords(),
      frameCoverageKnown(false), frameOpaque(false), frameVisible(), frameTexelPerPixel(false), seenReloads(0),
      plainRegion(false), askedRegion(), seenSheetGeneration(0), listenedTexture(nullptr), listenedSheet(nullptr)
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

Sprite* Sprite::createWithTexture(Texture2D* shown)
{
    Sprite* sprite = new Sprite;
    sprite->texture.set(shown);
    sprite->autorelease();
    ++Ref::s_objectcount;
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
    ReloadNotices::stopListening(listenedTexture, this);
    ReloadNotices::stopListening(listenedSheet, this);
    --Ref::s_objectcount;
}

bool Sprite::hasPicture() const
{
    return texture && texture->getTextureID() != 0 && (!hasFrame || frameFits);
}

bool Sprite::drawContent(const GlobalTransform& global)
{
    // An invisible sprite is skipped whole: its actions do not advance and
    // its children are not drawn.
    if (!visible)
        return false;
    if (hasPicture())
        drawQuad(texture->getTextureID(), global);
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

// Every sprite runs this every frame: each texture value is read once, and
// what fill saving needs only while it acts.
void Sprite::drawQuad(unsigned int textureId, const GlobalTransform& global)
{
    Vec2 corners[4];
    quadCorners(corners);
    const ScreenTransform toScreen(global);

    Renderer& renderer = *Renderer::current();
    PictureQuad quad;
    quad.texture = textureId;
    quad.coords = hasFrame ? frameCoords : texture->getCoord2fPoints();
    quad.colour = tinted(color, opacity);
    quad.blend = blendMode;
    quad.premultiplied = texture->hasPremultipliedAlpha();
    const int* cornerOf = kCornerOfPair[(flipX ? 1 : 0) + (flipY ? 2 : 0)];
    // The corners are relative to the anchor, so the picture turns about
    // it.
    for (int pair = 0; pair < 4; ++pair)
        quad.corners[pair] = toScreen.toWindow(corners[cornerOf[pair]]);
    ShownPicture shown;
    if (renderer.isSavingFill()) {
        describeShown(shown);
        quad.shown = &shown;
    }
    renderer.drawPicture(quad);
}

void Sprite::describeShown(ShownPicture& shown)
{
    shown.storedTurned = hasFrame && frame.rotated;
    if (!hasFrame) {
        shown.region = Rect(Vec2(), texture->getRect());
        shown.coverage = TextureCoverage::whole(*texture);
        return;
    }
    shown.region = frame.region;
    if (!frameCoverageKnown) {
        const Rect& r = frame.region;
        // A turned frame is stored with its sides swapped.
        const PictureCoverage coverage =
            TextureCoverage::of(*texture, frame.rotated ? Rect(r.x, r.y, r.height, r.width) : r);
        frameOpaque = coverage.opaque;
        frameVisible = coverage.visible;
        frameTexelPerPixel = coverage.texelPerPixel;
        frameCoverageKnown = true;
    }
    shown.coverage.opaque = frameOpaque;
    shown.coverage.visible = frameVisible;
    shown.coverage.texelPerPixel = frameTexelPerPixel;
}

void Sprite::draw1()
{
    Renderer* renderer = Renderer::current();
    if (!visible || !hasPicture() || !renderer)
        return;

    const Vec2& picture = getSize();
    const Vec2 position = getGlobalPosition();
    const Vec2 globalScale = getGlobalScale();

    // The scale acts about the picture's centre, not about the anchor point.
    const float centreX = position.x + picture.x * (0.5f - anchorPoint.x);
    const float centreY = position.y + picture.y * (0.5f - anchorPoint.y);
    const float halfW = picture.x * globalScale.x / 2.0f;
    const float halfH = picture.y * globalScale.y / 2.0f;
    float left = centreX - halfW;
    float right = centreX + halfW;
    float bottom = centreY - halfH;
    float top = centreY + halfH;
    if (hasFrame) {
        left += frame.offset.x * globalScale.x;
        right = left + frame.region.width * globalScale.x;
        bottom += frame.offset.y * globalScale.y;
        top = bottom + frame.region.height * globalScale.y;
    }
    PictureQuad quad;
    quad.texture = texture->getTextureID();
    quad.coords = hasFrame ? frameCoords : texture->getCoord2fPoints();
    quad.corners[0] = Vec2(left, bottom);
    quad.corners[1] = Vec2(right, bottom);
    quad.corners[2] = Vec2(right, top);
    quad.corners[3] = Vec2(left, top);
    quad.colour = tinted(color, opacity);
    quad.blend = blendMode;
    quad.premultiplied = texture->hasPremultipliedAlpha();
    // Only a game calls this, never the tree's walk: nothing may wait when
    // it returns.
    renderer->drawPicture(quad);
    renderer->flush();
}

const Vec2& Sprite::getSize() const
{
    static const Vec2 none;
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
    listenForReloads();
}

void Sprite::showSheetFrame(const std::shared_ptr<SheetFrames>& frames, const std::string& name)
{
    setSpriteFrame(frames->texture.get(), frames->find(name));
    sheet = frames;
    sheetFrameName = name;
    seenSheetGeneration = frames->generation;
    listenForReloads();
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
            listenForReloads();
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

void Sprite::listenForReloads()
{
    // A whole picture's size and coordinates are the texture's own: only a
    // frame has anything to work out again.
    const void* wantedTexture = hasFrame ? texture.get() : nullptr;
    const void* wantedSheet = hasFrame ? sheet.get() : nullptr;
    listenInstead(listenedTexture, wantedTexture);
    listenInstead(listenedSheet, wantedSheet);
}

void Sprite::listenInstead(const void*& listened, const void* wanted)
{
    if (wanted == listened)
        return;
    ReloadNotices::stopListening(listened, this);
    if (wanted)
        ReloadNotices::listen(wanted, this, &Sprite::takeReload);
    listened = wanted;
}

void Sprite::takeReload(void* sprite)
{
    static_cast<Sprite*>(sprite)->followReloads();
}

const SpriteSheet::Frame* Sprite::getSpriteFrame() const
{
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
