/*
 * Keeps one texture per file name, so a picture asked for again is neither decoded nor uploaded
 * twice. Entries are filed under a 32-bit hash of the name and told apart by the name itself, and
 * each holds a reference that keeps its texture alive until the entry is removed. A miss in
 * addFile loads the picture, into a shared atlas page where enabled and suitable. Live reload goes
 * through the free functions near the top, which change pixels inside the cached texture objects,
 * so pointers to them stay good.
 */
#include "plenko/render/texturecache.h"

#include <xxhash.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "plenko/base/internal/enginelifetime.h"
#include "plenko/base/internal/engineoptions.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/reloadfamilies.h"
#include "plenko/base/internal/reloadnotices.h"
#include "plenko/base/internal/serviceends.h"
#include "plenko/base/log.h"
#include "plenko/base/resourcepath.h"
#include "plenko/render/image.h"
#include "plenko/render/internal/atlas.h"
#include "plenko/render/internal/atlaspage.h"
#include "plenko/render/texture2d.h"

namespace plenko {

namespace {

// Reset by the destructor, so a later getInstance() builds a fresh cache
// instead of handing out a dead one.
TextureCache* s_instance = nullptr;

// PLENKO_ATLAS turns the atlas on or off for every cache that does not say
// otherwise: a way to compare frames or draw calls without rebuilding.
bool atlasByDefault()
{
    return EngineOptions::current().atlas;
}

} // namespace

TextureCache* TextureCache::getInstance()
{
    return EngineLifetime::instance<TextureCache>(s_instance, "TextureCache");
}

void listLoadedPictures(std::vector<std::string>& names)
{
    // Reads the pointer directly instead of calling getInstance(), so listing pictures never
    // builds a cache.
    if (s_instance)
        s_instance->listFiles(names);
}

bool reloadPictures(const std::string& path)
{
    return s_instance && s_instance->reloadFile(path);
}

void endTextureCache()
{
    // The engine's reference goes whoever else holds the cache: the next
    // engine gets a cache of its own either way.
    TextureCache* cache = EngineLifetime::takeInstance(s_instance);
    if (cache) {
        // Emptied explicitly because release() runs the destructor only when this was the last
        // reference; with another holder the textures would otherwise stay.
        cache->removeAllTextures();
        cache->release();
    }
}

TextureCache::TextureCache() : _atlas(new Atlas), _atlasenabled(atlasByDefault())
{
}

TextureCache::~TextureCache()
{
    removeAllTextures();
    // A cache that is no longer the shared one must not clear the pointer to its successor.
    if (s_instance == this)
        s_instance = nullptr;
}

Texture2D* TextureCache::addFile(const std::string& fileName)
{
    const unsigned int key = Hash(fileName);
    auto found = find(fileName, key);
    if (found != _textures.end())
        return found->second.texture.get();
    Texture2D* texture = _atlasenabled ? Texture2D::createIn(fileName, *_atlas) : Texture2D::create(fileName);
    // A file that fails to load is stored too, as an empty texture, so later calls return that one
    // without decoding again while the entry stays.
    _textures.emplace(key, NamedTexture{fileName, RefPtr<Texture2D>(texture)});
    noteLoadedFile(fileName);
    return texture;
}

// Also loads on a miss, so it can decode and upload like addFile.
Texture2D* TextureCache::getTexture2DByName(const std::string& fileName)
{
    return addFile(fileName);
}

void TextureCache::addTexture2D(Texture2D* texture, const std::string& fileName)
{
    if (!texture)
        return;
    const unsigned int key = Hash(fileName);
    // The first texture under a name wins: a second one is ignored, not swapped in.
    if (find(fileName, key) == _textures.end())
        _textures.emplace(key, NamedTexture{fileName, RefPtr<Texture2D>(texture)});
}

void TextureCache::removeTexture2DByName(const std::string& fileName)
{
    auto found = find(fileName, Hash(fileName));
    if (found == _textures.end())
        return;
    // Out of the cache before the release, as in removeAllTextures.
    RefPtr<Texture2D> removed = std::move(found->second.texture);
    _textures.erase(found);
}

void TextureCache::removeAllTextures()
{
    // Empty the map before releasing, so a texture's destructor never sees
    // a half-cleared cache.
    Entries dropped;
    dropped.swap(_textures);
}

void TextureCache::printInfo()
{
    long long totalBytes = 0;
    int count = 0;
    for (const auto& entry : _textures) {
        const Texture2D* texture = entry.second.texture.get();
        ++count;
        // Summed in bytes and divided once at the end, so the total can exceed the sum of the
        // lines: two pictures of 1536 bytes print 1 Kb each but total 3 Kb.
        totalBytes += texture->getImageSize();
        logAt(LogLevel::Debug, "[TextureCache]: file:%s   size:%d Kb   width:%d pix   height:%d pix   Ref count:%d ",
              texture->getFileName().c_str(), texture->getImageSize() / 1024, int(texture->getRect().x),
              int(texture->getRect().y), texture->getReferenceCount());
    }
    logAt(LogLevel::Debug, "[TextureCache]:total %d Kb  %d files\n", int(totalBytes / 1024), count);
}

void TextureCache::setAtlasEnabled(bool enabled)
{
    // Affects later loads only; textures already cached stay where they are.
    _atlasenabled = enabled;
}

bool TextureCache::isAtlasEnabled() const
{
    return _atlasenabled;
}

int TextureCache::getAtlasPageCount() const
{
    return _atlas->pageCount();
}

int TextureCache::livePageCount()
{
    return AtlasPage::liveCount();
}

void TextureCache::listFiles(std::vector<std::string>& names) const
{
    for (const auto& entry : _textures) {
        if (!entry.second.texture->getFileName().empty())
            names.push_back(entry.second.texture->getFileName());
    }
}

bool TextureCache::reloadFile(const std::string& path)
{
    // One texture may be cached under two names (addTexture2D): it is
    // decoded once.
    std::vector<Texture2D*> done;
    bool reloaded = false;
    for (auto& entry : _textures) {
        Texture2D* texture = entry.second.texture.get();
        const std::string& fileName = texture->getFileName();
        if (fileName.empty() || std::find(done.begin(), done.end(), texture) != done.end() ||
            canonicalFilePath(ResourcePath::find(fileName)) != path)
            continue;
        // Noted before decoding, so a file that fails is also tried, and warned about, only once
        // per call.
        done.push_back(texture);
        auto* image = new Image;
        if (!image->initWithFileQuietly(fileName)) {
            logAt(LogLevel::Warning, "[TextureCache]: %s changed but does not load (%s): the old picture stays",
                  fileName.c_str(), image->getError().c_str());
            image->release();
            continue;
        }
        // Takes over image, and drops the old one that fileName refers into, so fileName must not
        // be read after this. The notice follows the swap so that whoever reacts to it finds the
        // new size and coordinates.
        texture->swapPixels(image);
        ReloadNotices::changed(texture);
        reloaded = true;
    }
    return reloaded;
}

unsigned int TextureCache::Hash(const std::string& fileName)
{
    return XXH32(fileName.data(), fileName.size(), 0);
}

TextureCache::Entries::iterator TextureCache::find(const std::string& fileName, unsigned int key)
{
    // Different names can share a hash, so each entry under the key is compared by its full name.
    // Spelling counts: "a.png" and "./a.png" are separate entries.
    auto [first, last] = _textures.equal_range(key);
    for (; first != last; ++first) {
        if (first->second.name == fileName)
            return first;
    }
    return _textures.end();
}

} // namespace plenko
