#pragma once

#include <string>
#include <unordered_map>

#include "plenko/base/export.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"

namespace plenko {

class EngineLifetime;

class Texture2D;

/// The engine-wide cache of textures, one per file name, so that every
/// sprite and animation frame naming the same file shares one GL texture.
/// Entries are found by XXH32 (seed 0) of the name exactly as passed, and a
/// hit also compares the name itself: two names with equal hashes are two
/// entries with textures of their own.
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
    // The entry cached under fileName, or end().
    Entries::iterator find(const std::string& fileName, unsigned int key);

    Entries _textures;
};

} // namespace plenko
