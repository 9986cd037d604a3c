#pragma once

#include <string>

#include "plenko/base/color3b.h"
#include "plenko/base/export.h"
#include "plenko/base/refptr.h"
#include "plenko/node/node.h"

namespace plenko {

class Texture2D;

/// A node that shows one picture: a single textured quad the size of the
/// picture, placed by the node's global position, anchor point, scale and
/// rotation, faded by its opacity and optionally mirrored on either axis.
///
/// Ownership: create() returns an autoreleased sprite; a parent (addChild)
/// or another holder keeps it. The sprite holds one reference on its
/// texture for its whole life (the texture cache holds another).
/// Failure: a picture that cannot be loaded gives an empty texture (size
/// 0 x 0, texture id 0); such a sprite draws no quad but still steps its
/// actions and draws its children. Main thread only; draw() needs the GL
/// context current.
class PLENKO_API Sprite : public Node {
public:
    /// A sprite showing fileName, through the texture cache; autoreleased.
    /// Adds 1 to Ref::s_objectcount. Never null.
    static Sprite* create(const std::string& fileName);
    /// Takes 1 off Ref::s_objectcount and releases the texture.
    ~Sprite() override;

    /// Draws the quad unless invisible (then nothing at all: no actions, no
    /// children), then steps the actions and draws the children on top.
    void draw() override;
    /// An older way of drawing the quad: no rotation, no mirroring, scale
    /// about the picture's centre, and neither actions nor children.
    void draw1();

    /// The picture's size in pixels (the texture's rect), unscaled; (0, 0)
    /// for an empty texture. This class's own name for getContentSize(),
    /// kept beside it: both give the same size.
    const Vec2& getSize() const;
    /// The picture's size, as getSize() gives it (the name every node
    /// answers).
    Vec2 getContentSize() const override;
    /// The picture placed by the anchor point: (-size * anchor, size). An
    /// empty texture gives Rect().
    Rect getContentRect() const override;
    /// The texture shown; not retained for the caller.
    Texture2D* getTexture2D() const;
    /// Retains texture, then releases the old one (setting the same texture
    /// again keeps it alive).
    void setTexture2D(Texture2D* texture);

    /// A tint multiplied with the picture's colours: white (the default)
    /// leaves them as they are, (255, 0, 0) keeps only their red. The
    /// opacity still fades the result.
    void setColor(const Color3B& color);
    /// The tint set with setColor; white by default.
    const Color3B& getColor() const;

    /// Whether the picture is mirrored left-right.
    bool getFlipX() const;
    /// Mirrors the picture left-right.
    void setFlipX(bool flip);
    /// Whether the picture is mirrored top-bottom.
    bool getFlipY() const;
    /// Mirrors the picture top-bottom.
    void setFlipY(bool flip);

private:
    PLENKO_TEST_ACCESS

    Sprite();
    /// False for an empty texture: nothing to bind, nothing to draw.
    bool hasPicture() const;
    /// The quad of draw(): turned, scaled, placed and mirrored.
    void drawQuad(unsigned int textureId);

    RefPtr<Texture2D> texture;
    bool flipX;
    bool flipY;
    Color3B color;
};

} // namespace plenko
