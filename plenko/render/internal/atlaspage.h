#pragma once

#include "plenko/render/internal/shelfpacker.h"

namespace plenko {

/// One shared GL texture that many small pictures are copied into, so that
/// sprites of different pictures can go to GL in one draw call.
///
/// The page starts fully transparent and every picture keeps a transparent
/// gutter of kGutter pixels on each side, so linear sampling at a picture's
/// edge blends with transparent black exactly as a texture of its own does
/// with its clamped, transparent border. Room is handed out on shelves
/// (ShelfPacker); a picture that goes gives its room back, cleared to
/// transparent, so later pictures use it. A page lives as long as some
/// picture placed in it (its owners hold it by shared_ptr) and is deleted
/// whole.
///
/// Internal. Main thread only, with the GL context current.
class AtlasPage {
public:
    /// Transparent pixels kept around each picture.
    static constexpr int kGutter = 2;

    /// Creates the GL texture, side x side RGBA texels of zero, sampled like
    /// every picture texture (setTextureSampling). getTextureID() is 0 when
    /// GL gave no name (no context).
    /// `transparentEdge`: as setTextureSampling takes it (the gutters make
    /// both rules give the same samples).
    explicit AtlasPage(int side, bool transparentEdge = true);
    /// Deletes the GL texture, drawing first any quad that waits on it.
    ~AtlasPage();
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    /// The GL texture name, shared by every picture of the page.
    unsigned int getTextureID() const { return textureId; }
    /// The page's width and height in texels.
    int getSide() const { return side; }

    /// Finds room for a width x height picture (its gutter added here) and
    /// gives the texel position of its first pixel; false when the page has
    /// no room left for it.
    bool reserve(int width, int height, int& x, int& y);
    /// Gives back the room reserve() gave for width x height at (x, y), its
    /// texels cleared to transparent (after drawing any quad that waits, as
    /// it may still sample them).
    void release(int x, int y, int width, int height);
    /// Copies a picture's buffer into reserved room with glTexSubImage2D:
    /// `format` as glTexImage2D takes it, rows aligned to `alignment` bytes.
    void upload(int x, int y, int width, int height, unsigned int format, int alignment, const unsigned char* pixels);

    /// Pages alive in the process, whoever made them.
    static int liveCount();

private:
    unsigned int textureId;
    int side;
    ShelfPacker room;
};

} // namespace plenko
