#include "plenko/node/sprite.h"

#include "plenko/base/director.h"
#include "plenko/base/internal/windowcheck.h"
#include "plenko/base/math.h"
#include "plenko/node/internal/drawwalk.h"
#include "plenko/node/internal/screentransform.h"
#include "plenko/render/internal/quadbatch.h"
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

Sprite::Sprite() : flipX(false), flipY(false), color(255, 255, 255)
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

Sprite::~Sprite()
{
    --Ref::s_objectcount;
}

bool Sprite::hasPicture() const
{
    return texture && texture->getTextureID() != 0;
}

void Sprite::draw()
{
    const bool fromWalk = DrawWalk::enter();
    // An invisible sprite is skipped whole: its actions do not advance and
    // its children are not drawn.
    if (!visible)
        return;
    if (texture) {
        const unsigned int textureId = texture->getTextureID();
        if (textureId != 0)
            drawQuad(textureId);
    }
    stepAndDrawChildren();
    DrawWalk::leave(fromWalk);
}

// Every sprite runs this every frame: one walk up the parents for the whole
// transform, and each texture value read once.
void Sprite::drawQuad(unsigned int textureId)
{
    const Vec2& picture = texture->getRect();
    const Vec2 anchor(picture.x * anchorPoint.x, picture.y * anchorPoint.y);
    const Vec2 corners[4] = {
        Vec2(-anchor.x, -anchor.y),
        Vec2(picture.x - anchor.x, -anchor.y),
        Vec2(picture.x - anchor.x, picture.y - anchor.y),
        Vec2(-anchor.x, picture.y - anchor.y),
    };

    Vec2 globalPosition;
    float angle;
    Vec2 globalScale;
    getGlobalTransform(globalPosition, angle, globalScale);
    const ScreenTransform toScreen(globalPosition, angle, globalScale);

    const int* cornerOf = kCornerOfPair[(flipX ? 1 : 0) + (flipY ? 2 : 0)];
    float device[8];
    for (int pair = 0; pair < 4; ++pair) {
        // The corners are relative to the anchor, so the picture turns
        // about it.
        const Vec2 vertex = toScreen.toDevice(corners[cornerOf[pair]]);
        device[2 * pair] = vertex.x;
        device[2 * pair + 1] = vertex.y;
    }
    QuadBatch::shared().add(textureId, tinted(color, opacity), device, texture->getCoord2fPoints());
}

void Sprite::draw1()
{
    if (!visible || !hasPicture())
        return;

    const Vec2& window = Director::getInstance()->getWindowSize();
    const Vec2& picture = texture->getRect();
    const Vec2 position = getGlobalPosition();
    const Vec2 globalScale = getGlobalScale();

    // The scale acts about the picture's centre, not about the anchor point.
    const float centreX = position.x + picture.x * (0.5f - anchorPoint.x);
    const float centreY = position.y + picture.y * (0.5f - anchorPoint.y);
    const float halfW = picture.x * globalScale.x / 2.0f;
    const float halfH = picture.y * globalScale.y / 2.0f;
    const float left = (centreX - halfW) * 2.0f / window.x - 1.0f;
    const float right = (centreX + halfW) * 2.0f / window.x - 1.0f;
    const float bottom = (centreY - halfH) * 2.0f / window.y - 1.0f;
    const float top = (centreY + halfH) * 2.0f / window.y - 1.0f;
    const float device[8] = {left, bottom, right, bottom, right, top, left, top};

    // Only a game calls this, never the tree's walk: nothing may wait when
    // it returns.
    QuadBatch& batch = QuadBatch::shared();
    batch.add(texture->getTextureID(), tinted(color, opacity), device, texture->getCoord2fPoints());
    batch.flush();
}

const Vec2& Sprite::getSize() const
{
    static const Vec2 none;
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
    texture.set(newTexture);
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
