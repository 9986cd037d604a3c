#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine.h"
#include "enginetest.h"
#include "logcapture.h"
#include "plenko/action/moveby.h"
#include "plenko/base/director.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/rendertexture.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/render/image.h"
#include "plenko/render/texture2d.h"
#include "sprite_pictures.h"

namespace plenko {

// Test-only access to the path a context without framebuffer objects takes.
template <>
struct PlenkoTestAccess<RenderTexture> {
    static void refuseFramebuffers(bool refused) { RenderTexture::framebuffersRefused() = refused; }
};

} // namespace plenko

using namespace plenko;

using testsupport::Frame;
using testsupport::Rgba;

namespace {

const Color4B kUnder(200, 100, 50, 255);
constexpr int kSide = 128;

class RenderTextureTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        DrawNode* under = DrawNode::create();
        under->drawRect(Vec2(0, 0), Vec2(360, 640), kUnder);
        scene->addChild(under);
    }

    std::string picture(const std::string& name, const testsupport::Picture& pixels)
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(testsupport::writePng(path, pixels));
        return path;
    }

    // The render texture's picture shown over the background, its
    // bottom-left corner at the window's.
    Sprite* show(RenderTexture* target)
    {
        Sprite* shown = Sprite::createWithTexture(target->getTexture());
        shown->setAnchorPoint(Vec2(0, 0));
        scene->addChild(shown);
        return shown;
    }

    testsupport::TempDir dir;
};

// The largest difference of any colour channel over the bottom-left
// kSide x kSide pixels.
int largestDifference(const Frame& a, const Frame& b)
{
    int largest = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(a.channel(x, y, c) - b.channel(x, y, c)));
    return largest;
}

struct ContentCase {
    const char* name;
    // Puts what is drawn under `content`, inside the bottom-left kSide
    // pixels.
    void (*build)(RenderTextureTest& test, Node* content, const std::string& folder);
};

Sprite* spriteOf(const std::string& path, const Vec2& at)
{
    Sprite* sprite = Sprite::create(path);
    sprite->setPosition(at);
    return sprite;
}

const ContentCase kContents[] = {
    {"an opaque picture",
     [](RenderTextureTest&, Node* content, const std::string& folder) {
         const std::string path = folder + "/opaque.png";
         ASSERT_TRUE(testsupport::writePng(
             path, testsupport::quadrantPicture(40, 40, Rgba{255, 0, 0, 255}, Rgba{0, 255, 0, 255},
                                                Rgba{0, 0, 255, 255}, Rgba{255, 255, 255, 255})));
         content->addChild(spriteOf(path, Vec2(64, 64)));
     }},
    {"translucent pictures over each other, faded",
     [](RenderTextureTest&, Node* content, const std::string& folder) {
         const std::string path = folder + "/translucent.png";
         ASSERT_TRUE(testsupport::writePng(path, testsupport::solidPicture(50, 50, Rgba{60, 180, 240, 128})));
         content->addChild(spriteOf(path, Vec2(50, 50)));
         Sprite* over = spriteOf(path, Vec2(75, 70));
         over->setColor(Color3B(255, 128, 0));
         over->setOpacity(0.6f);
         content->addChild(over);
     }},
    {"anti-aliased edges: a turned, scaled picture and a circle",
     [](RenderTextureTest&, Node* content, const std::string& folder) {
         const std::string path = folder + "/turned.png";
         ASSERT_TRUE(testsupport::writePng(path, testsupport::solidPicture(30, 30, Rgba{250, 240, 20, 255})));
         Sprite* turned = spriteOf(path, Vec2(45.3f, 80.6f));
         turned->setRotation(33.0f);
         turned->setScale(1.37f);
         content->addChild(turned);
         DrawNode* circle = DrawNode::create();
         circle->drawCircle(Vec2(90.5f, 40.25f), 25.3f, Color4B(20, 220, 120, 200));
         content->addChild(circle);
     }},
};

} // namespace

// What a render texture shows over the background is what drawing the same
// tree there directly gives, within one level.
TEST_F(RenderTextureTest, ShownItEqualsTheTreeDrawnDirectly)
{
    for (const ContentCase& c : kContents) {
        SCOPED_TRACE(c.name);
        Node* content = Node::create();
        c.build(*this, content, dir.path());
        scene->addChild(content);
        const Frame direct = drawFrame();
        content->retain();
        content->removeFromParent();

        RenderTexture* target = RenderTexture::create(kSide, kSide);
        ASSERT_TRUE(target->canDraw());
        target->draw(content);
        Sprite* shown = show(target);
        const Frame throughTarget = drawFrame();
        EXPECT_LE(largestDifference(direct, throughTarget), 1);

        shown->removeFromParent();
        content->release();
        testsupport::drainPool();
    }
}

// Drawn again every frame it follows the tree; drawn once it keeps the
// picture it was given, however the tree moves afterwards.
TEST_F(RenderTextureTest, RedrawnEveryFrameItFollowsTheTreeDrawnOnceItKeepsItsPicture)
{
    const std::string path = picture("red.png", testsupport::solidPicture(10, 10, Rgba{255, 0, 0, 255}));
    RenderTexture* everyFrame = RenderTexture::create(kSide, kSide);
    everyFrame->retain();
    RenderTexture* once = RenderTexture::create(kSide, kSide);
    once->retain();
    Node* content = Node::create();
    content->retain();
    Sprite* mover = Sprite::create(path);
    mover->setAnchorPoint(Vec2(0, 0));
    content->addChild(mover);
    show(everyFrame);
    Sprite* shownOnce = show(once);
    shownOnce->setPositionY(200);

    once->draw(content);
    for (int x = 10; x <= 90; x += 20) {
        mover->setPosition(Vec2(static_cast<float>(x), 20));
        everyFrame->draw(content);
        const Frame frame = drawFrame();
        EXPECT_TRUE(testsupport::colourNear(frame, x + 5, 25, 255, 0, 0, 0)) << "at x " << x;
        EXPECT_TRUE(testsupport::colourNear(frame, x - 5, 25, kUnder.r, kUnder.g, kUnder.b, 0)) << "at x " << x;
        // Still where the tree was when it was drawn once: at (0, 0).
        EXPECT_TRUE(testsupport::colourNear(frame, 5, 205, 255, 0, 0, 0)) << "at x " << x;
        EXPECT_TRUE(testsupport::colourNear(frame, x + 5, 225, kUnder.r, kUnder.g, kUnder.b, 0)) << "at x " << x;
    }
    content->release();
    once->release();
    everyFrame->release();
}

// Saved, the picture reads back through the engine's decoder with the
// colours as drawn (straight alpha), the clear colour where nothing was.
TEST_F(RenderTextureTest, SavedPictureReadsBackAsDrawn)
{
    const std::string translucent =
        picture("translucent.png", testsupport::solidPicture(20, 20, Rgba{60, 180, 240, 128}));
    const std::string opaque = picture("opaque.png", testsupport::solidPicture(20, 20, Rgba{255, 0, 0, 255}));
    RenderTexture* target = RenderTexture::create(64, 32);
    Node* content = Node::create();
    Sprite* left = Sprite::create(translucent);
    left->setAnchorPoint(Vec2(0, 0));
    content->addChild(left);
    Sprite* right = Sprite::create(opaque);
    right->setAnchorPoint(Vec2(0, 0));
    right->setPosition(Vec2(40, 0));
    content->addChild(right);
    target->setClearColor(Color4B(0, 0, 255, 255));
    target->draw(content);
    const std::string saved = dir.file("saved.png");
    ASSERT_TRUE(target->saveToFile(saved));

    Image* image = new Image;
    image->initWithFile(saved);
    ASSERT_NE(image->getData(), nullptr);
    ASSERT_EQ(image->getRect().x, 64.0f);
    ASSERT_EQ(image->getRect().y, 32.0f);
    // Rows top first: the bottom row is row 31.
    const auto pixel = [&image](int x, int yFromBottom) {
        const unsigned char* at = image->getData() + (static_cast<std::size_t>(31 - yFromBottom) * 64 + x) * 4;
        return std::vector<int>{at[0], at[1], at[2], at[3]};
    };
    // Translucent over opaque blue: the blend, opaque.
    const std::vector<int> over = pixel(10, 10);
    const int want[3] = {(60 * 128 + 0 * 127) / 255, (180 * 128) / 255, (240 * 128 + 255 * 127) / 255};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(over[c], want[c], 1) << "channel " << c;
    EXPECT_EQ(over[3], 255);
    EXPECT_EQ(pixel(50, 10), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(30, 25), (std::vector<int>{0, 0, 255, 255}));
    image->release();

    // Over a transparent texture the picture keeps its own alpha.
    target->setClearColor(Color4B(0, 0, 0, 0));
    target->draw(content);
    ASSERT_TRUE(target->saveToFile(saved));
    image = new Image;
    image->initWithFile(saved);
    ASSERT_NE(image->getData(), nullptr);
    const std::vector<int> alone = pixel(10, 10);
    EXPECT_NEAR(alone[0], 60, 1);
    EXPECT_NEAR(alone[1], 180, 1);
    EXPECT_NEAR(alone[2], 240, 1);
    EXPECT_EQ(alone[3], 128);
    EXPECT_EQ(pixel(30, 25), (std::vector<int>{0, 0, 0, 0}));
    image->release();
}

TEST_F(RenderTextureTest, SavingWhereNoFileCanBeWrittenFailsWithALine)
{
    RenderTexture* target = RenderTexture::create(8, 8);
    testsupport::LogCapture log;
    EXPECT_FALSE(target->saveToFile(dir.file("no/such/folder/saved.png")));
    EXPECT_NE(log.err().find("no/such/folder/saved.png"), std::string::npos) << log.err();
}

// A view larger than the texture draws the tree smaller: the window's
// 360 x 640 pixels in a quarter of each side.
TEST_F(RenderTextureTest, AViewOfTheWholeWindowDrawsTheTreeSmall)
{
    const std::string path = picture("green.png", testsupport::solidPicture(40, 40, Rgba{0, 255, 0, 255}));
    RenderTexture* target = RenderTexture::create(90, 160);
    target->setViewSize(Vec2(360, 640));
    Sprite* sprite = Sprite::create(path);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(200, 400));
    Node* content = Node::create();
    content->addChild(sprite);
    target->draw(content);
    show(target);
    const Frame frame = drawFrame();
    // 200..240 x 400..440 comes to 50..60 x 100..110.
    EXPECT_TRUE(testsupport::colourNear(frame, 55, 105, 0, 255, 0, 1));
    EXPECT_TRUE(testsupport::colourNear(frame, 45, 105, kUnder.r, kUnder.g, kUnder.b, 1));
    EXPECT_TRUE(testsupport::colourNear(frame, 55, 115, kUnder.r, kUnder.g, kUnder.b, 1));
}

// Drawing the running scene into a texture (a minimap) does not step its
// actions a second time.
TEST_F(RenderTextureTest, DrawingTheSceneDoesNotStepItsActionsAgain)
{
    Node* moving = Node::create();
    moving->runAction(MoveBy::create(Vec2(600, 0), 10.0f));
    scene->addChild(moving);
    RenderTexture* target = RenderTexture::create(90, 160);
    target->retain();
    Node* alone = Node::create();
    alone->retain();
    alone->runAction(MoveBy::create(Vec2(600, 0), 10.0f));
    for (int frame = 0; frame < 10; ++frame) {
        testsupport::runFrame();
        target->draw(scene);
        target->draw(alone);
    }
    // 1 pixel a frame, as the scene's walk steps it; a tree outside the scene
    // steps with each draw.
    EXPECT_NEAR(moving->getPositionX(), 10.0f, 0.01f);
    EXPECT_NEAR(alone->getPositionX(), 10.0f, 0.01f);
    alone->release();
    target->release();
}

// Without framebuffer objects: one line for the process, a transparent
// texture of the size asked, nothing drawn into it, a transparent file.
TEST_F(RenderTextureTest, WithoutFramebuffersItStaysTransparent)
{
    PlenkoTestAccess<RenderTexture>::refuseFramebuffers(true);
    testsupport::LogCapture log;
    RefPtr<RenderTexture> target;
    target.set(RenderTexture::create(kSide, kSide));
    RenderTexture::create(16, 16);
    PlenkoTestAccess<RenderTexture>::refuseFramebuffers(false);
    const std::string lines = log.err();
    EXPECT_NE(lines.find("framebuffer"), std::string::npos) << lines;
    EXPECT_EQ(lines.find('\n'), lines.size() - 1) << "one line: " << lines;
    EXPECT_FALSE(target->canDraw());
    EXPECT_EQ(target->getTexture()->getRect().x, static_cast<float>(kSide));

    DrawNode* square = DrawNode::create();
    square->drawRect(Vec2(0, 0), Vec2(kSide, kSide), Color4B(255, 255, 255, 255));
    target->setClearColor(Color4B(0, 255, 0, 255));
    target->draw(square);
    show(target.get());
    const Frame frame = drawFrame();
    EXPECT_TRUE(testsupport::colourNear(frame, 64, 64, kUnder.r, kUnder.g, kUnder.b, 0));

    ASSERT_TRUE(target->saveToFile(dir.file("empty.png")));
    Image* image = new Image;
    image->initWithFile(dir.file("empty.png"));
    ASSERT_NE(image->getData(), nullptr);
    EXPECT_EQ(image->getData()[3], 0);
    EXPECT_EQ(image->getData()[4 * 64 * kSide + 4 * 64 + 1], 0);
    image->release();
}
