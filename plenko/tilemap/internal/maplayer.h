#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plenko/tilemap/internal/mapproperty.h"

namespace plenko {

// A point of a polygon or polyline, in pixels from its object's position.
struct ObjectPoint {
    double x = 0.0;
    double y = 0.0;
};

// What an object's outline is.
enum class ObjectShape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile };

// One object of an object layer: a spawn point, a trigger, a collision box.
// Positions and sizes are in pixels from the map's top-left corner, y down;
// a tile object's position is its picture's bottom-left corner, as the
// editor places it. Internal.
struct MapObject {
    std::uint32_t id = 0;
    std::string name;
    std::string type; // the object's class ("type" in older files)
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    double rotation = 0.0; // degrees, clockwise
    bool visible = true;
    ObjectShape shape = ObjectShape::Rectangle;
    std::uint32_t gid = 0;           // with its flip bits; non-zero only for Tile
    std::vector<ObjectPoint> points; // for Polygon and Polyline only
    PropertyList properties;
};

enum class LayerKind { Tiles, Objects, Image };

// One layer in the order the file lists them, bottom first. Group layers are
// flattened: their children appear in their place, each with the group's
// offset added to its own, its opacity multiplied in, hidden when the group
// is and the group's properties ahead of its own in `groupProperties`.
// Internal.
struct MapLayer {
    LayerKind kind = LayerKind::Tiles;
    std::string name;
    bool visible = true;
    float opacity = 1.0f; // 0 to 1
    double offsetX = 0.0; // pixels, x right and y down
    double offsetY = 0.0;
    PropertyList properties;
    // The properties of the groups the layer was in, outermost first.
    std::vector<PropertyList> groupProperties;
    // Tiles: row by row from the top-left cell, the map's width by its
    // height, each a gid with its flip bits (0 for an empty cell).
    std::vector<std::uint32_t> gids;
    // Objects: in the file's order.
    std::vector<MapObject> objects;
    // Image: the picture, resolved against the map's folder.
    std::string image;
};

} // namespace plenko
