#pragma once

#include <memory>
#include <string>

#include "plenko/base/export.h"
#include "plenko/base/rect.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Atlas;
class AtlasPage;
class Image;
struct PictureCoverage;

/// One decoded Image uploaded as an OpenGL texture, plus the texture
/// coordinates that show it upright on a quad.
///
/// Ownership: reference counted; create() returns an autoreleased texture,
/// so whoever keeps it beyond the frame retains it. The texture holds the
/// only reference to its image and deletes the GL texture when destroyed.
/// A texture made from an empty image (bad file) has no GL texture: its ID
/// is 0 and its rect (0, 0), so a sprite using it draws nothing.
///
/// Textures made by the TextureCache may share one GL texture (an atlas
/// page) with other small pictures: their coordinates then name their place
/// in the page, and their GL name is the page's. Whoever draws a texture
/// therefore binds getTextureID() and maps getCoord2fPoints() (or a region
/// worked out from those four corners), never 0 to 1. The page lives as long
/// as any texture placed in it.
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

    /// 8 floats, read-only, valid while the texture lives: the (s, t) of the
    /// quad's corners in the order bottom-left, bottom-right, top-right,
    /// top-left. A texture of its own holds the picture inside a ring of one
    /// transparent texel (sampled clamped to its edge, so the picture's rims
    /// filter against transparency), so these lie one texel inside 0 and 1;
    /// in an atlas page they are the corners of the picture's place there.
    float* getCoord2fPoints() const;
    /// The file name of the image it was made from, as given; empty without
    /// an image.
    const std::string& getFileName() const;
    /// Byte length of the image's pixel buffer.
    int getImageSize() const;
    /// The picture's size in pixels, the size a sprite draws it at, even
    /// when the GL texture itself was rescaled.
    const Vec2& getRect() const;
    /// The GL texture name for glBindTexture; 0 for an empty image. For a
    /// texture in an atlas page it is the page's name, shared with the
    /// page's other pictures: do not delete it or change its parameters.
    unsigned int getTextureID() const;
    /// True when the picture lives in a shared atlas page.
    bool isInAtlas() const;
    /// How many times live reload (Director::setWatchResources) has put new
    /// pixels in this texture since it was made; 0 until then. A reload
    /// keeps the texture object (and, for a texture of its own, its GL
    /// name) but may change its rect, coordinates and ID: a picture that no
    /// longer matches its room in an atlas page moves to a texture of its
    /// own. Whoever keeps something worked out from those values compares
    /// this count to know when to work it out again.
    unsigned int getReloadCount() const;
    /// True when the texels hold colours already multiplied by their alpha
    /// (a RenderTexture's): sprites showing it blend it as such under every
    /// BlendMode. False for pictures loaded from files.
    bool hasPremultipliedAlpha() const;

private:
    // Makes textures in its atlas pages (createIn).
    friend class TextureCache;
    // Reads the coverage for the renderer's fill saving.
    friend struct TextureCoverage;
    // Shows what is drawn into its framebuffer (initAsTarget).
    friend class RenderTexture;
    PLENKO_TEST_ACCESS

    /// As create(), but a small picture is copied into a page of atlas
    /// instead of getting a GL texture of its own.
    static Texture2D* createIn(const std::string& fileName, Atlas& atlas);
    /// initWithImage, with the same choice as createIn when atlas is given.
    /// keepName reuses the GL name of a texture of its own for the new
    /// pixels instead of making another.
    void initWithImageIn(Image* image, Atlas* atlas, bool keepName = false);
    /// Copies the image's buffer into a page of atlas and takes its place
    /// there; false (nothing changed) when the picture does not go in pages.
    bool placeInAtlas(Atlas& atlas, unsigned int format, int alignment);
    /// Shows image's pixels (a new decoding of the same file, taken over)
    /// from now on, in the same GL name or atlas room where they fit (see
    /// getReloadCount).
    void swapPixels(Image* image);
    /// Uploads image's pixels over those of a picture of the same size and
    /// kind in the same page room; false (nothing changed) otherwise.
    bool reuseAtlasRoom(const Image& image);
    /// Gives the page room back and lets go of the page, if in one.
    void leavePage();
    /// Shows the GL texture `name` (taken over: deleted with the texture)
    /// of width x height texels holding premultiplied colours, bottom row
    /// first, as a render target leaves them.
    void initAsTarget(unsigned int name, int width, int height);

    /// Uploads the image into a texture of its own (_textureid), inside its
    /// transparent ring, and points _coords at the picture there.
    void uploadWithRing(unsigned int format, int alignment);
    /// _coords for the image's buffer at texel (x, y) of a texture of that
    /// many texels, from the buffer's row order in _coords.
    void placeCoords(int x, int y, float textureWidth, float textureHeight);

    /// Transparent texels around the picture in a texture of its own.
    static constexpr int kRing = 1;

    unsigned int _textureid;
    RefPtr<Image> _image;
    float* _coords;
    // Set while the picture lives in a page.
    std::shared_ptr<AtlasPage> _page;
    // Where the picture lies in its texture (inside its ring, or its room in
    // a page); _coords points here once it is uploaded.
    float _place[8];
    // The room in the page, while _page is set: its first texel and size.
    int _placex;
    int _placey;
    int _placewidth;
    int _placeheight;
    unsigned int _reloads;
    bool _premultiplied;
    // What the whole picture covers (PictureCoverage), worked out once per
    // upload.
    bool _opaque;
    Rect _visible;
    bool _texelPerPixel;

    /// What `region` of the picture covers (see TextureCoverage::of).
    PictureCoverage coverageOf(const Rect& region) const;
    /// Keeps the whole picture's coverage for TextureCoverage::whole.
    void keepCoverage(const PictureCoverage& coverage);
};

} // namespace plenko
