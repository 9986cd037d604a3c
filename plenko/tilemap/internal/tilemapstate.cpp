/*
 * Turns a checked map model into what drawing and queries use. prepareTileMap first loads each
 * tileset's picture, which can fill in sizes the model lacked, then checks the model again,
 * converts properties and objects to their public form, and finally moves the model into the
 * state. Afterwards TilesetDrawing answers which tile to show at a time and what properties a tile
 * has, from tables built in the same pass.
 */
#include "plenko/tilemap/internal/tilemapstate.h"

#include <algorithm>

#include "plenko/tilemap/internal/mapcheck.h"
#include "plenko/tilemap/internal/maplayer.h"
#include "plenko/tilemap/internal/mapproblem.h"

namespace plenko {

namespace {

TileMapProperties publicProperties(const PropertyList& list)
{
    std::vector<TileMapProperties::Entry> entries;
    entries.reserve(list.size());
    for (const MapProperty& property : list) {
        TileMapProperties::Entry entry;
        entry.name = property.name;
        // The cast needs both Type enums to keep the same values in step.
        entry.type = static_cast<TileMapProperties::Type>(property.type);
        entry.text = property.text;
        entry.integer = property.integer;
        entry.number = property.number;
        entry.flag = property.flag;
        entry.color = property.color;
        entries.push_back(entry);
    }
    return TileMapProperties(std::move(entries));
}

// A layer's properties after those of the groups it was in.
TileMapProperties layerProperties(const MapLayer& layer)
{
    // Outermost group first. A name set by both a group and the layer is passed on twice, not
    // merged.
    PropertyList all;
    for (const PropertyList& group : layer.groupProperties)
        all.insert(all.end(), group.begin(), group.end());
    all.insert(all.end(), layer.properties.begin(), layer.properties.end());
    return publicProperties(all);
}

// An object in map pixels (y up from the bottom), the layer's offset added.
TileMapObject publicObject(const MapObject& object, const MapLayer& layer, int pixelHeight)
{
    TileMapObject out;
    out.id = object.id;
    out.layer = layer.name;
    out.name = object.name;
    out.type = object.type;
    out.shape = static_cast<TileMapObject::Shape>(object.shape);
    // With a map 160 pixels high, an object at y 40 in a layer offset by 8 lands at 160 - 48 =
    // 112.
    out.position = Vec2(static_cast<float>(object.x + layer.offsetX),
                        static_cast<float>(pixelHeight - (object.y + layer.offsetY)));
    out.size = Vec2(static_cast<float>(object.width), static_cast<float>(object.height));
    // Turning the y axis over reverses the sense of rotation, hence the minus sign.
    out.rotation = static_cast<float>(-object.rotation);
    out.visible = object.visible;
    out.gid = object.gid;
    // The points are relative to the object's position, so their y changes sign without the map's
    // height or the layer's offset.
    for (const ObjectPoint& point : object.points)
        out.points.emplace_back(static_cast<float>(point.x), static_cast<float>(-point.y));
    out.properties = publicProperties(object.properties);
    return out;
}

bool prepareTileset(TilesetData& tileset, TilesetDrawing& drawing, std::string& error)
{
    drawing.texture = std::make_unique<TilesetTexture>();
    // Loading comes before the tiles are looked at, because it may set the tileCount that sizes
    // animationOf below.
    if (!drawing.texture->load(tileset, error))
        return false;
    for (const TileData& tile : tileset.tiles) {
        if (!tile.properties.empty())
            drawing.tileProperties.emplace_back(tile.id, publicProperties(tile.properties));
        if (tile.animation.empty())
            continue;
        TileAnimation animation;
        animation.frames = tile.animation;
        for (const TileAnimationFrame& frame : tile.animation)
            animation.totalMs += frame.durationMs;
        // Frames that last 0 ms in total leave the tile still; tileAt divides by this sum.
        if (animation.totalMs == 0)
            continue;
        if (drawing.animationOf.empty())
            drawing.animationOf.assign(tileset.tileCount, -1);
        // An entry whose id lies beyond the tile count gets no animation.
        if (tile.id < drawing.animationOf.size()) {
            drawing.animationOf[tile.id] = static_cast<int>(drawing.animations.size());
            drawing.animations.push_back(std::move(animation));
        }
    }
    return true;
}

} // namespace

// Needs totalMs to be the sum of the frames and not 0. With frames of 100 and 200 ms, 750 ms
// elapsed leaves 150, which passes the first frame and falls 50 ms into the second. A frame of 0
// ms is never shown.
std::uint32_t TileAnimation::tileAt(std::uint64_t elapsedMs) const
{
    std::uint64_t into = elapsedMs % totalMs;
    for (const TileAnimationFrame& frame : frames) {
        if (into < frame.durationMs)
            return frame.tileId;
        into -= frame.durationMs;
    }
    return frames.back().tileId;
}

std::uint32_t TilesetDrawing::shownTile(std::uint32_t id, std::uint64_t elapsedMs) const
{
    if (id >= animationOf.size() || animationOf[id] < 0)
        return id;
    return animations[static_cast<std::size_t>(animationOf[id])].tileAt(elapsedMs);
}

const TileMapProperties* TilesetDrawing::propertiesOf(std::uint32_t id) const
{
    // The search relies on prepareTileset having added the entries in the order of the tileset's
    // tiles, by increasing id.
    const auto found = std::lower_bound(tileProperties.begin(), tileProperties.end(), id,
                                        [](const auto& entry, std::uint32_t wanted) { return entry.first < wanted; });
    return found != tileProperties.end() && found->first == id ? &found->second : nullptr;
}

// Appends to the state's lists, so it expects a fresh state; on failure, tilesets may already be
// partly filled.
bool prepareTileMap(TileMapData data, TileMapState& state, std::string& error)
{
    if (data.orientation != MapOrientation::Orthogonal) {
        error = "only orthogonal maps are drawn";
        return false;
    }
    state.tilesets.resize(data.tilesets.size());
    for (std::size_t t = 0; t < data.tilesets.size(); ++t)
        if (!prepareTileset(data.tilesets[t], state.tilesets[t], error))
            return false;
    // Tilesets sized only now, from their pictures, hold their gids now.
    try {
        checkTileMap(data);
    } catch (const MapProblem& problem) {
        error = problem.text;
        return false;
    }
    state.properties = publicProperties(data.properties);
    const int pixelHeight = data.height * data.tileHeight;
    for (const MapLayer& layer : data.layers) {
        // Added for each layer, even one without properties, to keep the indices equal to those of
        // data.layers.
        state.layerProperties.push_back(layerProperties(layer));
        if (layer.kind == LayerKind::Objects)
            for (const MapObject& object : layer.objects)
                state.objects.push_back(publicObject(object, layer, pixelHeight));
    }
    for (const TilesetData& tileset : data.tilesets) {
        if (!tileset.source.empty())
            state.files.push_back(tileset.source);
        state.files.push_back(tileset.image);
    }
    // Moved last, since the loops above still read data.
    state.data = std::move(data);
    state.empty = false;
    return true;
}

} // namespace plenko
