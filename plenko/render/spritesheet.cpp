/*
 * Loads sprite sheets from JSON and keeps them current when their files change. create() and
 * reloadSheets() both go through load(), which reads and parses the text, finds the picture beside
 * it, takes the texture from the cache and checks each frame against it. The result sits in a
 * SheetFrames shared with the holders of its frames, and a reload replaces its contents in place,
 * so their pointers to it stay good. The getters read that shared state, and so show a reload at
 * once.
 */
#include "plenko/render/spritesheet.h"

#include <unistd.h>

#include <map>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/logtext.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/internal/reloadfamilies.h"
#include "plenko/base/internal/reloadnotices.h"
#include "plenko/base/resourcepath.h"
#include "plenko/render/internal/sheetframes.h"
#include "plenko/render/internal/sheetparser.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"

namespace plenko {

namespace {

// Sheets are not pictures: a file the packer wrote is a few kilobytes, and
// nothing larger than this is read whole into memory.
constexpr std::size_t kMaxSheetBytes = 16u << 20;

// A picture's path comes from the sheet: quoted whole unless it is absurd.
constexpr std::size_t kQuotedPath = 1024;

// The picture named in a sheet, beside the sheet's own file as it was found.
std::string pictureBeside(const std::string& jsonPath, const std::string& image)
{
    if (!image.empty() && image[0] == '/')
        return image;
    // A sheet at "data/ui/a.json" naming "a.png" gives "data/ui/a.png"; without a slash in the
    // sheet's path the name stands alone.
    const std::string::size_type slash = jsonPath.rfind('/');
    return slash == std::string::npos ? image : jsonPath.substr(0, slash + 1) + image;
}

// Whether the picture can be opened as a file to read, and if not, why.
bool pictureReadable(const std::string& path, std::string& reason)
{
    const int fd = openRegularFile(ResourcePath::find(path), &reason);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

void listLoadedSheets(std::vector<std::string>& names)
{
    for (const auto& sheet : SheetFrames::alive()) {
        names.push_back(sheet->jsonFile);
        if (!sheet->picture.empty())
            names.push_back(sheet->picture);
    }
}

// path must already be canonical, since it is compared as text with canonical paths. The loop goes
// on after a match, because several sheets can share one JSON file or picture.
bool reloadSheets(const std::string& path)
{
    bool reloaded = false;
    for (const auto& sheet : SheetFrames::alive()) {
        const bool ofJson = canonicalFilePath(ResourcePath::find(sheet->jsonFile)) == path;
        const bool ofPicture = !sheet->picture.empty() && canonicalFilePath(ResourcePath::find(sheet->picture)) == path;
        if (!ofJson && !ofPicture)
            continue;
        SheetFrames fresh;
        std::string error;
        if (!SpriteSheet::load(sheet->jsonFile, fresh, error)) {
            logAt(LogLevel::Warning, "[SpriteSheet]: %s changed but cannot be used (%s): the old frames stay",
                  sheet->jsonFile.c_str(), error.c_str());
            continue;
        }
        // Moved field by field: load() fills neither jsonFile nor generation, so assigning fresh
        // whole would lose the name and reset the count.
        sheet->picture = std::move(fresh.picture);
        sheet->frames = std::move(fresh.frames);
        sheet->texture = std::move(fresh.texture);
        // Raised once the new contents are in place and before the notice goes out, so a holder
        // that reacts to it finds the new frames and a changed generation.
        ++sheet->generation;
        ReloadNotices::changed(sheet.get());
        reloaded = true;
    }
    return reloaded;
}

SpriteSheet::SpriteSheet() : _sheet(std::make_shared<SheetFrames>())
{
}

// Gives a sheet even when loading fails: it then has no frames and no texture, and getError()
// holds the reason.
SpriteSheet* SpriteSheet::create(const std::string& jsonFile)
{
    auto* sheet = new SpriteSheet;
    sheet->_filename = jsonFile;
    sheet->_sheet->jsonFile = jsonFile;
    if (!load(jsonFile, *sheet->_sheet, sheet->_error))
        logAt(LogLevel::Warning, "[SpriteSheet]: %s cannot be used: %s; the sheet is empty", jsonFile.c_str(),
              sheet->_error.c_str());
    // Even one that did not load: a later write may make it usable.
    SheetFrames::track(sheet->_sheet);
    noteLoadedFile(jsonFile);
    sheet->autorelease();
    return sheet;
}

// Writes to sheet only after the last check has passed, so on failure it is as it was and error
// says why. reloadSheets() and create() differ only in what they pass: a scratch object or the
// shared one.
bool SpriteSheet::load(const std::string& jsonFile, SheetFrames& sheet, std::string& error)
{
    const std::string path = ResourcePath::find(jsonFile);
    std::string text;
    if (!readRegularFile(path, kMaxSheetBytes, text, &error))
        return false;
    ParsedSheet parsed;
    if (!parseSheet(text, parsed, error))
        return false;

    // Checked before the cache is asked, which would add a line of its own
    // for a missing file.
    const std::string picture = pictureBeside(path, parsed.image);
    std::string reason;
    if (!pictureReadable(picture, reason)) {
        error = "its picture " + quotableText(picture, kQuotedPath) + " cannot be read (" + reason + ")";
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addFile(picture);
    if (texture->getTextureID() == 0) {
        error = "its picture " + quotableText(picture, kQuotedPath) + " does not load";
        return false;
    }
    std::map<std::string, Frame> frames;
    for (const auto& [name, frame] : parsed.frames) {
        // The size tested is the one in the picture: a rotated frame of 30 x 10 covers 10 across
        // and 30 down. One bad frame refuses the whole sheet.
        if (!frameFitsPicture(frame, texture->getRect())) {
            error =
                "frame \"" + quotableText(name) + "\" lies outside its picture " + quotableText(picture, kQuotedPath);
            return false;
        }
        frames[name] = frame;
    }
    sheet.picture = picture;
    sheet.frames = std::move(frames);
    // isLoaded() goes by this texture alone, so it is set only together with a full set of frames.
    sheet.texture.set(texture);
    return true;
}

// Copy the shared_ptr to keep the frames beyond the life of this sheet, and compare generation to
// notice a reload.
const std::shared_ptr<SheetFrames>& SpriteSheet::sheetFrames() const
{
    return _sheet;
}

bool SpriteSheet::isLoaded() const
{
    return static_cast<bool>(_sheet->texture);
}

bool SpriteSheet::hasFrame(const std::string& name) const
{
    return _sheet->find(name) != nullptr;
}

// Points into the map, which a reload replaces: don't keep the pointer across one, but ask again
// by name. Null for an unknown name.
const SpriteSheet::Frame* SpriteSheet::getFrame(const std::string& name) const
{
    return _sheet->find(name);
}

// In the map's order, sorted by name, not in the order of the file.
std::vector<std::string> SpriteSheet::getFrameNames() const
{
    std::vector<std::string> names;
    names.reserve(_sheet->frames.size());
    for (const auto& entry : _sheet->frames)
        names.push_back(entry.first);
    return names;
}

Texture2D* SpriteSheet::getTexture2D() const
{
    return _sheet->texture.get();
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
