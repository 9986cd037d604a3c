// The five maps made in the editor (kept beside the repository, in
// ../shared/tiled-maps) read through the XML reader: their sizes, tilesets,
// layers, properties and objects as the files say, and their cells against
// the test's own decoding of the same files.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "plenko/tilemap/internal/tilegid.h"
#include "plenko/tilemap/internal/tilemapreader.h"

using namespace plenko;

namespace {

// Normalised because the tests build expected paths from it and compare them as text with those
// the reader returns, so a leftover .. would make equal paths differ. The setting should have no
// slash at its end: lexically_normal keeps one, and the tests add their own.
const std::string kMaps = std::filesystem::path(PLENKO_SHARED_MAPS_DIR).lexically_normal().string();

std::string slurp(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
    // string, in which decodedLayer then finds no layer.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cells of a layer written as base64 and zlib, decoded here without the
// reader's code: the text between the layer's <data> tags, through zlib's
// one-call uncompress.
std::vector<std::uint32_t> decodedLayer(const std::string& file, const std::string& layer)
{
    const std::string text = slurp(kMaps + "/" + file);
    // The quotes around the name keep Walls from matching Walls level 2. The name goes into the
    // pattern unescaped, so it must hold no regex signs. The data element has to follow the layer
    // tag directly; anything between them means no match and an empty result.
    const std::regex data("<layer[^>]*name=\"" + layer + "\"[^>]*>\\s*<data[^>]*>\\s*([A-Za-z0-9+/=]+)");
    std::smatch found;
    if (!std::regex_search(text, found, data))
        return {};
    // A character's place in this string is its six-bit value: A is 0 and / is 63.
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string packed;
    // bits collects six bits for each character and held counts those not yet written out. For T
    // then W, 19 and 22, held reaches 12, the top eight give 77, and four bits wait for the next
    // character. Older bits stay above and are cut off by the cast to char.
    unsigned int bits = 0;
    int held = 0;
    for (char c : found[1].str()) {
        // Padding ends the text, and the few bits still held are filler, not data.
        if (c == '=')
            break;
        bits = bits << 6 | static_cast<unsigned int>(alphabet.find(c));
        if ((held += 6) >= 8)
            packed.push_back(static_cast<char>(bits >> (held -= 8)));
    }
    // Room for 65536 cells, well over the 58 by 47 = 2726 of the island map. A layer with more
    // would make uncompress fail, and the result would be empty.
    std::vector<std::uint32_t> cells(1 << 16);
    // Passed in as the buffer's size in bytes and set by uncompress to the bytes it wrote, hence
    // the division by 4 below. The bytes land straight in the 32-bit cells, which gives the right
    // values on a little-endian machine.
    uLongf size = cells.size() * 4;
    if (uncompress(reinterpret_cast<Bytef*>(cells.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK)
        return {};
    cells.resize(size / 4);
    return cells;
}

class RealMaps : public testing::Test {
protected:
    void SetUp() override
    {
        // Without the maps folder each test is reported as skipped, not failed. A skip in SetUp
        // also keeps the test body from running.
        if (!std::filesystem::is_directory(kMaps))
            GTEST_SKIP() << kMaps << " is not here";
    }

    // The name may include a subfolder, as in rpg/island.tmx. A failed read is recorded with its
    // reason but the test goes on, since a function that returns a value can't use ASSERT.
    TileMapData load(const std::string& file)
    {
        TileMapData map;
        std::string reason;
        EXPECT_TRUE(readTileMapFile(kMaps + "/" + file, map, reason)) << reason;
        return map;
    }

    // Every layer's cells as the test decodes them.
    void expectCellsAsDecoded(const TileMapData& map, const std::string& file)
    {
        for (const MapLayer& layer : map.layers) {
            // Object layers have no cells and no data element to decode.
            if (layer.kind != LayerKind::Tiles)
                continue;
            SCOPED_TRACE(layer.name);
            const std::vector<std::uint32_t> expected = decodedLayer(file, layer.name);
            // decodedLayer returns an empty list when it finds no layer or can't unpack it, and
            // this check turns that into a failure. It also takes each tile layer to be as large
            // as the map. A failed ASSERT leaves only this helper, and the calling test continues.
            ASSERT_EQ(expected.size(), std::size_t(map.width * map.height));
            EXPECT_EQ(layer.gids, expected);
        }
    }
};

std::vector<std::string> layerNames(const TileMapData& map)
{
    std::vector<std::string> names;
    for (const MapLayer& layer : map.layers)
        names.push_back(layer.name);
    return names;
}

// Cells are stored row by row from the top left, so (10, 10) in a map 45 wide is index 460. The
// layer index counts layers of every kind, and at throws for a place outside the map. The value
// keeps its flip bits.
std::uint32_t cell(const TileMapData& map, std::size_t layer, int x, int y)
{
    return map.layers.at(layer).gids.at(static_cast<std::size_t>(y * map.width + x));
}

} // namespace

TEST_F(RealMaps, DesertReadsItsExternalTilesetWithMarginAndSpacing)
{
    const TileMapData map = load("desert.tmx");
    EXPECT_EQ(map.width, 40);
    EXPECT_EQ(map.height, 40);
    EXPECT_EQ(map.tileWidth, 32);
    EXPECT_EQ(layerNames(map), std::vector<std::string>{"Ground"});
    ASSERT_EQ(map.tilesets.size(), 1u);
    const TilesetData& set = map.tilesets[0];
    EXPECT_EQ(set.firstGid, 1u);
    EXPECT_EQ(set.name, "Desert");
    EXPECT_EQ(set.source, kMaps + "/desert.tsx");
    EXPECT_EQ(set.margin, 1);
    EXPECT_EQ(set.spacing, 1);
    EXPECT_EQ(set.tileCount, 48u);
    EXPECT_EQ(set.columns, 8u);
    // The numbers fit together: 8 columns of 32 pixels, 7 gaps of 1 and a margin of 1 on both
    // sides make 265, and 6 rows make 199 in the same way, for 48 tiles.
    EXPECT_EQ(set.image, kMaps + "/tmw_desert_spacing.png");
    EXPECT_EQ(set.imageWidth, 265);
    EXPECT_EQ(set.imageHeight, 199);
    EXPECT_FALSE(set.hasTransparentColor);
    EXPECT_EQ(cell(map, 0, 0, 0), 30u);
    expectCellsAsDecoded(map, "desert.tmx");
}

TEST_F(RealMaps, OrthogonalOutsideHasItsPropertiesObjectsAndFlippedCells)
{
    const TileMapData map = load("orthogonal-outside.tmx");
    EXPECT_EQ(map.width, 45);
    EXPECT_EQ(map.height, 31);
    EXPECT_EQ(map.tileWidth, 16);
    // The extra parentheses are needed because the preprocessor would take the commas inside the
    // braces as separators between macro arguments.
    EXPECT_EQ(layerNames(map), (std::vector<std::string>{"Ground", "Fringe", "Objects"}));
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].firstGid, 1u);
    // An empty source marks a tileset written inside the map file.
    EXPECT_TRUE(map.tilesets[0].source.empty());
    EXPECT_EQ(map.tilesets[0].tileCount, 288u);

    const MapProperty* tint = findProperty(map.properties, "enemyTint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->type, PropertyType::Color);
    EXPECT_EQ(tint->color.a, 0xff);
    EXPECT_EQ(tint->color.r, 0xa3);
    EXPECT_EQ(tint->color.g, 0x36);
    EXPECT_EQ(tint->color.b, 0x36);

    EXPECT_EQ(cell(map, 0, 0, 0), 223u);
    // The raw cell still carries the horizontal flip in its top bit; splitGid then leaves 0x37,
    // tile 55.
    EXPECT_EQ(cell(map, 0, 10, 10), 0x80000037u);
    const TileGid flipped = splitGid(cell(map, 0, 10, 10));
    EXPECT_EQ(flipped.id, 0x37u);
    EXPECT_TRUE(flipped.flipHorizontal);
    EXPECT_FALSE(flipped.flipVertical || flipped.flipDiagonal);
    expectCellsAsDecoded(map, "orthogonal-outside.tmx");

    const MapLayer& objects = map.layers[2];
    ASSERT_EQ(objects.kind, LayerKind::Objects);
    // The checks below pick objects by their place in the file, so the count is asserted first.
    ASSERT_EQ(objects.objects.size(), 29u);
    const MapObject& maggots = objects.objects[0];
    EXPECT_EQ(maggots.name, "maggots");
    EXPECT_EQ(maggots.type, "Location");
    EXPECT_EQ(maggots.shape, ObjectShape::Rectangle);
    EXPECT_DOUBLE_EQ(maggots.x, 435.0);
    EXPECT_DOUBLE_EQ(maggots.width, 155.0);
    ASSERT_NE(findProperty(maggots.properties, "spawncount"), nullptr);
    EXPECT_EQ(findProperty(maggots.properties, "spawncount")->integer, 5);
    EXPECT_EQ(findProperty(maggots.properties, "spawntype")->text, "maggot");
    EXPECT_EQ(objects.objects[1].shape, ObjectShape::Ellipse);
    EXPECT_EQ(findProperty(objects.objects[1].properties, "script")->type, PropertyType::File);
    const MapObject& fixture = objects.objects[2];
    EXPECT_EQ(fixture.shape, ObjectShape::Polygon);
    ASSERT_EQ(fixture.points.size(), 16u);
    // Points are offsets from the object's own position, so a negative value is normal.
    EXPECT_DOUBLE_EQ(fixture.points[1].x, 55.0);
    EXPECT_DOUBLE_EQ(fixture.points[1].y, -23.0);
    EXPECT_TRUE(findProperty(fixture.properties, "static")->flag);
    EXPECT_EQ(objects.objects[3].shape, ObjectShape::Polyline);
    EXPECT_EQ(objects.objects[3].points.size(), 5u);
    // Place and id are separate things: the eighth object has id 12.
    const MapObject& mirroredTile = objects.objects[7]; // id 12
    EXPECT_EQ(mirroredTile.id, 12u);
    EXPECT_EQ(mirroredTile.shape, ObjectShape::Tile);
    // This is 0x8000011a, gid 282 with the horizontal flip, and 282 lies within the tileset's 288
    // tiles.
    EXPECT_EQ(mirroredTile.gid, 2147483930u);
    EXPECT_DOUBLE_EQ(mirroredTile.y, 235.333);
    EXPECT_EQ(objects.objects.back().name, "player-start");
    EXPECT_EQ(objects.objects.back().shape, ObjectShape::Point);
}

TEST_F(RealMaps, PerspectiveWallsKeepsAnOddGridAndATilesetOfUnknownSize)
{
    const TileMapData map = load("perspective_walls.tmx");
    EXPECT_EQ(map.width, 32);
    EXPECT_EQ(map.tileWidth, 31);
    EXPECT_EQ(map.tileHeight, 31);
    EXPECT_EQ(layerNames(map), (std::vector<std::string>{"Walls", "Walls level 2", "Walls level 3"}));
    ASSERT_EQ(map.tilesets.size(), 1u);
    const TilesetData& set = map.tilesets[0];
    // The tiles are 64 wide on a grid of 31, so the tileset's size must come from its own
    // attributes and not from the map's.
    EXPECT_EQ(set.tileWidth, 64);
    EXPECT_EQ(set.tileOffsetX, -32);
    EXPECT_EQ(set.tileOffsetY, 0);
    // The file gives neither the picture's size nor its tile count.
    EXPECT_EQ(set.imageWidth, 0);
    // Zero here means unknown, not empty: the cells checked below still use gids 5 and 3 of this
    // tileset.
    EXPECT_EQ(set.tileCount, 0u);
    ASSERT_NE(set.findTile(13), nullptr);
    EXPECT_EQ(findProperty(set.findTile(13)->properties, "door")->text, "true");
    EXPECT_EQ(cell(map, 0, 6, 11), 5u);
    EXPECT_EQ(cell(map, 1, 21, 13), 3u);
    expectCellsAsDecoded(map, "perspective_walls.tmx");
}

TEST_F(RealMaps, SewersHasATransparentColourAndCountsTilesOfAPartRow)
{
    const TileMapData map = load("sewers.tmx");
    EXPECT_EQ(map.width, 50);
    EXPECT_EQ(map.tileWidth, 24);
    EXPECT_EQ(layerNames(map), (std::vector<std::string>{"Bottom", "Top"}));
    EXPECT_FLOAT_EQ(map.layers[1].opacity, 0.49f);
    ASSERT_EQ(map.tilesets.size(), 1u);
    const TilesetData& set = map.tilesets[0];
    ASSERT_TRUE(set.hasTransparentColor);
    EXPECT_EQ(set.transparentColor.r, 0xff);
    EXPECT_EQ(set.transparentColor.g, 0x00);
    EXPECT_EQ(set.transparentColor.b, 0xff);
    EXPECT_EQ(set.transparentColor.a, 0xff);
    // 192 by 217 pixels: 8 columns of 9 whole rows, the 10th row cut short.
    EXPECT_EQ(set.columns, 8u);
    // 217 divided by the tile height of 24 is 9 with one pixel left over. That part row is not
    // counted, so 8 times 9 gives 72 and not 80.
    EXPECT_EQ(set.tileCount, 72u);
    EXPECT_EQ(cell(map, 0, 2, 0), 34u);
    EXPECT_EQ(cell(map, 1, 36, 0), 54u);
    expectCellsAsDecoded(map, "sewers.tmx");
}

TEST_F(RealMaps, IslandReadsATilesetInASubfolderWithItsAnimations)
{
    const TileMapData map = load("rpg/island.tmx");
    EXPECT_EQ(map.width, 58);
    EXPECT_EQ(map.height, 47);
    EXPECT_EQ(layerNames(map), (std::vector<std::string>{"Ground", "Fringe", "Over", "Objects"}));
    ASSERT_EQ(map.tilesets.size(), 1u);
    const TilesetData& set = map.tilesets[0];
    // Both the tileset file and its picture resolve from the rpg folder the map lies in, not from
    // the top folder.
    EXPECT_EQ(set.source, kMaps + "/rpg/beach_tileset.tsx");
    EXPECT_EQ(set.image, kMaps + "/rpg/beach_tileset.png");
    EXPECT_EQ(set.tileCount, 936u);
    ASSERT_NE(set.findTile(37), nullptr);
    // Refers into the map's own data, so it is valid only as long as map lives. The frame's tile
    // number is local to the tileset, not a gid.
    const std::vector<TileAnimationFrame>& frames = set.findTile(37)->animation;
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1].tileId, 46u);
    EXPECT_EQ(frames[1].durationMs, 250u);

    // Turned a quarter: vertical and diagonal flips together.
    const TileGid turned = splitGid(cell(map, 0, 22, 18));
    // The cell is at index 18 * 58 + 22 = 1066. Horizontal with diagonal turns a tile clockwise,
    // while the vertical and diagonal pair here turns it the other way, so mixing up the two bits
    // would fail.
    EXPECT_EQ(turned.id, 0x173u);
    EXPECT_TRUE(turned.flipVertical && turned.flipDiagonal);
    EXPECT_FALSE(turned.flipHorizontal);
    EXPECT_EQ(cell(map, 1, 48, 10), 554u);
    expectCellsAsDecoded(map, "rpg/island.tmx");

    const MapLayer& objects = map.layers[3];
    ASSERT_EQ(objects.objects.size(), 3u);
    EXPECT_EQ(objects.objects[0].name, "Starting Point");
    EXPECT_EQ(objects.objects[0].type, "start");
    EXPECT_EQ(objects.objects[0].shape, ObjectShape::Point);
    EXPECT_EQ(objects.objects[1].name, "Exit");
    EXPECT_DOUBLE_EQ(objects.objects[1].width, 48.0);
}
