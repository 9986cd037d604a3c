/*
 * Loads a tileset's picture, converts it to RGBA, has PaddedTiles lay out a padded copy of the
 * tiles and uploads that to a GL texture. The steps that can be refused come before the object's
 * own fields change, so a failed load leaves the previous texture and layout in place. Once the
 * upload is done, the pixels are dropped and the layout stays for coordsOf.
 */
#include "plenko/tilemap/internal/tilesettexture.h"

#include <GL/gl.h>

#include <vector>

#include "plenko/base/refptr.h"
#include "plenko/render/image.h"
#include "plenko/render/internal/texturedquad.h"
#include "plenko/render/internal/texturememory.h"
#include "plenko/tilemap/internal/mapcheck.h"
#include "plenko/tilemap/internal/mapproblem.h"
#include "plenko/tilemap/internal/tilesetdata.h"

namespace plenko {

namespace {

// The picture as RGBA rows top first, whichever decoder read it; false for
// a BMP (its buffer is padded to sizes the image does not tell).
bool rgbaOf(Image& image, std::vector<unsigned char>& rgba)
{
    const int width = static_cast<int>(image.getRect().x);
    const int height = static_cast<int>(image.getRect().y);
    // Widened before multiplying, so the product is not computed in int.
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    const unsigned char* data = image.getData();
    switch (image.getImageType()) {
    case PNG:
        rgba.assign(data, data + pixels * 4);
        return true;
    case JPG:
        rgba.resize(pixels * 4);
        // A JPEG has three bytes per pixel and no alpha: pixel 2 is copied from bytes 6 to 8 into
        // 8 to 10, and byte 11 becomes 255, opaque.
        for (std::size_t p = 0; p < pixels; ++p) {
            rgba[4 * p] = data[3 * p];
            rgba[4 * p + 1] = data[3 * p + 1];
            rgba[4 * p + 2] = data[3 * p + 2];
            rgba[4 * p + 3] = 255;
        }
        return true;
    case BMP:
        break;
    }
    return false;
}

} // namespace

TilesetTexture::~TilesetTexture()
{
    deleteTextureName(_name);
}

bool TilesetTexture::load(TilesetData& tileset, std::string& error)
{
    if (tileset.image.empty()) {
        error = "tileset \"" + tileset.name + "\" is made of separate pictures, which maps do not draw";
        return false;
    }
    RefPtr<Image> image = RefPtr<Image>::adopt(new Image);
    if (!image->initWithFileQuietly(tileset.image)) {
        error = tileset.image + ": " + image->getError();
        return false;
    }
    std::vector<unsigned char> rgba;
    if (!rgbaOf(*image, rgba)) {
        error = tileset.image + " is a BMP; a tileset's picture is a PNG or a JPEG";
        return false;
    }
    // No columns means the file gave too little to work out the grid. The real picture size is
    // written into the caller's tileset before completeTileset uses it.
    if (tileset.columns == 0) {
        tileset.imageWidth = static_cast<int>(image->getRect().x);
        tileset.imageHeight = static_cast<int>(image->getRect().y);
        try {
            completeTileset(tileset);
        } catch (const MapProblem& problem) {
            error = "tileset \"" + tileset.name + "\": " + problem.text;
            return false;
        }
    }
    const PaddedTiles padded =
        PaddedTiles::build(rgba.data(), static_cast<int>(image->getRect().x), static_cast<int>(image->getRect().y),
                           tileset.tileWidth, tileset.tileHeight, tileset.margin, tileset.spacing, tileset.tileCount,
                           tileset.columns, tileset.hasTransparentColor ? &tileset.transparentColor : nullptr);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // The limit applies to the padded copy, not to the picture as it was loaded. A width of 0 is
    // refused here as well.
    if (padded.width == 0 || padded.width > largest || padded.height > largest) {
        error = "tileset \"" + tileset.name + "\" needs a texture of " + std::to_string(padded.width) + " x " +
                std::to_string(padded.height) + " pixels, more than the " + std::to_string(largest) + " this GL allows";
        return false;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) {
        error = "no GL texture could be made";
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    setTextureSampling();
    // Rows are packed without gaps between them, so GL must not assume its default alignment of 4
    // bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, padded.width, padded.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 padded.pixels.data());
    TextureMemory::uploaded(name, padded.width, padded.height);
    // The old texture goes only now that its replacement is uploaded.
    deleteTextureName(_name);
    _name = name;
    _layout = padded;
    _layout.pixels.clear();
    // Clearing alone would keep the memory reserved; the pixels now live in the texture.
    _layout.pixels.shrink_to_fit();
    _tileWidth = tileset.tileWidth;
    _tileHeight = tileset.tileHeight;
    return true;
}

} // namespace plenko
