#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"

namespace plenko {

class Atlas;
class EngineLifetime;

class Texture2D;

/// The engine-wide cache of textures, one per file name, so that every
/// sprite and animation frame naming the same file shares one GL texture.
/// Entries are found by XXH32 (seed 0) of the name exactly as passed, and a
/// hit also compares the name itself: two names with equal hashes are two
/// entries with textures of their own.
///
/// With the atlas on (setAtlasEnabled), small pictures are packed into
/// shared atlas pages as they load, so that sprites of different pictures
/// can be drawn in one call: such a texture keeps its own size, file name
/// and image size, but its coordinates are its place in the page and its GL
/// name the page's (see Texture2D). The pixels drawn are those of a texture
/// of its own up to rounding (see setAtlasEnabled). Which pictures go in and
/// how large a page is: render/internal/atlas.h. A page is freed when the
/// last texture in it goes; a picture too large for a page keeps its own
/// texture.
///
/// Ownership: the cache holds one reference on every cached texture. The
/// texture pointers it returns are not retained for the caller: a caller
/// that keeps one beyond the frame retains it. The singleton is released by
/// the director's destructor. Frame-loop thread only (the GL context must be
/// current), no lock.
class PLENKO_API TextureCache : public Ref {
public:
    /// The singleton, created with new (count 1) on first use. Released when
    /// the engine ends; after that, asking for it before a new Application
    /// exists stops the process with one line naming the mistake.
    static TextureCache* getInstance();

    /// The cached texture for fileName; on a miss decodes the file, caches
    /// and returns it. A bad file yields an empty texture (ID 0, rect (0, 0)),
    /// which is cached like any other. Never null.
    Texture2D* addFile(const std::string& fileName);
    /// Same contract as addFile.
    Texture2D* getTexture2DByName(const std::string& fileName);
    /// Caches a texture made elsewhere under fileName and retains it. If the
    /// name is already cached, the old texture stays and texture is not taken.
    void addTexture2D(Texture2D* texture, const std::string& fileName);
    /// Drops (releases) the entry for fileName, if any.
    void removeTexture2DByName(const std::string& fileName);
    /// Releases every cached texture once and empties the cache; textures
    /// with other holders live on.
    void removeAllTextures();
    /// Writes one line per cached texture and a total line, at Debug level
    /// (see setLogLevel).
    void printInfo();

    /// Whether pictures loaded from now on are packed into atlas pages (off
    /// by default: see texturecache.cpp for the pixels that differ).
    /// Pictures already loaded stay where they are. The environment variable
    /// PLENKO_ATLAS=1 (or 0), read once per process, only changes the
    /// default: a call here wins over it, for this cache (a new engine's
    /// cache starts from the default again).
    void setAtlasEnabled(bool enabled);
    /// See setAtlasEnabled.
    bool isAtlasEnabled() const;
    /// Atlas pages made by this cache that are still alive (held by cached
    /// textures or by textures a sprite or animation still holds).
    int getAtlasPageCount() const;

    /// Releases every cached texture; textures with other holders live on.
    ~TextureCache() override;

private:
    // Creates the singleton (getInstance()).
    friend class EngineLifetime;
    PLENKO_TEST_ACCESS

    // A cached texture and the name it was cached under (which may differ
    // from its image's file name: see addTexture2D).
    struct NamedTexture {
        std::string name;
        RefPtr<Texture2D> texture;
    };
    using Entries = std::unordered_multimap<unsigned int, NamedTexture>;

    TextureCache();
    unsigned int Hash(const std::string& fileName);
    // For live reload (base/internal/reloadfamilies.h): the file names of
    // the cached textures, and the reload of those made from path.
    friend void listLoadedPictures(std::vector<std::string>& names);
    friend bool reloadPictures(const std::string& path);
    void listFiles(std::vector<std::string>& names) const;
    bool reloadFile(const std::string& path);
    // Atlas pages alive in the process, whichever cache made them.
    static int livePageCount();
    // The entry cached under fileName, or end().
    Entries::iterator find(const std::string& fileName, unsigned int key);

    Entries _textures;
    std::unique_ptr<Atlas> _atlas;
    bool _atlasenabled;
};

} // namespace plenko
