#include "plenko/render/texture2d.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "plenko/base/internal/check.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/internal/windowcheck.h"
#include "plenko/render/image.h"
#include "plenko/render/internal/atlas.h"
#include "plenko/render/internal/atlaspage.h"
#include "plenko/render/internal/picturecoverage.h"
#include "plenko/render/internal/renderer.h"
#include "plenko/render/internal/texturedquad.h"
#include "plenko/render/internal/texturememory.h"

namespace plenko {

namespace {

//  The quad's corners, in the order sprites emit them:
//
//    3 (top-left) ---- 2 (top-right)
//    |                 |
//    0 (bottom-left) - 1 (bottom-right)
//
// The first buffer row always lands at t = 0. PNG and JPEG buffers start
// with the picture's top row, BMP buffers with its bottom row, so each
// layout gets its own table and both appear upright.
float s_topDownCoords[8] = {0, 1, 1, 1, 1, 0, 0, 0};
float s_bottomUpCoords[8] = {0, 0, 1, 0, 1, 1, 0, 1};

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif

const std::string& emptyName()
{
    static const std::string* name = new std::string;
    return *name;
}

const Vec2& zeroRect()
{
    static const Vec2 rect;
    return rect;
}

} // namespace

Texture2D* Texture2D::create(const std::string& fileName)
{
    auto* texture = new Texture2D;
    auto* image = new Image;
    image->initWithFile(fileName);
    texture->initWithImage(image);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createIn(const std::string& fileName, Atlas& atlas)
{
    auto* texture = new Texture2D;
    auto* image = new Image;
    image->initWithFile(fileName);
    texture->initWithImageIn(image, &atlas);
    texture->autorelease();
    return texture;
}

Texture2D::Texture2D()
    : _textureid(0), _coords(s_topDownCoords), _place(), _placex(0), _placey(0), _placewidth(0), _placeheight(0),
      _reloads(0), _premultiplied(false), _opaque(false), _visible(), _texelPerPixel(false)
{
    requireWindow("Texture2D");
}

Texture2D::~Texture2D()
{
    // A page's name is the page's to delete, when its last picture goes.
    if (!_page)
        deleteTextureName(_textureid);
    leavePage();
}

void Texture2D::leavePage()
{
    if (!_page)
        return;
    // The last picture of a page takes the page with it: nothing to clear.
    if (_page.use_count() > 1)
        _page->release(_placex, _placey, _placewidth, _placeheight);
    _page.reset();
}

void Texture2D::initWithImage(Image* image)
{
    initWithImageIn(image, nullptr);
}

void Texture2D::initWithImageIn(Image* image, Atlas* atlas, bool keepName)
{
    _image = RefPtr<Image>::adopt(image);
    const bool hasPixels = image && image->getData();
    const unsigned int kept = keepName && hasPixels && !_page ? _textureid : 0;
    if (!_page && kept == 0)
        deleteTextureName(_textureid);
    leavePage();
    _textureid = kept;
    _coords = s_topDownCoords;
    keepCoverage(hasPixels ? coverageOf(Rect(Vec2(), image->getRect())) : PictureCoverage());
    // A bad file leaves an empty image: there are no pixels to upload, so no
    // GL texture is made and sprites draw a quad of size 0.
    if (!hasPixels)
        return;

    GLenum format = GL_RGBA;
    GLint alignment = 1; // PNG and JPEG rows are packed
    switch (image->getImageType()) {
    case PNG:
        format = GL_RGBA;
        break;
    case JPG:
        format = GL_RGB;
        break;
    case BMP:
        format = GL_BGR_EXT;
        alignment = 4; // BMP rows are padded to 4 bytes
        _coords = s_bottomUpCoords;
        break;
    }

    const StartupLog::Span span("upload");
    if (atlas && placeInAtlas(*atlas, format, alignment))
        return;
    if (_textureid == 0)
        glGenTextures(1, &_textureid);
    if (_textureid == 0)
        PLENKO_ASSERT(false, "render/texture2d");
    uploadWithRing(format, alignment);
}

void Texture2D::uploadWithRing(unsigned int format, int alignment)
{
    // The buffer sits one texel inside a ring of transparent black, sampled
    // clamped to the texture's edge: at the picture's rims the filter meets
    // the ring just as it would meet a transparent border, on a path a
    // software renderer runs faster (and the only one some GL dialects
    // have).
    const int width = _image->_width + 2 * kRing;
    const int height = _image->_height + 2 * kRing;
    glBindTexture(GL_TEXTURE_2D, _textureid);
    setTextureSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only the ring is cleared: the picture fills the rest, so a large
    // picture costs no second texture's worth of zeroes.
    const std::vector<unsigned char> transparent(static_cast<std::size_t>(std::max(width, height)) * kRing * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, kRing, GL_RGBA, GL_UNSIGNED_BYTE, transparent.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height - kRing, width, kRing, GL_RGBA, GL_UNSIGNED_BYTE, transparent.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kRing, height, GL_RGBA, GL_UNSIGNED_BYTE, transparent.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, width - kRing, 0, kRing, height, GL_RGBA, GL_UNSIGNED_BYTE, transparent.data());
    // Set for every upload, so none depends on what the previous one left.
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexSubImage2D(GL_TEXTURE_2D, 0, kRing, kRing, _image->_width, _image->_height, format, GL_UNSIGNED_BYTE,
                    _image->getData());
    TextureMemory::uploaded(_textureid, width, height);
    placeCoords(kRing, kRing, static_cast<float>(width), static_cast<float>(height));
}

void Texture2D::placeCoords(int x, int y, float textureWidth, float textureHeight)
{
    const float s[2] = {x / textureWidth, (x + _image->_width) / textureWidth};
    const float t[2] = {y / textureHeight, (y + _image->_height) / textureHeight};
    for (int k = 0; k < 4; ++k) {
        _place[2 * k] = s[_coords[2 * k] == 0.0f ? 0 : 1];
        _place[2 * k + 1] = t[_coords[2 * k + 1] == 0.0f ? 0 : 1];
    }
    _coords = _place;
}

bool Texture2D::placeInAtlas(Atlas& atlas, unsigned int format, int alignment)
{
    const int width = _image->_width;
    const int height = _image->_height;
    AtlasPlace place = atlas.place(width, height);
    if (!place.page)
        return false;
    place.page->upload(place.x, place.y, width, height, format, alignment, _image->getData());
    // The whole buffer (a BMP's rescaled buffer included). The page's side
    // is a power of two, so these fractions are exact.
    const float side = static_cast<float>(place.page->getSide());
    placeCoords(place.x, place.y, side, side);
    _textureid = place.page->getTextureID();
    _page = std::move(place.page);
    _placex = place.x;
    _placey = place.y;
    _placewidth = width;
    _placeheight = height;
    return true;
}

void Texture2D::swapPixels(Image* image)
{
    // Quads of this frame's batch may still wait on the old pixels.
    Renderer::flushCurrent();
    if (reuseAtlasRoom(*image)) {
        _image = RefPtr<Image>::adopt(image);
        keepCoverage(coverageOf(Rect(Vec2(), image->getRect())));
    } else {
        // Out of the page: its room fits the old picture only, and a texture
        // of its own is the one place that always fits. A texture of its own
        // keeps its name, so nothing that binds it goes stale.
        initWithImageIn(image, nullptr, true);
    }
    ++_reloads;
}

bool Texture2D::reuseAtlasRoom(const Image& image)
{
    if (!_page || !_image || _image->_width != image._width || _image->_height != image._height ||
        const_cast<Image&>(*_image).getImageType() != const_cast<Image&>(image).getImageType())
        return false;
    const ImageType type = const_cast<Image&>(image).getImageType();
    const unsigned int format = type == JPG ? GL_RGB : type == BMP ? GL_BGR_EXT : GL_RGBA;
    _page->upload(_placex, _placey, image._width, image._height, format, type == BMP ? 4 : 1, image.getData());
    return true;
}

float* Texture2D::getCoord2fPoints() const
{
    return _coords;
}

const std::string& Texture2D::getFileName() const
{
    return _image ? _image->getFileName() : emptyName();
}

int Texture2D::getImageSize() const
{
    return _image ? _image->getSize() : 0;
}

const Vec2& Texture2D::getRect() const
{
    return _image ? _image->getRect() : zeroRect();
}

unsigned int Texture2D::getTextureID() const
{
    return _textureid;
}

bool Texture2D::isInAtlas() const
{
    return static_cast<bool>(_page);
}

unsigned int Texture2D::getReloadCount() const
{
    return _reloads;
}

bool Texture2D::hasPremultipliedAlpha() const
{
    return _premultiplied;
}

void Texture2D::initAsTarget(unsigned int name, int width, int height)
{
    // An image without pixels carries the size: nothing of it is read.
    auto* image = new Image;
    image->_rect = Vec2(static_cast<float>(width), static_cast<float>(height));
    image->_width = width;
    image->_height = height;
    _image = RefPtr<Image>::adopt(image);
    deleteTextureName(_textureid);
    _textureid = name;
    _coords = s_bottomUpCoords;
    _premultiplied = true;
    keepCoverage(PictureCoverage{false, Rect(Vec2(), image->_rect)});
}

void Texture2D::keepCoverage(const PictureCoverage& coverage)
{
    _opaque = coverage.opaque;
    _visible = coverage.visible;
    _texelPerPixel = coverage.texelPerPixel;
}

PictureCoverage Texture2D::coverageOf(const Rect& region) const
{
    PictureCoverage coverage;
    coverage.visible = region;
    if (!_image || !_image->getData())
        return coverage;
    const Image& image = *_image;
    // The pixels read are the texels drawn only when the buffer is the
    // picture's size.
    if (static_cast<float>(image._width) != image._rect.x || static_cast<float>(image._height) != image._rect.y)
        return coverage;
    coverage.texelPerPixel = true;
    const int left = static_cast<int>(std::floor(region.x));
    const int top = static_cast<int>(std::floor(region.y));
    const int right = static_cast<int>(std::ceil(region.x + region.width));
    const int bottom = static_cast<int>(std::ceil(region.y + region.height));
    if (left < 0 || top < 0 || right > image._width || bottom > image._height || left >= right || top >= bottom)
        return coverage;
    if (image._type != PNG) {
        coverage.opaque = true; // no alpha channel
        return coverage;
    }
    const unsigned char* data = image.getData();
    bool opaque = true;
    int seenLeft = right, seenTop = bottom, seenRight = left, seenBottom = top;
    for (int y = top; y < bottom; ++y) {
        const unsigned char* row = data + static_cast<std::size_t>(y) * image._width * 4;
        for (int x = left; x < right; ++x) {
            const unsigned char alpha = row[4 * x + 3];
            opaque = opaque && alpha == 255;
            if (alpha != 0) {
                seenLeft = std::min(seenLeft, x);
                seenRight = std::max(seenRight, x + 1);
                seenTop = std::min(seenTop, y);
                seenBottom = std::max(seenBottom, y + 1);
            }
        }
    }
    coverage.opaque = opaque;
    coverage.visible = seenRight > seenLeft
                           ? Rect(static_cast<float>(seenLeft), static_cast<float>(seenTop),
                                  static_cast<float>(seenRight - seenLeft), static_cast<float>(seenBottom - seenTop))
                           : Rect(region.x, region.y, 0.0f, 0.0f);
    return coverage;
}

} // namespace plenko
