// The five maps made in the editor (kept beside the repository, in
// ../shared/tiled-maps) drawn by TileMap and read back from the window,
// against the editor's own command-line renderer (tmxrasterizer, from
// Debian's "tiled" package) drawing the same files with their object layers
// hidden; and each map's JSON twin, exported by the editor, drawn the same
// as the XML file.
//
// Tolerance: every channel of every pixel within 1 level of the editor's
// picture laid over the engine's black clear colour. At zoom 1 on whole
// pixels both draw each texel onto one pixel without filtering, so the only
// room for a difference is the rounding of blending where a layer is drawn
// at partial opacity (sewers.tmx has one): the editor composes in 8-bit
// premultiplied colour, GL in its own fixed point, and the two part by at
// most one level there. The other four maps come out identical.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/director.h"
#include "plenko/node/camera2d.h"
#include "plenko/node/scene.h"
#include "plenko/tilemap/tilemap.h"
#include "png_reader.h"

using namespace plenko;

namespace {

const std::string kMaps = std::filesystem::path(PLENKO_SHARED_MAPS_DIR).lexically_normal().string();
constexpr int kTolerance = 1;

bool haveCommand(const std::string& name)
{
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// Runs one of the editor's tools headless; true when it exits cleanly.
bool runEditorTool(const std::string& arguments)
{
    const std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=\"$PWD\" " + arguments + " > tool.log 2>&1";
    return std::system(command.c_str()) == 0;
}

class RealMapDrawTest : public testsupport::EngineTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        if (!std::filesystem::is_directory(kMaps))
            GTEST_SKIP() << kMaps << " is not here";
        if (!haveCommand("tmxrasterizer") || !haveCommand("tiled"))
            GTEST_SKIP() << "tmxrasterizer and tiled (Debian's tiled package, scripts/install-deps.sh) are not "
                            "installed";
        EngineTest::SetUp();
        Director::getInstance()->setShowDisplayStatus(false);
        Director::getInstance()->setClearColor(Color4B(0, 0, 0, 255));
    }

    std::string mapFile() const { return kMaps + "/" + GetParam() + ".tmx"; }

    // Draws the map window by window through the camera and counts the
    // pixels off the editor's picture by more than the tolerance; the worst
    // difference seen is left in `worst`.
    int pixelsOff(TileMap* map, const testsupport::Picture& expected, int& worst)
    {
        worst = 0;
        int off = 0;
        const int width = expected.width;
        const int height = expected.height;
        const Vec2 window = Director::getInstance()->getWindowSize();
        const int stepX = static_cast<int>(window.x);
        const int stepY = static_cast<int>(window.y);
        for (int left = 0; left < width; left += stepX) {
            for (int bottom = 0; bottom < height; bottom += stepY) {
                scene->getCamera()->setCentre(left + window.x / 2, bottom + window.y / 2);
                const testsupport::Frame frame = drawFrame();
                for (int y = 0; y < stepY && bottom + y < height; ++y) {
                    for (int x = 0; x < stepX && left + x < width; ++x) {
                        const testsupport::Rgba& want = expected.at(left + x, height - 1 - (bottom + y));
                        const int wanted[3] = {want.r * want.a / 255, want.g * want.a / 255, want.b * want.a / 255};
                        int pixelWorst = 0;
                        for (int c = 0; c < 3; ++c)
                            pixelWorst = std::max(pixelWorst, std::abs(frame.channel(x, y, c) - wanted[c]));
                        worst = std::max(worst, pixelWorst);
                        off += pixelWorst > kTolerance ? 1 : 0;
                    }
                }
            }
        }
        EXPECT_NE(map, nullptr);
        return off;
    }

    testsupport::TempDir dir;
};

TEST_P(RealMapDrawTest, DrawsAsTheEditorsOwnRendererDoes)
{
    ASSERT_TRUE(runEditorTool("tmxrasterizer --hide-layer Objects --no-smoothing '" + mapFile() + "' editor.png"))
        << testsupport::readFile("tool.log");
    testsupport::PngFile editor;
    ASSERT_TRUE(testsupport::readPng("editor.png", editor));
    TileMap* map = TileMap::create(mapFile());
    ASSERT_FALSE(map->isEmpty());
    scene->addChild(map);
    ASSERT_EQ(map->getContentSize().x, static_cast<float>(editor.picture.width));
    ASSERT_EQ(map->getContentSize().y, static_cast<float>(editor.picture.height));
    int worst = 0;
    EXPECT_EQ(pixelsOff(map, editor.picture, worst), 0) << "worst channel difference " << worst;
}

TEST_P(RealMapDrawTest, ItsJsonTwinDrawsTheSame)
{
    ASSERT_TRUE(runEditorTool("tiled --export-map json '" + mapFile() + "' twin.json"))
        << testsupport::readFile("tool.log");
    TileMap* xml = TileMap::create(mapFile());
    TileMap* json = TileMap::create("twin.json");
    ASSERT_FALSE(xml->isEmpty());
    ASSERT_FALSE(json->isEmpty());
    scene->addChild(xml);
    scene->addChild(json);
    json->setVisible(false);
    const testsupport::Frame fromXml = drawFrame();
    xml->setVisible(false);
    json->setVisible(true);
    const testsupport::Frame fromJson = drawFrame();
    EXPECT_TRUE(fromXml.pixels == fromJson.pixels);
    EXPECT_EQ(json->getLayerCount(), xml->getLayerCount());
    EXPECT_EQ(json->getObjects().size(), xml->getObjects().size());
}

INSTANTIATE_TEST_SUITE_P(Maps, RealMapDrawTest,
                         testing::Values("desert", "orthogonal-outside", "perspective_walls", "sewers", "rpg/island"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '/' || c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
