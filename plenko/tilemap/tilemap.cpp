/*
 * Loads a tile map into one state object, answers questions about its cells, layers and objects
 * from that state, and draws its visible tile layers. Loading reads the file into plain map data
 * and then prepares that data, and the node takes the result only when both stages succeed.
 * Queries, setters and drawing share this state, so a changed layer opacity or visibility shows at
 * the next draw. Drawing first works out which part of the map the window shows, then asks for
 * that part's cells layer by layer.
 */
#include "plenko/tilemap/tilemap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "plenko/base/director.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/reloadfamilies.h"
#include "plenko/base/log.h"
#include "plenko/node/camera2d.h"
#include "plenko/node/internal/cameraof.h"
#include "plenko/node/internal/globaltransform.h"
#include "plenko/node/internal/screentransform.h"
#include "plenko/tilemap/internal/mapreloads.h"
#include "plenko/tilemap/internal/tilegid.h"
#include "plenko/tilemap/internal/tilelayerdraw.h"
#include "plenko/tilemap/internal/tilemapreader.h"
#include "plenko/tilemap/internal/tilemapstate.h"

namespace plenko {

namespace {

// Handed out by reference for a layer index out of range, so it has to outlive the call.
const TileMapProperties kNoProperties;

// A window point in the node's own pixels: the node's transform undone
// (ScreenTransform turns, then scales along the window's axes, then
// places).
Vec2 toLocal(const GlobalTransform& global, const Vec2& window)
{
    // Dividing needs a scale that is not zero, which drawContent tests first. With position 10 and
    // scale 2, window x 30 gives 10.
    const float dx = (window.x - global.position.x) / global.scale.x;
    const float dy = (window.y - global.position.y) / global.scale.y;
    // Turns back by the same angle: with cosine 0 and sine 1, (10, 0) becomes (0, -10).
    return Vec2(dx * global.cosine + dy * global.sine, dy * global.cosine - dx * global.sine);
}

} // namespace

TileMap::TileMap() : state(std::make_unique<TileMapState>())
{
    anchorPoint = Vec2(0.0f, 0.0f);
    // Paired with the remove in the destructor, so the registry is told before the map goes.
    MapReloads::add(this);
}

TileMap::~TileMap()
{
    MapReloads::remove(this);
}

TileMap* TileMap::create(const std::string& file)
{
    TileMap* map = new TileMap;
    map->load(file);
    map->autorelease();
    return map;
}

void TileMap::load(const std::string& file)
{
    // A failed reload leaves the state alone, so this fresh one is what a failed load shows. The
    // name goes in first because reload takes it from here.
    state = std::make_unique<TileMapState>();
    state->file = file;
    state->files.push_back(file);
    std::string reason;
    if (!reload(reason))
        logAt(LogLevel::Warning, "[TileMap]: %s; the map is empty", reason.c_str());
    // Even a map that did not load is watched: a later save may mend it.
    for (const std::string& name : state->files)
        noteLoadedFile(name);
}

bool TileMap::reload(std::string& reason)
{
    const std::string& file = state->file;
    TileMapData data;
    if (!readTileMapFile(file, data, reason))
        return false;
    // Everything is built in this local state and moved over at the end, so a failure at either
    // stage leaves the old map whole. It needs its own copy of the name, since the move replaces
    // the one that file refers to.
    TileMapState prepared;
    prepared.file = file;
    prepared.files.push_back(file);
    if (!prepareTileMap(std::move(data), prepared, reason)) {
        reason = file + ": " + reason;
        return false;
    }
    // Animations go on from where they were.
    prepared.steps = state->steps;
    *state = std::move(prepared);
    return true;
}

bool TileMap::isEmpty() const
{
    return state->empty;
}

const std::string& TileMap::getFile() const
{
    return state->file;
}

int TileMap::getColumns() const
{
    return state->data.width;
}

int TileMap::getRows() const
{
    return state->data.height;
}

Vec2 TileMap::getTileSize() const
{
    return Vec2(static_cast<float>(state->data.tileWidth), static_cast<float>(state->data.tileHeight));
}

Rect TileMap::getContentRect() const
{
    const Vec2 size(static_cast<float>(state->data.width * state->data.tileWidth),
                    static_cast<float>(state->pixelHeight()));
    // The anchor is a fraction of the size: a map 160 pixels wide with anchor x 0.5 starts at -80.
    return Rect(Vec2(-size.x * anchorPoint.x, -size.y * anchorPoint.y), size);
}

int TileMap::getLayerCount() const
{
    return static_cast<int>(state->data.layers.size());
}

int TileMap::findLayer(const std::string& layerName) const
{
    for (std::size_t layer = 0; layer < state->data.layers.size(); ++layer)
        if (state->data.layers[layer].name == layerName)
            return static_cast<int>(layer);
    // Can be passed on to the layer getters and setters, as layerAt answers null for it.
    return -1;
}

namespace {

// One range check for both the layers and their property lists; a const list gives a const
// pointer. Callers must test for null.
template <typename Layers>
auto* layerAt(Layers& layers, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < layers.size() ? &layers[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

} // namespace

std::string TileMap::getLayerName(int layer) const
{
    const MapLayer* found = layerAt(state->data.layers, layer);
    return found ? found->name : std::string();
}

bool TileMap::isTileLayer(int layer) const
{
    const MapLayer* found = layerAt(state->data.layers, layer);
    return found && found->kind == LayerKind::Tiles;
}

bool TileMap::isLayerVisible(int layer) const
{
    const MapLayer* found = layerAt(state->data.layers, layer);
    return found && found->visible;
}

void TileMap::setLayerVisible(int layer, bool shown)
{
    if (MapLayer* found = layerAt(state->data.layers, layer))
        found->visible = shown;
}

float TileMap::getLayerOpacity(int layer) const
{
    const MapLayer* found = layerAt(state->data.layers, layer);
    return found ? found->opacity : 0.0f;
}

void TileMap::setLayerOpacity(int layer, float value)
{
    if (MapLayer* found = layerAt(state->data.layers, layer))
        found->opacity = std::clamp(value, 0.0f, 1.0f);
}

const TileMapProperties& TileMap::getLayerProperties(int layer) const
{
    const TileMapProperties* found = layerAt(state->layerProperties, layer);
    return found ? *found : kNoProperties;
}

const TileMapProperties& TileMap::getProperties() const
{
    return state->properties;
}

TileMapTile TileMap::getTileAt(int layer, int column, int row) const
{
    TileMapTile tile;
    const MapLayer* found = layerAt(state->data.layers, layer);
    const TileMapData& map = state->data;
    // Column needs its own test: in a map 10 wide, column 10 of row 0 would otherwise read the
    // first cell of row 1.
    if (!found || found->kind != LayerKind::Tiles || column < 0 || row < 0 || column >= map.width || row >= map.height)
        return tile;
    // Cells lie row by row from the top: column 3, row 2 of a map 10 wide is index 23. The flip
    // bits come off before the id is looked up.
    const TileGid parts = splitGid(found->gids[static_cast<std::size_t>(row) * map.width + column]);
    std::size_t tileset = 0;
    std::uint32_t tileId = 0;
    // Nothing has been written to tile yet, so an id without a tileset gives a plain empty tile,
    // without flips.
    if (!map.findTile(parts.id, tileset, tileId))
        return tile;
    tile.gid = parts.id;
    tile.tileset = static_cast<int>(tileset);
    tile.tileId = tileId;
    tile.flipHorizontal = parts.flipHorizontal;
    tile.flipVertical = parts.flipVertical;
    tile.flipDiagonal = parts.flipDiagonal;
    tile.properties = state->tilesets[tileset].propertiesOf(tileId);
    return tile;
}

bool TileMap::getTileCoordAt(const Vec2& point, int& column, int& row) const
{
    const TileMapData& map = state->data;
    // Leaves before the divisions below, as an empty map's tile size is 0.
    if (state->empty)
        return false;
    // floor rather than a bare cast: x -1 with 16-pixel tiles must give column -1 and be refused,
    // where a cast would give 0.
    const int c = static_cast<int>(std::floor(point.x / static_cast<float>(map.tileWidth)));
    // A cell holds its bottom and left edges, as a column holds its left.
    const int r = map.height - 1 - static_cast<int>(std::floor(point.y / static_cast<float>(map.tileHeight)));
    // With 10 rows of 16 pixels, y 20 gives row 8, and y 160 gives row -1, just outside.
    if (c < 0 || r < 0 || c >= map.width || r >= map.height)
        return false;
    column = c;
    row = r;
    return true;
}

Rect TileMap::getTileRect(int column, int row) const
{
    const TileMapData& map = state->data;
    // The turn from rows down to pixels up: at a pixel height of 160 with 16-pixel tiles, row 8
    // has its bottom at 160 - 9 * 16 = 16.
    return Rect(static_cast<float>(column * map.tileWidth),
                static_cast<float>(state->pixelHeight() - (row + 1) * map.tileHeight),
                static_cast<float>(map.tileWidth), static_cast<float>(map.tileHeight));
}

const std::vector<TileMapObject>& TileMap::getObjects() const
{
    return state->objects;
}

const TileMapObject* TileMap::findObject(const std::string& objectName) const
{
    for (const TileMapObject& object : state->objects)
        if (object.name == objectName)
            return &object;
    return nullptr;
}

bool TileMap::drawContent(const GlobalTransform& global)
{
    if (!visible)
        return false;
    if (state->empty)
        return true;
    // Counted before the scale test, so animations go on while the map is scaled to nothing, but
    // not while it is hidden.
    ++state->steps;
    if (global.scale.x == 0.0f || global.scale.y == 0.0f)
        return true;
    // What the window shows, in map pixels: its corners taken back through
    // the camera and the node's transform.
    const Vec2 window = Director::getInstance()->getWindowSize();
    const Camera2D* camera = cameraOf(this);
    const Rect content = getContentRect();
    const Vec2 origin(content.x, content.y);
    // Two opposite corners would not do: for a square window and a map turned by 45 degrees they
    // land on one level line, and their box has no height.
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(window.x, 0), window, Vec2(0, window.y)};
    Vec2 low, high;
    for (int k = 0; k < 4; ++k) {
        const Vec2 world = camera ? camera->screenToWorld(corners[k]) : corners[k];
        const Vec2 local = toLocal(global, world) - origin;
        // The first corner starts the box; starting from a default point could stretch it beyond
        // what the window shows.
        low = k == 0 ? local : Vec2(std::min(low.x, local.x), std::min(low.y, local.y));
        high = k == 0 ? local : Vec2(std::max(high.x, local.x), std::max(high.y, local.y));
    }
    const Rect shown(low, high - low);
    const ScreenTransform toWindow(global);
    for (const MapLayer& layer : state->data.layers) {
        if (layer.kind != LayerKind::Tiles || !layer.visible || layer.opacity <= 0.0f)
            continue;
        const CellRange cells = TileLayerDraw::shownCells(*state, layer, shown);
        // The two opacities multiply: a layer at 0.5 in a map at 0.5 is drawn at 0.25.
        if (!cells.isEmpty())
            TileLayerDraw::draw(*state, layer, cells, shown, toWindow, origin, layer.opacity * opacity);
    }
    return true;
}

} // namespace plenko
