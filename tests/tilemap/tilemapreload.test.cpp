// Live reload of tile maps: a map redraws the new contents of its file, of
// its tileset's file and of the tileset's picture when one is saved, and a
// save that does not read leaves the old map with one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/base/director.h"
#include "plenko/node/scene.h"
#include "plenko/tilemap/tilemap.h"
#include "sprite_pictures.h"

using namespace plenko;
using testsupport::Rgba;

namespace {

// Two tiles of 8 px side by side.
testsupport::Picture twoTiles(Rgba first, Rgba second)
{
    testsupport::Picture picture = testsupport::solidPicture(16, 8, first);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            picture.at(x, y) = second;
    return picture;
}

// A map of 2 x 1 cells over an external tileset.
std::string map(const std::string& cells)
{
    return R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 1, "tilewidth": 8,
 "tileheight": 8, "tilesets": [{"firstgid": 1, "source": "set.tsj"}],
 "layers": [{"type": "tilelayer", "name": "G", "width": 2, "height": 1, "opacity": 1, "visible": true,
  "data": [)" +
           cells + "]}]}";
}

std::string tileset(const std::string& picture)
{
    return R"({"type": "tileset", "name": "set", "tilewidth": 8, "tileheight": 8, "tilecount": 2,
 "columns": 2, "image": ")" +
           picture + R"(", "imagewidth": 16, "imageheight": 8})";
}

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

class TileMapReloadTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Director::getInstance()->setShowDisplayStatus(false);
        ASSERT_TRUE(testsupport::writePng("a.png", twoTiles(kRed, kGreen)));
        ASSERT_TRUE(testsupport::writePng("b.png", twoTiles(kWhite, kWhite)));
        ASSERT_TRUE(testsupport::writeFile("set.tsj", tileset("a.png")));
        ASSERT_TRUE(testsupport::writeFile("map.tmj", map("1, 2")));
        Director::getInstance()->setWatchResources(true);
        tileMap = TileMap::create("map.tmj");
        scene->addChild(tileMap);
    }

    // Whether the two cells show these colours within two frames.
    bool cellsBecome(Rgba left, Rgba right)
    {
        for (int frame = 0; frame < 2; ++frame) {
            const testsupport::Frame shown = drawFrame();
            if (testsupport::colourNear(shown, 3, 3, left.r, left.g, left.b, 0) &&
                testsupport::colourNear(shown, 11, 3, right.r, right.g, right.b, 0))
                return true;
        }
        return false;
    }

    testsupport::TempDir dir;
    TileMap* tileMap = nullptr;
};

TEST_F(TileMapReloadTest, ASavedTilesetPictureShowsInTheMap)
{
    ASSERT_TRUE(cellsBecome(kRed, kGreen));
    ASSERT_TRUE(testsupport::writePng("a.png", twoTiles(kBlue, kRed)));
    EXPECT_TRUE(cellsBecome(kBlue, kRed));
}

TEST_F(TileMapReloadTest, ASavedMapAndASavedTilesetFileShowInTheMap)
{
    ASSERT_TRUE(cellsBecome(kRed, kGreen));
    ASSERT_TRUE(testsupport::writeFile("map.tmj", map("2, 2")));
    EXPECT_TRUE(cellsBecome(kGreen, kGreen));
    // The tileset now names another picture, which is watched from then on.
    ASSERT_TRUE(testsupport::writeFile("set.tsj", tileset("b.png")));
    EXPECT_TRUE(cellsBecome(kWhite, kWhite));
    ASSERT_TRUE(testsupport::writePng("b.png", twoTiles(kBlue, kBlue)));
    EXPECT_TRUE(cellsBecome(kBlue, kBlue));
}

TEST_F(TileMapReloadTest, ASaveThatDoesNotReadKeepsTheOldMapWithOneLine)
{
    ASSERT_TRUE(cellsBecome(kRed, kGreen));
    {
        testsupport::LogCapture log;
        ASSERT_TRUE(testsupport::writeFile("map.tmj", map("2, 77")));
        testsupport::runFrames(2);
        const std::string lines = log.err();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
        EXPECT_NE(lines.find("map.tmj changed but cannot be used"), std::string::npos) << lines;
        EXPECT_NE(lines.find("gid 77"), std::string::npos) << lines;
    }
    EXPECT_TRUE(cellsBecome(kRed, kGreen));
    EXPECT_FALSE(tileMap->isEmpty());
    ASSERT_TRUE(testsupport::writeFile("map.tmj", map("2, 1")));
    EXPECT_TRUE(cellsBecome(kGreen, kRed));
}

} // namespace
