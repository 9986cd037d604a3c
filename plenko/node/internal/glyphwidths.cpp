#include "plenko/node/internal/glyphwidths.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace plenko {

namespace {

struct WidthKey {
    FT_Face face;
    int size;
    unsigned short charCode;
    bool operator==(const WidthKey& other) const
    {
        return face == other.face && size == other.size && charCode == other.charCode;
    }
};

struct WidthKeyHash {
    std::size_t operator()(const WidthKey& key) const
    {
        const std::uint64_t mixed =
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.size)) << 16 | key.charCode) ^
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.face)) * 31;
        return std::hash<std::uint64_t>()(mixed);
    }
};

// At most the distinct characters of every face and size measured: bounded
// by what the fonts hold, whatever the labels' lengths.
std::unordered_map<WidthKey, int, WidthKeyHash>& widths()
{
    static auto* known = new std::unordered_map<WidthKey, int, WidthKeyHash>;
    return *known;
}

} // namespace

int GlyphWidths::bitmapWidth(FT_Face face, int fontSize, unsigned short charCode)
{
    const WidthKey key{face, fontSize, charCode};
    auto found = widths().find(key);
    if (found != widths().end())
        return found->second;
    // Loading an outline glyph presets the slot's bitmap dimensions from the
    // hinted outline, by the same rule the renderer sizes its bitmap with,
    // so nothing is drawn or uploaded.
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(fontSize), static_cast<FT_UInt>(fontSize));
    FT_Load_Glyph(face, FT_Get_Char_Index(face, charCode), FT_LOAD_DEFAULT);
    const int width = static_cast<int>(face->glyph->bitmap.width);
    widths().emplace(key, width);
    return width;
}

} // namespace plenko
