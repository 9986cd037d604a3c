/*
 * Turns a picture's name and bytes into a malloc'ed pixel buffer that the image owns. The order is
 * fixed: selectDecoder empties the image and sets _type from the name's ending, decode runs the
 * matching decoder, and adopt stores the result. A failure on the way leaves its reason in _error
 * and the image empty. Failures are logged through reportFailure, which the shared s_quiet flag
 * can silence.
 */
#include "plenko/render/image.h"

#include <cstdlib>
#include <vector>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"
#include "plenko/render/internal/bmpdecoder.h"
#include "plenko/render/internal/jpegdecoder.h"
#include "plenko/render/internal/pngdecoder.h"

namespace plenko {

namespace {

using Decoder = bool (*)(const unsigned char*, std::size_t, DecodedPixels&, std::string&);

// Set while a changed file is decoded again: its caller tells the failure in
// a line of its own, which says what is kept.
bool s_quiet = false;

void reportFailure(const std::string& path, const std::string& reason)
{
    if (s_quiet)
        return;
    logAt(LogLevel::Warning, "[Image]: cannot load %s: %s", path.c_str(), reason.c_str());
}

// A 16384 x 16384 picture (the decoders' largest side) compresses far below
// this when it is a real picture; a file beyond it is not one to read into
// memory whole.
constexpr std::size_t kMaxPictureBytes = 64u << 20;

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
    const StartupLog::Span span("picture");
    // The name is checked before the disk is touched, so an unknown ending costs no read.
    if (!selectDecoder(path))
        return;
    std::vector<unsigned char> bytes;
    if (!readRegularFile(ResourcePath::find(path), kMaxPictureBytes, bytes, &_error)) {
        reportFailure(path, _error);
        return;
    }
    decode(bytes.data(), bytes.size());
}

bool Image::initWithFileQuietly(const std::string& path)
{
    s_quiet = true;
    initWithFile(path);
    s_quiet = false;
    // selectDecoder dropped any earlier pixels, so a non-null buffer can only come from this load.
    return _data != nullptr;
}

void Image::initWithData(const std::string& name, const unsigned char* data, std::size_t size)
{
    if (selectDecoder(name))
        decode(data, size);
}

bool Image::selectDecoder(const std::string& name)
{
    adopt(nullptr, 0, 0, 0, 0, 0);
    _filename = name;
    _error.clear();
    // Guards the substr below: size() is unsigned, so for a two-letter name size() - 3 would wrap
    // to a huge offset and substr would throw.
    if (name.size() < 3) {
        _error = "the name has no three-letter extension";
        reportFailure(name, _error);
        return false;
    }
    // Case-sensitive on purpose: only these three lower-case endings load.
    const std::string extension = name.substr(name.size() - 3);
    // The dot is not looked at: "map.jpeg" gives "peg" and is refused, while "mappng" counts as
    // PNG.
    if (extension == "png")
        _type = PNG;
    else if (extension == "bmp")
        _type = BMP;
    else if (extension == "jpg")
        _type = JPG;
    else {
        _error = "unknown extension \"" + extension + "\"";
        reportFailure(name, _error);
        return false;
    }
    return true;
}

void Image::decode(const unsigned char* data, std::size_t size)
{
    const Decoder decoder = _type == PNG ? decodePng : _type == JPG ? decodeJpeg : decodeBmp;
    DecodedPixels pixels;
    std::string reason;
    if (!decoder(data, size, pixels, reason)) {
        _error = reason;
        reportFailure(_filename, _error);
        return;
    }
    if (!pixels.warning.empty())
        logAt(LogLevel::Warning, "[Image]: %s: %s", _filename.c_str(), pixels.warning.c_str());
    // The buffer changes owner here; the destructor or the next adopt frees it.
    adopt(pixels.data, pixels.size, pixels.width, pixels.height, pixels.fileWidth, pixels.fileHeight);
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

const std::string& Image::getError() const
{
    return _error;
}

void Image::adopt(unsigned char* buffer, int size, int width, int height, int fileWidth, int fileHeight)
{
    std::free(_data);
    _data = buffer;
    _size = size;
    _width = width;
    _height = height;
    // _rect keeps the file's size, not the buffer's: a 100 x 60 BMP rounded up to 128 x 64 still
    // reports (100, 60).
    _rect = Vec2(float(fileWidth), float(fileHeight));
}

} // namespace plenko
