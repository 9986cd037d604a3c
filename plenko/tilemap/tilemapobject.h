#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plenko/base/vec2.h"
#include "plenko/tilemap/tilemapproperties.h"

namespace plenko {

/// One object of a map's object layers, as the game reads it: a spawn
/// point, a trigger, a collision box. Places are in the map's own pixels
/// (from its bottom-left corner, y up, as the map node's children are
/// placed), converted from the editor's (top-left, y down).
struct TileMapObject {
    /// What the object's outline is.
    enum class Shape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile };

    /// The editor's id, unique in its map.
    std::uint32_t id = 0;
    /// The object layer it is in.
    std::string layer;
    /// The name the editor gave it ("" for none).
    std::string name;
    /// Its class ("type" in older files).
    std::string type;
    /// Its outline.
    Shape shape = Shape::Rectangle;
    /// The point the editor places it by, which it turns about: the top-left
    /// corner of a rectangle or ellipse, the bottom-left of a tile object,
    /// the first point of a polygon or polyline.
    Vec2 position;
    /// Width and height in pixels (0 for a point).
    Vec2 size;
    /// Degrees, counterclockwise (the engine's way) about position.
    float rotation = 0.0f;
    /// Whether the editor shows it.
    bool visible = true;
    /// A tile object's gid with its flip bits; 0 for the other shapes.
    std::uint32_t gid = 0;
    /// A polygon's or polyline's points, in pixels from position, y up.
    std::vector<Vec2> points;
    /// Its custom properties.
    TileMapProperties properties;

    /// The unturned box: from the bottom-left corner, size wide and high.
    Vec2 bottomLeft() const { return shape == Shape::Tile ? position : Vec2(position.x, position.y - size.y); }
};

} // namespace plenko
