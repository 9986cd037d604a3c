#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plenko/base/export.h"
#include "plenko/base/rect.h"
#include "plenko/base/vec2.h"
#include "plenko/node/node.h"
#include "plenko/tilemap/tilemapobject.h"
#include "plenko/tilemap/tilemapproperties.h"
#include "plenko/tilemap/tilemaptile.h"

namespace plenko {

class MapReloads;
struct TileMapState;

/// A level made in the Tiled map editor, drawn as a node: its tile layers,
/// bottom first, with the map's properties, its layers' and tiles'
/// properties and its object layers handed to the game as data.
///
/// Reads the editor's JSON maps (".tmj", ".json") and XML maps (".tmx",
/// and any other name; CSV, base64, zlib and gzip data) with tilesets held
/// in the map or in files of their own (".tsj"/".json", ".tsx"), each of
/// one picture (PNG or JPEG) cut into tiles. Orthogonal maps only. Drawn as
/// the editor draws them: margins and spacing, the transparent colour key,
/// tiles larger than the grid standing on their cell's bottom-left corner,
/// tile and layer offsets, the editor's flips, layer opacity and
/// visibility, and tile animations stepped by the fixed 1/60 s step (once
/// per frame the map is drawn). Within a layer the tiles of one tileset go
/// in one draw call, and only cells that can reach the window (through the
/// scene's camera) are described.
///
/// Seams: each tileset's picture is copied into a texture of the map's own
/// with a border of one pixel around every tile that repeats its edge, and
/// each tile is sampled inside its cell: at fractional camera positions and
/// under zoom no neighbour's colour bleeds in and no gap opens, while at
/// whole pixels and zoom 1 every texel lands on one pixel as a sprite of
/// the same tile would draw it.
///
/// Map pixels, used by the tile and object helpers, count from the map's
/// bottom-left corner, x right and y up: with the map's anchor point (0, 0),
/// its default, they are the node's own pixels, where its children go.
/// Rows count from the top, as in the editor.
///
/// A map that cannot be used (a file that is missing or malformed, a
/// tileset whose picture does not load, another orientation) writes one
/// Warning line naming the file and why, and the node is an empty map: it
/// draws nothing and every query answers as for a map of no cells.
///
/// Live reload (Director::setWatchResources): when the map's file, one of
/// its tileset files or one of their pictures is saved, the map is read
/// again at the start of the next frame and shows the new contents (layers'
/// visibility and opacity as the file now sets them, objects and properties
/// anew; pointers from getTileAt and findObject are then stale). A file that
/// no longer reads writes one Warning line and the old map stays. Needs the
/// window's GL context. Main thread only.
class PLENKO_API TileMap : public Node {
public:
    /// The map read from file, autoreleased; never null.
    static TileMap* create(const std::string& file);
    ~TileMap() override;

    /// True for a map that could not be used.
    bool isEmpty() const;
    /// The file as given to create.
    const std::string& getFile() const;

    ///@{
    /// The map's size in cells, and one cell's size in pixels (0 for an
    /// empty map).
    int getColumns() const;
    int getRows() const;
    Vec2 getTileSize() const;
    ///@}
    /// The whole map: columns x rows cells, placed by the anchor point.
    Rect getContentRect() const override;

    /// Every layer the file has (tile, object and picture layers, groups
    /// flattened), bottom first.
    int getLayerCount() const;
    /// The index of the first layer called name, or -1.
    int findLayer(const std::string& name) const;
    /// A layer's name; "" for an index out of range (as for every getter
    /// below, which also ignore such an index when setting).
    std::string getLayerName(int layer) const;
    /// True for a layer of tiles (getTileAt reads it).
    bool isTileLayer(int layer) const;
    ///@{
    /// Whether a layer is drawn, and its opacity (0 to 1, clamped), as the
    /// file set them to start with.
    bool isLayerVisible(int layer) const;
    void setLayerVisible(int layer, bool visible);
    float getLayerOpacity(int layer) const;
    void setLayerOpacity(int layer, float opacity);
    ///@}
    /// A layer's properties, its groups' first (outermost first); empty for
    /// an index out of range.
    const TileMapProperties& getLayerProperties(int layer) const;
    /// The map's own properties.
    const TileMapProperties& getProperties() const;

    /// What the cell at column, row (row 0 at the top) of a tile layer
    /// holds; an empty tile outside the map or for a layer that is not of
    /// tiles.
    TileMapTile getTileAt(int layer, int column, int row) const;
    /// The cell under a point in map pixels: false, column and row
    /// untouched, outside the map.
    bool getTileCoordAt(const Vec2& point, int& column, int& row) const;
    /// The cell's box in map pixels (for collision), whether or not inside
    /// the map.
    Rect getTileRect(int column, int row) const;

    /// The objects of every object layer, bottom layer first, each in its
    /// file's order.
    const std::vector<TileMapObject>& getObjects() const;
    /// The first object called name, or null; valid while the map lives.
    const TileMapObject* findObject(const std::string& name) const;

private:
    friend class MapReloads;

    TileMap();
    /// The map from file, or an empty one with its Warning line.
    void load(const std::string& file);
    /// The map read again from its file, kept only when it reads: false,
    /// with why in reason, otherwise.
    bool reload(std::string& reason);
    bool drawContent(const GlobalTransform& global) override;

    std::unique_ptr<TileMapState> state;
};

} // namespace plenko
