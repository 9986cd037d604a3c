#pragma once

#include <string>

#include "plenko/base/color4b.h"
#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Node;
class Texture2D;

/// A picture a game draws into: a tree of nodes drawn into a texture of its
/// own (a minimap, a light mask, a paused game's frozen picture, pixel art
/// drawn small and shown scaled up), as often as wanted, shown by a Sprite
/// like any picture (Sprite::createWithTexture), right way up.
///
/// Each draw() clears the texture to the clear colour (transparent black by
/// default) and draws the tree into it, the window pixels (0, 0) to the view
/// size (the texture's size by default) filling the whole texture. Inside,
/// the alpha channel is kept as well as the colours: the texture holds
/// colours multiplied by their alpha, and a sprite showing it blends it as
/// such (Texture2D::hasPremultipliedAlpha), so a picture drawn into the
/// texture and the texture shown in its place give the pixels of the
/// picture drawn directly (within one level of rounding).
///
/// Failure: without framebuffer objects (GL 3.0 or
/// GL_ARB_framebuffer_object) one Warning line is written for the process,
/// draw() draws nothing and the texture stays transparent; saveToFile still
/// writes that transparent picture.
///
/// Ownership: create() returns an autoreleased object; keep it with retain()
/// or a RefPtr. The texture is the render texture's: a sprite showing it
/// retains it, and it lives on (with its last picture) when the render
/// texture goes. Main thread only, with the window's GL context current.
class PLENKO_API RenderTexture : public Ref {
public:
    /// A transparent texture of width x height pixels; a side below 1 is
    /// taken as 1, one above the largest texture GL allows as that largest,
    /// each with one Warning line. Autoreleased, never null. Needs a running
    /// engine.
    static RenderTexture* create(int width, int height);
    /// Deletes the framebuffer object; the texture lives on while someone
    /// holds it.
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    /// Clears the texture, then draws node and its subtree into it, each
    /// node placed as the scene would place it (by its parents too, when it
    /// has any) in window pixels, with its own blend mode. Drawing does not
    /// step the actions of a tree under the running scene (the scene's own
    /// walk does, once a frame); those of any other tree step at each draw.
    /// The tree must not show this render texture's own texture. Null
    /// clears only. May be called at any time in the frame, a node's own
    /// draw() included: what the scene has drawn so far stays as it was.
    void draw(Node* node);
    /// Clears the texture to the clear colour.
    void clear();

    /// The colour draw() and clear() start from; transparent black (0, 0,
    /// 0, 0) by default.
    void setClearColor(const Color4B& color);
    /// The colour set with setClearColor.
    const Color4B& getClearColor() const;
    /// How many window pixels, from (0, 0), fill the texture: its own size
    /// by default (one pixel to one texel); twice that draws the tree at
    /// half its size. Sides of 0 or less are ignored.
    void setViewSize(const Vec2& size);
    /// The size set with setViewSize (or the texture's).
    const Vec2& getViewSize() const;

    /// The picture, for Sprite::createWithTexture or Sprite::setTexture2D;
    /// not retained for the caller. Its getRect() is the render texture's
    /// size.
    Texture2D* getTexture() const;
    /// The texture's size in pixels.
    const Vec2& getSize() const;
    /// False when this context has no framebuffer objects (see the class
    /// comment): draw() then draws nothing.
    bool canDraw() const;

    /// Writes the picture as a PNG file at fileName (relative to the
    /// working directory unless absolute), replacing what was there, with
    /// straight colours as picture files hold them (what was drawn over a
    /// transparent texture comes back as it was drawn). True on success;
    /// false with one Warning line naming the file and the reason.
    bool saveToFile(const std::string& fileName) const;

private:
    PLENKO_TEST_ACCESS

    RenderTexture(int width, int height);
    /// True when framebuffer objects can be made here (and tests did not
    /// refuse them).
    static bool framebuffersAvailable();
    /// When true, framebuffers are taken as unavailable: the failure path
    /// of a context without them, for tests.
    static bool& framebuffersRefused();

    RefPtr<Texture2D> texture;
    unsigned int framebuffer;
    Vec2 size;
    Vec2 viewSize;
    Color4B clearColor;
};

} // namespace plenko
