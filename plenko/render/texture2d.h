#pragma once

#include <string>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Image;

/// One decoded Image uploaded as an OpenGL texture, plus the texture
/// coordinates that show it upright on a quad.
///
/// Ownership: reference counted; create() returns an autoreleased texture,
/// so whoever keeps it beyond the frame retains it. The texture holds the
/// only reference to its image and deletes the GL texture when destroyed.
/// A texture made from an empty image (bad file) has no GL texture: its ID
/// is 0 and its rect (0, 0), so a sprite using it draws nothing.
/// Needs the window's GL context current. Frame-loop thread only.
class PLENKO_API Texture2D : public Ref {
public:
    /// Decodes fileName and uploads it; autoreleased. Never null.
    static Texture2D* create(const std::string& fileName);

    /// An empty texture (ID 0, rect (0, 0)); count 1, owned by the caller. Call
    /// initWithImage to fill it, or use create().
    Texture2D();
    /// Deletes the GL texture (when there is one) and releases the image.
    ~Texture2D() override;

    /// Takes over the caller's reference to image and uploads its pixels.
    /// A real image needs a current GL context: a zero texture name from
    /// glGenTextures fails the engine assertion (render/texture2d).
    void initWithImage(Image* image);

    /// 8 floats, shared and read-only: the (s, t) of the quad's corners in
    /// the order bottom-left, bottom-right, top-right, top-left.
    float* getCoord2fPoints() const;
    /// The file name of the image it was made from, as given; empty without
    /// an image.
    const std::string& getFileName() const;
    /// Byte length of the image's pixel buffer.
    int getImageSize() const;
    /// The picture's size in pixels, the size a sprite draws it at, even
    /// when the GL texture itself was rescaled.
    const Vec2& getRect() const;
    /// The GL texture name for glBindTexture; 0 for an empty image.
    unsigned int getTextureID() const;

private:
    PLENKO_TEST_ACCESS

    unsigned int _textureid;
    RefPtr<Image> _image;
    float* _coords;
};

} // namespace plenko
