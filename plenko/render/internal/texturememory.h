#pragma once

#include <cstdint>

namespace plenko {

// Every GL texture the engine holds and its size, for the frame counters:
// told at each upload and each deletion (deleteTextureName), which are rare.
// Main thread only.
class TextureMemory {
public:
    // A texture name got storage of width x height texels (a new texture,
    // or one given new storage).
    static void uploaded(unsigned int name, int width, int height);
    // The name was deleted.
    static void deleted(unsigned int name);
    static int count();
    // At 4 bytes a texel.
    static std::int64_t bytes();
};

} // namespace plenko
