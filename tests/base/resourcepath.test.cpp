/*
 * Checks how a resource name becomes a path, and that pictures and fonts are loaded through the
 * same search. The working directory is tried first, then the folder of the running program, then
 * the added folders in the order they were added; a name found nowhere comes back unchanged. The
 * added folders are shared by the whole process, so both fixtures clear them after each test. Real
 * files are placed and removed again around each lookup.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "plenko/base/resourcepath.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "sprite_pictures.h"

using namespace plenko;

namespace fs = std::filesystem;

namespace {

// A file made for the test that is removed again, wherever it was put.
class Placed {
public:
    Placed(const std::string& path, const std::string& bytes) : _path(path)
    {
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(testsupport::writeFile(path, bytes)) << path;
    }
    ~Placed()
    {
        // The overloads taking an error code do not throw on a failed removal; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove(_path, ignored);
        // Its folder goes too when the test made it (a non-empty one stays).
        fs::remove(fs::path(_path).parent_path(), ignored);
    }
    // A copy would remove the file as soon as the first of the two ended.
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;

private:
    std::string _path;
};

class ResourcePathTest : public ::testing::Test {
protected:
    void TearDown() override { ResourcePath::clearAddedPaths(); }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(ResourcePathTest, TheWorkingDirectoryThenTheProgramsFolderThenAddedFoldersInOrder)
{
    const std::string programDir = ResourcePath::getExecutableDir();
    // On Linux this link names the running binary.
    ASSERT_EQ(programDir, fs::canonical("/proc/self/exe").parent_path().string());
    // The program's folder may be shared by tests running at the same time, so the process id
    // keeps their files apart.
    const std::string unique = "resourcepath-" + std::to_string(getpid());
    fs::create_directories("first");
    fs::create_directories("second");
    // One folder is added as relative and the other as absolute; both must be searched.
    addResourcePath("first");
    ResourcePath::add(dir.file("second"));

    struct Case {
        const char* what;
        std::vector<std::string> placedIn; // "." for the working directory
        std::string expectedDir;           // "" when the name comes back unchanged
    };
    const std::string first = dir.file("first");
    const std::string second = dir.file("second");
    // Each case leaves out the place that won before, so the next in order has to be the answer.
    const Case cases[] = {
        {"working directory first", {".", programDir, first}, ""},
        {"then the program's folder", {programDir, first, second}, programDir},
        {"then the first added folder", {first, second}, first},
        {"then the next", {second}, second},
        {"found nowhere: unchanged", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "sub/" + unique + ".png";
        // These end with each round, which removes the files before the next case looks.
        std::vector<std::unique_ptr<Placed>> placed;
        for (const std::string& where : c.placedIn)
            placed.push_back(std::make_unique<Placed>(where + "/" + name, "x"));
        EXPECT_EQ(ResourcePath::find(name), c.expectedDir.empty() ? name : c.expectedDir + "/" + name);
    }
}

TEST_F(ResourcePathTest, AddedFoldersAreFixedWhenAddedAndKeptOnce)
{
    fs::create_directories("assets");
    Placed picture(dir.file("assets/a.png"), "x");
    addResourcePath("assets");
    // Three spellings of one folder give a single entry, and the empty name gives none.
    addResourcePath("assets/");
    addResourcePath(dir.file("assets"));
    addResourcePath("");
    EXPECT_EQ(ResourcePath::getAddedPaths(), std::vector<std::string>{dir.file("assets")});

    // A later change of directory does not move a folder added as relative.
    testsupport::TempDir elsewhere;
    EXPECT_EQ(ResourcePath::find("a.png"), dir.file("assets/a.png"));
    EXPECT_EQ(ResourcePath::find("/no/such/a.png"), "/no/such/a.png");

    ResourcePath::clearAddedPaths();
    // Without the added folder the picture is out of reach, so the name itself comes back.
    EXPECT_EQ(ResourcePath::find("a.png"), "a.png");
}

class ResourceLoadingTest : public testsupport::EngineTest {
protected:
    void TearDown() override
    {
        ResourcePath::clearAddedPaths();
        EngineTest::TearDown();
    }
    testsupport::TempDir dir;
};

TEST_F(ResourceLoadingTest, PicturesAndFontsComeFromAnAddedFolder)
{
    testsupport::TempDir assets;
    // Written by relative name, so it lands in assets, the directory made last.
    ASSERT_TRUE(testsupport::writePng("green.png", testsupport::solidPicture(20, 20, {0, 255, 0, 255})));
    ASSERT_TRUE(
        testsupport::writeFile("own.ttf", testsupport::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
    addResourcePath(assets.path());
    // Back to a folder that has neither file, so only the added folder can supply them.
    fs::current_path(dir.path());

    Sprite* sprite = Sprite::create("green.png");
    EXPECT_EQ(sprite->getSize().x, 20.0f);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    Text* label = Text::create("found", "own.ttf");
    EXPECT_GT(label->getContentSize().x, 30.0f);

    const testsupport::Frame frame = drawFrame();
    // The shift drops the alpha byte and leaves red, green and blue, here pure green.
    EXPECT_EQ(frame.rgbaAt(100, 100) >> 8, 0x00ff00u);
}
