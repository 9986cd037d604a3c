#!/usr/bin/env python3
"""Makes the platformer's level and its pictures in art/:

    examples/platformer/make-level.py

tiles.png, a tileset of four 16 px tiles (grass, earth, brick, cloud) with a
margin of 1 and 2 px between them; player.png and coin.png; level.tmj, a map
in the editor's JSON form of 120 x 24 cells: a "Sky" layer of clouds, a
"Ground" layer whose tiles carry the property solid, and an object layer
"Objects" with the player's spawn point and the coins. The output is
committed; this is here so the level can be made again (or changed: edit the
layout below, or open level.tmj in the editor)."""
import json
import os
import struct
import zlib

TILE = 16
COLUMNS, ROWS = 120, 24
GROUND_ROW = 20  # the first row of ground, counted from the top
GRASS, EARTH, BRICK, CLOUD = 1, 2, 3, 4  # gids


def write_png(path, width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a), y from the top."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                  chunk(b"IEND", b""))


def tile_pixel(tile, x, y):
    if tile == 0:  # grass over earth
        return (70, 170, 60, 255) if y < 4 else (130, 85, 45, 255)
    if tile == 1:  # earth, speckled
        return (115, 75, 40, 255) if (x * 7 + y * 3) % 11 == 0 else (130, 85, 45, 255)
    if tile == 2:  # brick with mortar lines
        mortar = y % 8 == 7 or (x + (4 if y // 8 else 0)) % 16 == 15
        return (200, 200, 190, 255) if mortar else (170, 60, 45, 255)
    inside = ((x - 7.5) / 8) ** 2 + ((y - 9) / 6) ** 2 < 1.0  # a cloud
    return (245, 245, 250, 255) if inside else (0, 0, 0, 0)


def tileset_pixel(x, y):
    """Four tiles in a row after a margin of 1, 2 px apart, magenta between
    (never drawn: the map samples inside each tile)."""
    inner_x, inner_y = x - 1, y - 1
    tile, at = divmod(inner_x, TILE + 2)
    if inner_y < 0 or inner_y >= TILE or inner_x < 0 or tile > 3 or at >= TILE:
        return (255, 0, 255, 255)
    return tile_pixel(tile, at, inner_y)


def player_pixel(x, y):
    if y < 5:
        return (250, 210, 170, 255) if 2 <= x <= 9 else (0, 0, 0, 0)  # head
    return (40, 90, 220, 255) if 1 <= x <= 10 else (0, 0, 0, 0)  # body


def coin_pixel(x, y):
    inside = ((x - 4.5) / 5) ** 2 + ((y - 4.5) / 5) ** 2
    if inside > 1.0:
        return (0, 0, 0, 0)
    return (250, 200, 40, 255) if inside < 0.5 else (190, 130, 20, 255)


def ground_layer():
    cells = [[0] * COLUMNS for _ in range(ROWS)]
    for column in range(COLUMNS):
        cells[GROUND_ROW][column] = GRASS
        for row in range(GROUND_ROW + 1, ROWS):
            cells[row][column] = EARTH
    # Walls at both ends, platforms to jump on and a step to jump over.
    for row in range(ROWS):
        cells[row][0] = cells[row][COLUMNS - 1] = BRICK
    for first, last, row in ((20, 25, 16), (50, 56, 15), (88, 94, 16)):
        for column in range(first, last + 1):
            cells[row][column] = BRICK
    for column in range(60, 62):
        cells[GROUND_ROW - 1][column] = BRICK
    return [gid for row in cells for gid in row]


def sky_layer():
    cells = [0] * (COLUMNS * ROWS)
    for column, row in ((6, 3), (19, 5), (33, 2), (47, 4), (66, 3), (80, 6), (101, 2), (113, 5)):
        cells[row * COLUMNS + column] = CLOUD
    return cells


def point(object_id, name, kind, column, row):
    """A point object at the middle of a cell, in the editor's pixels."""
    return {"id": object_id, "name": name, "type": kind, "x": column * TILE + TILE / 2, "y": row * TILE + TILE / 2,
            "width": 0, "height": 0, "rotation": 0, "visible": True, "point": True}


def level():
    objects = [point(1, "spawn", "spawn", 3, GROUND_ROW - 1)]
    coins = [(10, 19), (14, 19), (18, 19), (22, 15), (24, 15), (30, 19), (34, 19), (53, 14), (65, 19), (70, 19),
             (91, 15), (100, 19), (108, 19)]
    for index, (column, row) in enumerate(coins):
        objects.append(point(2 + index, "coin", "coin", column, row))

    def tile_layer(layer_id, name, data):
        return {"type": "tilelayer", "id": layer_id, "name": name, "width": COLUMNS, "height": ROWS, "x": 0, "y": 0,
                "opacity": 1, "visible": True, "data": data}

    solid = [{"name": "solid", "type": "bool", "value": True}]
    return {
        "type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
        "renderorder": "right-down", "width": COLUMNS, "height": ROWS, "tilewidth": TILE, "tileheight": TILE,
        "infinite": False, "nextlayerid": 4, "nextobjectid": len(objects) + 1,
        "properties": [{"name": "title", "type": "string", "value": "Meadow"}],
        "tilesets": [{
            "firstgid": 1, "name": "meadow", "tilewidth": TILE, "tileheight": TILE, "margin": 1, "spacing": 2,
            "tilecount": 4, "columns": 4, "image": "tiles.png", "imagewidth": 1 + 4 * TILE + 3 * 2 + 1,
            "imageheight": TILE + 2,
            "tiles": [{"id": tile, "properties": solid} for tile in (0, 1, 2)]}],
        "layers": [tile_layer(1, "Sky", sky_layer()), tile_layer(2, "Ground", ground_layer()),
                   {"type": "objectgroup", "id": 3, "name": "Objects", "opacity": 1, "visible": True, "x": 0,
                    "y": 0, "objects": objects}],
    }


def main():
    art = os.path.join(os.path.dirname(os.path.abspath(__file__)), "art")
    os.makedirs(art, exist_ok=True)
    write_png(os.path.join(art, "tiles.png"), 1 + 4 * TILE + 3 * 2 + 1, TILE + 2, tileset_pixel)
    write_png(os.path.join(art, "player.png"), 12, 16, player_pixel)
    write_png(os.path.join(art, "coin.png"), 10, 10, coin_pixel)
    with open(os.path.join(art, "level.tmj"), "w") as out:
        json.dump(level(), out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
