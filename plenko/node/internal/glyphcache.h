#pragma once

#include <cstddef>

#include "plenko/base/color3b.h"
#include "plenko/base/export.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace plenko {

class GlyphImage;

/// The glyph images of every label, one per face, pixel size, character and
/// colour, shared by all the glyph objects that show that character: a
/// label's cost in renders, uploads and texture memory follows its distinct
/// characters, not its length.
///
/// An image lives exactly as long as some glyph object uses it: each
/// acquire() is one use, each release() gives one back, and the last one
/// deletes its texture and texels. So the cache never holds more than the
/// live labels show, however many characters pass through it. Characters
/// a label's old and new strings share survive its rebuild because the
/// label builds the new glyphs before it drops the old ones.
///
/// The images' texels share glyph pages (512 x 512 texels each, opened as
/// they fill), so every label's glyphs, of any face, size and colour, go to
/// GL in as few draw calls as the order on screen allows; a glyph too large
/// for a page keeps a texture of its own. Each glyph keeps a transparent
/// gutter in its page, so glyphs drawn one texel per pixel on whole pixels
/// give the pixels of textures of their own byte for byte (see
/// GlyphImage::uploadTexture). Off-screen glyphs are not drawn (Text).
///
/// Main thread only, with the GL context current. Exported because the
/// label tests inspect it.
class PLENKO_API GlyphCache {
public:
    /// The image of charCode in face at pixel size `size`, in `color`, with
    /// one more use for the caller (give it back with release()). On first
    /// use FreeType renders it (errors ignored: a character the font lacks
    /// comes out as its fallback glyph) and it is uploaded. Never null.
    static GlyphImage* acquire(FT_LibraryRec_* library, FT_FaceRec_* face, int size, unsigned short charCode,
                               const Color3B& color);
    /// The same character as `image` in another colour, with one more use
    /// for the caller. On first use its coverage is copied from `image`
    /// (no render) and uploaded. Never null.
    static GlyphImage* acquireRecoloured(const GlyphImage* image, const Color3B& color);
    /// Gives back one use; the last one frees the image and its texture.
    static void release(GlyphImage* image);

    /// Deletes every image's texture and forgets them all, for the end of
    /// the engine while the GL context is still current: call it after the
    /// labels went, before the context does. Images that glyph objects still
    /// hold keep their texels (not drawn: no texture) and are freed with
    /// the last of those; later labels get new images.
    static void releaseAll();

    /// The number of images in the cache.
    static std::size_t getImageCount();

    /// Whether images made from now on go into shared glyph pages (true at
    /// first) or each into a texture of its own.
    static void setPagesEnabled(bool enabled);
    static bool arePagesEnabled();
    /// The glyph pages alive (each goes with its last glyph).
    static int getPageCount();

private:
    // Where both acquires end on a miss: the new image cached with one use,
    // and uploaded.
    static GlyphImage* keep(GlyphImage* image);
};

} // namespace plenko
