#pragma once

#include <cstddef>
#include <string>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/vec2.h"
#include "plenko/render/imagetype.h"

namespace plenko {

class Texture2D;

/// One picture file (PNG, JPEG or uncompressed 24-bit BMP) decoded into a
/// heap buffer that glTexImage2D takes as it is. The decoder is chosen by the
/// last three characters of the file name ("png", "jpg", "bmp", case
/// sensitive). Files are untrusted: a file that cannot be opened, one that is
/// not a regular file (a device, a FIFO, a directory: refused without being
/// read or waited on), one over 64 MiB (counted on the bytes read), an
/// unknown name or any decoding error leaves the image empty (null data,
/// size 0, rect (0, 0)) and writes one Warning line; nothing ends the
/// process.
///
/// Ownership: reference counted (count 1 after new); the Texture2D made from
/// it holds its only reference. Decoding BMP files calls GLU, so a GL context
/// must be current on the calling thread. Frame-loop thread only.
class PLENKO_API Image : public Ref {
public:
    /// An empty image (null data, size 0); count 1, owned by the caller.
    Image();
    /// Frees the pixel buffer.
    ~Image() override;

    /// Stores path and decodes the file it names, looked up as ResourcePath
    /// describes when relative. Call once per image.
    void initWithFile(const std::string& path);

    /// The pixel buffer (owned by the image), or null when nothing was loaded.
    const unsigned char* getData() const;
    /// The path given to initWithFile, unchanged.
    const std::string& getFileName() const;
    /// The decoder that filled the buffer; meaningful after a load only.
    ImageType getImageType();
    /// The picture's size in pixels as stored in the file; (0, 0) when empty.
    /// BMP buffers may be larger (rounded to powers of two).
    const Vec2& getRect() const;
    /// Byte length of the pixel buffer; 0 when empty.
    int getSize() const;
    /// Why the last initWithFile left the image empty (the text of its log
    /// line); "" after a successful load.
    const std::string& getError() const;

private:
    friend class Texture2D;
    // Decodes a changed picture again for live reload.
    friend class TextureCache;
    // Reads a map's tileset pictures, saying itself why one cannot be used.
    friend class TilesetTexture;
    PLENKO_TEST_ACCESS

    /// initWithFile without the failure's Warning line: the reason is left
    /// in getError() for the caller's own line. True when pixels came out.
    bool initWithFileQuietly(const std::string& path);
    /// Decodes size bytes at data as the contents of a picture file called
    /// name, which picks the decoder and names the picture in log lines: what
    /// initWithFile does once it has read the file. Call once per image.
    void initWithData(const std::string& name, const unsigned char* data, std::size_t size);
    /// Empties the image and takes name; picks the decoder from its ending,
    /// or logs and returns false when there is none for it.
    bool selectDecoder(const std::string& name);
    /// Decodes with the decoder selectDecoder picked; a failure is logged.
    void decode(const unsigned char* data, std::size_t size);
    /// Takes over buffer (malloc'ed) as the image's pixels.
    void adopt(unsigned char* buffer, int size, int width, int height, int fileWidth, int fileHeight);

    int _size;
    Vec2 _rect;
    unsigned char* _data;
    ImageType _type;
    std::string _filename;
    std::string _error;
    // The dimensions handed to glTexImage2D (after any rescaling).
    int _width;
    int _height;
};

} // namespace plenko
