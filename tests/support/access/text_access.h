#pragma once

#include <vector>

#include "plenko/base/vec2.h"
#include "plenko/node/internal/charbitmap.h"
#include "plenko/node/text.h"

namespace plenko {

// Test-only access to a label's glyphs and its pending-change flags.
template <>
struct PlenkoTestAccess<plenko::Text> {
    static std::vector<plenko::CharBitMap*> glyphs(const plenko::Text* text)
    {
        std::vector<plenko::CharBitMap*> glyphs;
        for (const plenko::RefPtr<plenko::CharBitMap>& glyph : text->charBitMaps)
            glyphs.push_back(glyph.get());
        return glyphs;
    }
    static plenko::Vec2 size(const plenko::Text* text) { return text->size; }
    static bool stringDirty(const plenko::Text* text) { return text->stringDirty; }
    static bool colorDirty(const plenko::Text* text) { return text->colorDirty; }
    /// The rebuild that draw() does after a change (needs the GL context).
    static void rebuild(plenko::Text* text)
    {
        text->clear();
        text->updateString();
        text->stringDirty = false;
    }
};

} // namespace plenko
