// Maps drawn by TileMap, read back from the window: tiles exactly as in
// their tileset at whole pixels, no seams under a moved or zoomed camera,
// flips, large tiles and offsets, opacity and visibility, animations, the
// colour key, draw calls per layer and tileset, and the game's queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/node/camera2d.h"
#include "plenko/node/scene.h"
#include "plenko/tilemap/tilemap.h"
#include "sprite_pictures.h"

using namespace plenko;
using testsupport::Rgba;

namespace {

constexpr int kTile = 8;
constexpr std::uint32_t kFlipH = 0x80000000u;
constexpr std::uint32_t kFlipV = 0x40000000u;
constexpr std::uint32_t kFlipD = 0x20000000u;
const Rgba kMagenta{255, 0, 255, 255};

// Every pixel of every tile different from its neighbours and from every
// other tile's, so a texel out of place shows.
Rgba tilePixel(int tile, int x, int y)
{
    return Rgba{static_cast<unsigned char>(20 + x * 28), static_cast<unsigned char>(20 + y * 28),
                static_cast<unsigned char>(30 + tile * 25), 255};
}

// 4 x 2 tiles of 8 px after a margin of 1, 2 px apart, magenta between.
testsupport::Picture tilesetPicture()
{
    testsupport::Picture picture =
        testsupport::solidPicture(1 + 4 * kTile + 3 * 2 + 1, 1 + 2 * kTile + 2 + 1, kMagenta);
    for (int tile = 0; tile < 8; ++tile)
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                picture.at(1 + (tile % 4) * (kTile + 2) + x, 1 + (tile / 4) * (kTile + 2) + y) = tilePixel(tile, x, y);
    return picture;
}

std::string gidList(const std::vector<std::uint32_t>& gids)
{
    std::string out;
    for (std::size_t i = 0; i < gids.size(); ++i)
        out += (i ? "," : "") + std::to_string(gids[i]);
    return out;
}

// A JSON map of width x height cells of 8 px over the tileset above (and
// any further tilesets and layers given as JSON).
std::string jsonMap(int width, int height, const std::string& layers, const std::string& moreTilesets = "",
                    const std::string& tilesetExtra = "")
{
    return R"({"type": "map", "orientation": "orthogonal", "renderorder": "right-down", "width": )" +
           std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "tilewidth": 8, "tileheight": 8, "infinite": false,
 "tilesets": [{"firstgid": 1, "name": "set", "tilewidth": 8, "tileheight": 8, "spacing": 2, "margin": 1,
  "tilecount": 8, "columns": 4, "image": "set.png", "imagewidth": 40, "imageheight": 20)" +
           tilesetExtra + "}" + moreTilesets + R"(],
 "layers": [)" +
           layers + "]}";
}

std::string tileLayer(const std::string& name, int width, int height, const std::vector<std::uint32_t>& gids,
                      const std::string& extra = "")
{
    return R"({"type": "tilelayer", "name": ")" + name + R"(", "width": )" + std::to_string(width) + R"(, "height": )" +
           std::to_string(height) + R"(, "opacity": 1, "visible": true, "data": [)" + gidList(gids) + "]" + extra + "}";
}

class TileMapDrawTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Director::getInstance()->setShowDisplayStatus(false);
        ASSERT_TRUE(testsupport::writePng("set.png", tilesetPicture()));
    }

    TileMap* addMap(const std::string& json)
    {
        EXPECT_TRUE(testsupport::writeFile("map.tmj", json));
        TileMap* map = TileMap::create("map.tmj");
        scene->addChild(map);
        return map;
    }

    // The window pixel that shows pixel (x, y) (y down) of the cell at
    // column, row of a map of `rows` rows at the window's origin.
    static void expectTileAt(const testsupport::Frame& frame, int column, int row, int rows, int tile,
                             std::uint32_t flips = 0)
    {
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                int sx = x, sy = y;
                if (flips & kFlipV)
                    sy = kTile - 1 - sy;
                if (flips & kFlipH)
                    sx = kTile - 1 - sx;
                if (flips & kFlipD)
                    std::swap(sx, sy);
                const Rgba want = tilePixel(tile, sx, sy);
                const int wx = column * kTile + x;
                const int wy = (rows - 1 - row) * kTile + (kTile - 1 - y);
                ASSERT_TRUE(testsupport::colourNear(frame, wx, wy, want.r, want.g, want.b, 0))
                    << "cell " << column << "," << row << " texel " << x << "," << y;
            }
        }
    }

    testsupport::TempDir dir;
};

TEST_F(TileMapDrawTest, AtWholePixelsEveryTexelLandsOnItsPixel)
{
    const std::vector<std::uint32_t> gids = {1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5};
    TileMap* map = addMap(jsonMap(4, 3, tileLayer("Ground", 4, 3, gids)));
    ASSERT_FALSE(map->isEmpty());
    const testsupport::Frame frame = drawFrame();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            expectTileAt(frame, column, row, 3, static_cast<int>(gids[row * 4 + column]) - 1);
}

TEST_F(TileMapDrawTest, FlipBitsTurnAndMirrorTilesAsTheEditorDoes)
{
    const std::uint32_t flips[] = {
        kFlipH, kFlipV, kFlipD, kFlipH | kFlipD, kFlipV | kFlipD, kFlipH | kFlipV, kFlipH | kFlipV | kFlipD, 0};
    std::vector<std::uint32_t> gids;
    for (std::uint32_t flip : flips)
        gids.push_back(3 | flip);
    addMap(jsonMap(8, 1, tileLayer("Ground", 8, 1, gids)));
    const testsupport::Frame frame = drawFrame();
    for (int column = 0; column < 8; ++column)
        expectTileAt(frame, column, 0, 1, 2, flips[column]);
}

// One tile over the whole map, magenta all around it in the tileset: any
// seam (the clear colour between tiles) or bleeding (the spacing's
// magenta, a neighbour's colours) shows as a pixel of another colour.
TEST_F(TileMapDrawTest, NoSeamOrBleedingAtFractionalCameraPositionsAndZoom)
{
    testsupport::Picture flat = testsupport::solidPicture(40, 20, kMagenta);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            flat.at(11 + x, 1 + y) = Rgba{40, 160, 90, 255};
    ASSERT_TRUE(testsupport::writePng("set.png", flat));
    const int columns = 80, rows = 120;
    addMap(jsonMap(columns, rows, tileLayer("Ground", columns, rows, std::vector<std::uint32_t>(columns * rows, 2))));
    Camera2D* camera = scene->getCamera();
    const struct {
        float x, y, zoom;
    } views[] = {{300.37f, 400.71f, 1.0f}, {301.5f, 399.25f, 2.0f}, {250.13f, 333.9f, 2.0f}, {320.3f, 480.6f, 3.7f}};
    for (const auto& view : views) {
        camera->setCentre(view.x, view.y);
        camera->setZoom(view.zoom);
        const testsupport::Frame frame = drawFrame();
        for (int y = 0; y < frame.height; y += 1)
            for (int x = 0; x < frame.width; x += 1)
                ASSERT_TRUE(testsupport::colourNear(frame, x, y, 40, 160, 90, 1))
                    << "camera " << view.x << "," << view.y << " zoom " << view.zoom;
    }
}

TEST_F(TileMapDrawTest, LargeTilesStandOnTheirCellAndOffsetsMoveThem)
{
    // A second tileset of 8 x 16 tiles (each the set's picture's first
    // column of two tiles), drawn 2 px right and 3 px down.
    testsupport::Picture tall = testsupport::solidPicture(8, 16, kMagenta);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            tall.at(x, y) = tilePixel(y < 8 ? 0 : 4, x, y % 8);
    ASSERT_TRUE(testsupport::writePng("tall.png", tall));
    const std::string tallSet = R"(, {"firstgid": 9, "name": "tall", "tilewidth": 8, "tileheight": 16,
  "tilecount": 1, "columns": 1, "image": "tall.png", "imagewidth": 8, "imageheight": 16,
  "tileoffset": {"x": 2, "y": 3}})";
    addMap(jsonMap(3, 3, tileLayer("Ground", 3, 3, {0, 0, 0, 0, 0, 0, 0, 9, 0}), tallSet));
    const testsupport::Frame frame = drawFrame();
    // The cell at column 1, row 2 has its bottom-left corner at (8, 0): the
    // tile's bottom-left lands at (10, -3), its top 16 px higher.
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int fromTop = 15 - (y + 3);
            const Rgba want = tilePixel(fromTop < 8 ? 0 : 4, x, fromTop % 8);
            ASSERT_TRUE(testsupport::colourNear(frame, 10 + x, y, want.r, want.g, want.b, 0)) << x << "," << y;
        }
    }
    EXPECT_TRUE(testsupport::colourNear(frame, 9, 5, 0, 0, 0, 0));
    EXPECT_TRUE(testsupport::colourNear(frame, 10, 13, 0, 0, 0, 0));
}

TEST_F(TileMapDrawTest, LayersBlendByTheirOpacityAndHiddenOnesAreLeftOut)
{
    TileMap* map =
        addMap(jsonMap(2, 1,
                       tileLayer("Back", 2, 1, {1, 1}) + "," + tileLayer("Glass", 2, 1, {2, 0}, R"(, "opacity": 0.5)") +
                           "," + tileLayer("Hidden", 2, 1, {0, 3}, R"(, "visible": false)")));
    ASSERT_EQ(map->getLayerCount(), 3);
    EXPECT_FLOAT_EQ(map->getLayerOpacity(1), 0.5f);
    EXPECT_FALSE(map->isLayerVisible(2));
    testsupport::Frame frame = drawFrame();
    const Rgba back = tilePixel(0, 0, 0), glass = tilePixel(1, 0, 0);
    EXPECT_TRUE(testsupport::colourNear(frame, 0, 7, (back.r + glass.r) / 2, (back.g + glass.g) / 2,
                                        (back.b + glass.b) / 2, 2));
    expectTileAt(frame, 1, 0, 1, 0);

    map->setLayerVisible(2, true);
    map->setLayerOpacity(1, 0.0f);
    frame = drawFrame();
    expectTileAt(frame, 0, 0, 1, 0);
    expectTileAt(frame, 1, 0, 1, 2);
}

TEST_F(TileMapDrawTest, TheColourKeyIsTransparent)
{
    testsupport::Picture keyed = tilesetPicture();
    for (int x = 1; x < 9; ++x)
        keyed.at(x, 1) = Rgba{12, 34, 56, 255}; // tile 0's top row
    ASSERT_TRUE(testsupport::writePng("set.png", keyed));
    Director::getInstance()->setClearColor(Color4B(200, 0, 0, 255));
    addMap(jsonMap(1, 1, tileLayer("Ground", 1, 1, {1}), "", R"(, "transparentcolor": "#0c2238")"));
    const testsupport::Frame frame = drawFrame();
    EXPECT_TRUE(testsupport::colourNear(frame, 3, 7, 200, 0, 0, 0));
    const Rgba below = tilePixel(0, 3, 1);
    EXPECT_TRUE(testsupport::colourNear(frame, 3, 6, below.r, below.g, below.b, 0));
}

TEST_F(TileMapDrawTest, AnimatedTilesStepByTheFixedStep)
{
    // Tile 0 shows tile 5 for 100 ms (6 steps), then tile 6 for 50 ms.
    addMap(jsonMap(
        1, 1, tileLayer("Ground", 1, 1, {1}), "",
        R"(, "tiles": [{"id": 0, "animation": [{"tileid": 5, "duration": 100}, {"tileid": 6, "duration": 50}]}])"));
    const auto shownTile = [&]() {
        const testsupport::Frame frame = drawFrame();
        for (int tile = 0; tile < 8; ++tile) {
            const Rgba want = tilePixel(tile, 0, 0);
            if (testsupport::colourNear(frame, 0, 7, want.r, want.g, want.b, 0))
                return tile;
        }
        return -1;
    };
    std::vector<int> seen;
    for (int frame = 0; frame < 10; ++frame)
        seen.push_back(shownTile());
    // Steps 1 to 5 are 16 to 83 ms in, 6 is 100 ms, 9 is 150 ms (around).
    EXPECT_EQ(seen, (std::vector<int>{5, 5, 5, 5, 5, 6, 6, 6, 5, 5}));
}

TEST_F(TileMapDrawTest, OneDrawCallPerLayerAndTilesetAndOnlyTheCellsTheWindowShows)
{
    ASSERT_TRUE(testsupport::writePng("other.png", testsupport::solidPicture(8, 8, Rgba{1, 2, 3, 255})));
    const std::string other = R"(, {"firstgid": 9, "name": "other", "tilewidth": 8, "tileheight": 8,
  "tilecount": 1, "columns": 1, "image": "other.png", "imagewidth": 8, "imageheight": 8})";
    const int columns = 200, rows = 300;
    std::vector<std::uint32_t> mixed(columns * rows);
    for (std::size_t i = 0; i < mixed.size(); ++i)
        mixed[i] = i % 2 ? 9 : 1 + i % 8;
    // Wholly inside the window: one call per layer and tileset.
    const std::vector<std::uint32_t> small(mixed.begin(), mixed.begin() + 12);
    TileMap* inside = addMap(jsonMap(4, 3, tileLayer("A", 4, 3, small) + "," + tileLayer("B", 4, 3, small), other));
    testsupport::runFrame();
    EXPECT_EQ(Director::getInstance()->getFrameCounters().drawCalls, 4);
    EXPECT_EQ(Director::getInstance()->getFrameCounters().quads, 2 * 12);
    inside->removeFromParent();

    // Scrolled over a map far larger than the window, the tiles across its
    // edges take a call more each; the cells past the edges are not drawn.
    // (Zoomed so that no call passes the batcher's 1024 quads.)
    addMap(jsonMap(columns, rows, tileLayer("A", columns, rows, mixed) + "," + tileLayer("B", columns, rows, mixed),
                   other));
    scene->getCamera()->setCentre(800.5f, 1200.5f);
    scene->getCamera()->setZoom(2.0f);
    testsupport::runFrame();
    const FrameCounters counters = Director::getInstance()->getFrameCounters();
    EXPECT_EQ(counters.drawCalls, 8);
    // x 710.5 to 890.5 and y 1040.5 to 1360.5: 24 columns and 41 rows.
    EXPECT_EQ(counters.quads, 2 * 24 * 41);
}

TEST_F(TileMapDrawTest, TheGameReadsTilesPropertiesAndObjects)
{
    const std::string objects = R"(, {"type": "objectgroup", "name": "Things", "offsetx": 4, "offsety": 0,
  "visible": true, "opacity": 1, "objects": [
  {"id": 1, "name": "start", "type": "spawn", "x": 8, "y": 4, "width": 0, "height": 0, "rotation": 0,
   "visible": true, "point": true},
  {"id": 2, "name": "door", "type": "trigger", "x": 0, "y": 8, "width": 16, "height": 8, "rotation": 90,
   "visible": true, "properties": [{"name": "to", "type": "string", "value": "cave"}]}]})";
    TileMap* map = addMap(
        jsonMap(3, 2,
                tileLayer("Ground", 3, 2, {0, 2 | kFlipH, 0, 3, 0, 0},
                          R"(, "properties": [{"name": "solid", "type": "bool", "value": true}])") +
                    objects,
                "", R"(, "tiles": [{"id": 1, "properties": [{"name": "kind", "type": "string", "value": "ice"}]}])"));
    ASSERT_FALSE(map->isEmpty());
    EXPECT_EQ(map->getColumns(), 3);
    EXPECT_EQ(map->getRows(), 2);
    const int ground = map->findLayer("Ground");
    ASSERT_EQ(ground, 0);
    EXPECT_TRUE(map->getLayerProperties(ground).getBool("solid"));
    const TileMapTile ice = map->getTileAt(ground, 1, 0);
    EXPECT_EQ(ice.gid, 2u);
    EXPECT_EQ(ice.tileId, 1u);
    EXPECT_TRUE(ice.flipHorizontal);
    ASSERT_NE(ice.properties, nullptr);
    EXPECT_EQ(ice.properties->getString("kind"), "ice");
    EXPECT_EQ(map->getTileAt(ground, 0, 1).tileId, 2u);
    EXPECT_EQ(map->getTileAt(ground, 0, 1).properties, nullptr);
    EXPECT_TRUE(map->getTileAt(ground, 0, 0).isEmpty());
    EXPECT_TRUE(map->getTileAt(ground, 3, 0).isEmpty());
    EXPECT_TRUE(map->getTileAt(1, 0, 0).isEmpty()); // an object layer

    // Map pixels count up from the bottom; rows down from the top.
    int column = -1, row = -1;
    ASSERT_TRUE(map->getTileCoordAt(Vec2(9.5f, 15.0f), column, row));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 0);
    ASSERT_TRUE(map->getTileCoordAt(Vec2(0.0f, 0.0f), column, row));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(map->getTileCoordAt(Vec2(24.0f, 3.0f), column, row));
    EXPECT_FALSE(map->getTileCoordAt(Vec2(3.0f, -0.5f), column, row));
    EXPECT_FALSE(map->getTileCoordAt(Vec2(3.0f, 16.0f), column, row));
    const Rect cell = map->getTileRect(1, 0);
    EXPECT_EQ(cell.x, 8.0f);
    EXPECT_EQ(cell.y, 8.0f);

    ASSERT_EQ(map->getObjects().size(), 2u);
    const TileMapObject* start = map->findObject("start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->type, "spawn");
    EXPECT_EQ(start->shape, TileMapObject::Shape::Point);
    EXPECT_EQ(start->position.x, 12.0f);
    EXPECT_EQ(start->position.y, 12.0f);
    const TileMapObject* door = map->findObject("door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->layer, "Things");
    EXPECT_EQ(door->rotation, -90.0f);
    EXPECT_EQ(door->bottomLeft().y, 0.0f);
    EXPECT_EQ(door->size.x, 16.0f);
    EXPECT_EQ(door->properties.getString("to"), "cave");
    EXPECT_EQ(door->properties.getInt("to", 7), 7);
}

// Maps that cannot be used: one Warning line naming the file, an empty map,
// nothing drawn.
TEST_F(TileMapDrawTest, AMapThatCannotBeUsedWarnsOnceAndDrawsNothing)
{
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"missing.tmj", "", "missing.tmj"},
        {"broken.tmj", "{\"type\": \"map\", ", "broken.tmj"},
        {"iso.tmj", std::string(R"({"type": "map", "orientation": "isometric", "width": 1, "height": 1,
  "tilewidth": 8, "tileheight": 8, "tilesets": [], "layers": []})"),
         "orthogonal"},
        {"nopicture.tmj",
         std::string(jsonMap(1, 1, tileLayer("G", 1, 1, {1})))
             .replace(jsonMap(1, 1, tileLayer("G", 1, 1, {1})).find("set.png"), 7, "gone.png"),
         "gone.png"},
        {"cells.tmj", jsonMap(2, 2, tileLayer("G", 2, 2, {1, 1, 1})), "cells.tmj"},
        {"gid.tmj", jsonMap(1, 1, tileLayer("G", 1, 1, {77})), "gid.tmj"},
        {"bad.tmx", "<map orientation=\"orthogonal\" width=\"1\"", "bad.tmx"},
    };
    Director::getInstance()->setClearColor(Color4B(0, 0, 0, 255));
    for (const auto& c : cases) {
        if (!c.text.empty()) {
            ASSERT_TRUE(testsupport::writeFile(c.name, c.text));
        }
        testsupport::LogCapture log;
        TileMap* map = TileMap::create(c.name);
        scene->addChild(map);
        const std::string lines = log.err();
        EXPECT_TRUE(map->isEmpty()) << c.name;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << c.name << ": " << lines;
        EXPECT_NE(lines.find(c.says), std::string::npos) << lines;
        EXPECT_EQ(map->getColumns(), 0);
        EXPECT_EQ(map->getLayerCount(), 0);
        const testsupport::Frame frame = drawFrame();
        EXPECT_TRUE(testsupport::colourNear(frame, 0, 0, 0, 0, 0, 0)) << c.name;
        map->removeFromParent();
    }
}

} // namespace
