#pragma once

#include <vector>

#include "plenko/base/vec2.h"
#include "plenko/node/charbitmap.h"
#include "plenko/node/text.h"

// Test-only access to a label's glyphs and its pending-change flags.
template <>
struct PlenkoTestAccess<Text> {
    static const std::vector<CharBitMap*>& glyphs(const Text* text) { return text->charBitMaps; }
    static Vec2 size(const Text* text) { return text->size; }
    static bool stringDirty(const Text* text) { return text->stringDirty; }
    static bool colorDirty(const Text* text) { return text->colorDirty; }
    /// The rebuild that draw() does after a change (needs the GL context).
    static void rebuild(Text* text)
    {
        text->clear();
        text->updateString();
        text->stringDirty = false;
    }
};
