#include "plenko/render/image.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"
#include "plenko/render/internal/bmpdecoder.h"
#include "plenko/render/internal/jpegdecoder.h"
#include "plenko/render/internal/pngdecoder.h"

namespace plenko {

namespace {

using Decoder = bool (*)(std::FILE*, DecodedPixels&, std::string&);

void reportFailure(const std::string& path, const std::string& reason)
{
    log("[Image]: cannot load %s: %s", path.c_str(), reason.c_str());
}

// Opens, decodes and closes one file; a failure is logged here, once.
bool decodeFile(const std::string& path, Decoder decoder, DecodedPixels& pixels)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(ResourcePath::find(path).c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        reportFailure(path, "cannot open the file");
        return false;
    }
    std::string reason;
    if (!decoder(file.get(), pixels, reason)) {
        reportFailure(path, reason);
        return false;
    }
    if (!pixels.warning.empty())
        log("[Image]: %s: %s", path.c_str(), pixels.warning.c_str());
    return true;
}

} // namespace

Image::Image() : _size(0), _rect(0.0f, 0.0f), _data(nullptr), _type(PNG), _width(0), _height(0)
{
}

Image::~Image()
{
    std::free(_data);
}

void Image::initWithFile(const std::string& path)
{
    adopt(nullptr, 0, 0, 0, 0, 0);
    _filename = path;
    if (path.size() < 3) {
        reportFailure(path, "the name has no three-letter extension");
        return;
    }
    // Case-sensitive on purpose: only these three lower-case endings load.
    const std::string extension = path.substr(path.size() - 3);
    if (extension == "png") {
        _type = PNG;
        loadWithPng();
    } else if (extension == "bmp") {
        loadWithBmp();
        _type = BMP;
    } else if (extension == "jpg") {
        loadWithJpg();
        _type = JPG;
    } else {
        reportFailure(path, "unknown extension \"" + extension + "\"");
    }
}

const unsigned char* Image::getData() const
{
    return _data;
}

const std::string& Image::getFileName() const
{
    return _filename;
}

ImageType Image::getImageType()
{
    return _type;
}

const Vec2& Image::getRect() const
{
    return _rect;
}

int Image::getSize() const
{
    return _size;
}

void Image::loadWithBmp()
{
    DecodedPixels pixels;
    if (decodeFile(_filename, decodeBmp, pixels))
        adopt(pixels.data, pixels.size, pixels.width, pixels.height, pixels.fileWidth, pixels.fileHeight);
}

void Image::loadWithJpg()
{
    DecodedPixels pixels;
    if (decodeFile(_filename, decodeJpeg, pixels))
        adopt(pixels.data, pixels.size, pixels.width, pixels.height, pixels.fileWidth, pixels.fileHeight);
}

void Image::loadWithPng()
{
    DecodedPixels pixels;
    if (decodeFile(_filename, decodePng, pixels))
        adopt(pixels.data, pixels.size, pixels.width, pixels.height, pixels.fileWidth, pixels.fileHeight);
}

void Image::adopt(unsigned char* buffer, int size, int width, int height, int fileWidth, int fileHeight)
{
    std::free(_data);
    _data = buffer;
    _size = size;
    _width = width;
    _height = height;
    _rect = Vec2(float(fileWidth), float(fileHeight));
}

} // namespace plenko
