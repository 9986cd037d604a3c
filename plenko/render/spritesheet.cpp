#include "plenko/render/spritesheet.h"

#include <fstream>
#include <iterator>

#include "plenko/base/internal/logat.h"
#include "plenko/base/resourcepath.h"
#include "plenko/render/internal/sheetparser.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"

namespace plenko {

namespace {

// Sheets are not pictures: a file the packer wrote is a few kilobytes, and
// nothing larger than this is read whole into memory.
constexpr std::streamoff kMaxSheetBytes = 16 << 20;

bool readWhole(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxSheetBytes)
        return false;
    in.seekg(0, std::ios::beg);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

// The picture named in a sheet, beside the sheet's own file as it was found.
std::string pictureBeside(const std::string& jsonPath, const std::string& image)
{
    if (!image.empty() && image[0] == '/')
        return image;
    const std::string::size_type slash = jsonPath.rfind('/');
    return slash == std::string::npos ? image : jsonPath.substr(0, slash + 1) + image;
}

bool fileReadable(const std::string& path)
{
    return static_cast<bool>(std::ifstream(ResourcePath::find(path), std::ios::binary));
}

} // namespace

SpriteSheet::SpriteSheet() = default;

SpriteSheet* SpriteSheet::create(const std::string& jsonFile)
{
    auto* sheet = new SpriteSheet;
    sheet->_filename = jsonFile;
    if (!sheet->load(jsonFile, sheet->_error)) {
        sheet->_frames.clear();
        sheet->_texture.reset();
        logAt(LogLevel::Warning, "[SpriteSheet]: %s cannot be used: %s; the sheet is empty", jsonFile.c_str(),
              sheet->_error.c_str());
    }
    sheet->autorelease();
    return sheet;
}

bool SpriteSheet::load(const std::string& jsonFile, std::string& error)
{
    const std::string path = ResourcePath::find(jsonFile);
    std::string text;
    if (!readWhole(path, text)) {
        error = "cannot read the file";
        return false;
    }
    ParsedSheet parsed;
    if (!parseSheet(text, parsed, error))
        return false;

    // Checked before the cache is asked, which would add a line of its own
    // for a missing file.
    const std::string picture = pictureBeside(path, parsed.image);
    if (!fileReadable(picture)) {
        error = "its picture " + picture + " cannot be read";
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addFile(picture);
    if (texture->getTextureID() == 0) {
        error = "its picture " + picture + " does not load";
        return false;
    }
    for (const auto& [name, frame] : parsed.frames) {
        if (!frameFitsPicture(frame, texture->getRect())) {
            error = "frame \"" + name + "\" lies outside its picture " + picture;
            return false;
        }
        _frames[name] = frame;
    }
    _texture.set(texture);
    return true;
}

bool SpriteSheet::isLoaded() const
{
    return static_cast<bool>(_texture);
}

bool SpriteSheet::hasFrame(const std::string& name) const
{
    return _frames.count(name) != 0;
}

const SpriteSheet::Frame* SpriteSheet::getFrame(const std::string& name) const
{
    const auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : &found->second;
}

std::vector<std::string> SpriteSheet::getFrameNames() const
{
    std::vector<std::string> names;
    names.reserve(_frames.size());
    for (const auto& entry : _frames)
        names.push_back(entry.first);
    return names;
}

Texture2D* SpriteSheet::getTexture2D() const
{
    return _texture.get();
}

const std::string& SpriteSheet::getFileName() const
{
    return _filename;
}

const std::string& SpriteSheet::getError() const
{
    return _error;
}

} // namespace plenko
