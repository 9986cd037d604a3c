// Sprites, labels and shapes drawn in batches must leave exactly the pixels
// of the same scene drawn one quad (one node's shapes) at a time. Each scene
// of the table is built afresh in a real window for each way of drawing, and
// the frames are compared byte for byte: batches with fill saving (opaque
// pictures drawn without blending, transparent margins left out, the inside
// of magnified opaque pictures unblended) and without it must both give the
// one-at-a-time frame. The same table checks the texture cache's atlas:
// pictures packed into shared pages, drawn in batches, against every picture
// in a texture of its own drawn one quad at a time. The draw calls, the
// unblended quads and the pixels the quads span are counted too: batches
// that silently fell apart, or fill saving that never acted, would pass the
// pixel comparison.
#include <GL/gl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "access/director_access.h"
#include "engine.h"
#include "enginetest.h"
#include "frame.h"
#include "plenko/base/director.h"
#include "plenko/node/button.h"
#include "plenko/node/drawnode.h"
#include "plenko/node/scene.h"
#include "plenko/node/sprite.h"
#include "plenko/node/text.h"
#include "plenko/render/spritesheet.h"
#include "plenko/render/texture2d.h"
#include "plenko/render/texturecache.h"
#include "scene_actions.h"
#include "sprite_pictures.h"

using namespace plenko;

using testsupport::Frame;
using testsupport::Picture;
using testsupport::Rgba;

// The engine's draw calls, counted on their way to the GL library: this
// program's definitions come before the library's for every caller in the
// process.
namespace {
int g_arrayDraws = 0;
int g_begins = 0;
// The window pixels the quads of those calls span (360 x 640 window).
double g_quadPixels = 0.0;

template <typename Function>
Function nextDefinition(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static const auto real = nextDefinition<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    ++g_arrayDraws;
    if (mode == GL_QUADS) {
        GLvoid* pointer = nullptr;
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
        GLint stride = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &stride);
        const char* base = static_cast<const char*>(pointer);
        for (GLint quad = first; quad + 3 < first + count; quad += 4) {
            double twiceArea = 0.0;
            for (int k = 0; k < 4; ++k) {
                const float* p = reinterpret_cast<const float*>(base + (quad + k) * stride);
                const float* q = reinterpret_cast<const float*>(base + (quad + (k + 1) % 4) * stride);
                twiceArea += static_cast<double>(p[0]) * q[1] - static_cast<double>(q[0]) * p[1];
            }
            g_quadPixels += std::fabs(twiceArea) / 2.0 * 180.0 * 320.0;
        }
    }
    real(mode, first, count);
}

extern "C" void glBegin(GLenum mode)
{
    static const auto real = nextDefinition<void (*)(GLenum)>("glBegin");
    ++g_begins;
    real(mode);
}

namespace {

const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kYellow{255, 255, 0, 255};

void setBatching(bool on)
{
    PlenkoTestAccess<Director>::setQuadBatching(Director::getInstance(), on);
}

void setFillSaving(bool on)
{
    PlenkoTestAccess<Director>::setFillSaving(Director::getInstance(), on);
}

// For pictures loaded from now on.
void setAtlas(bool on)
{
    TextureCache::getInstance()->setAtlasEnabled(on);
}

// A sheet of two frames: one stored turned clockwise, one trimmed.
const char* const kSheetJson =
    "{\"frames\":{"
    "\"turned\":{\"frame\":{\"x\":2,\"y\":2,\"w\":17,\"h\":11},\"rotated\":true,\"trimmed\":false,"
    "\"spriteSourceSize\":{\"x\":0,\"y\":0,\"w\":17,\"h\":11},\"sourceSize\":{\"w\":17,\"h\":11}},"
    "\"trimmed\":{\"frame\":{\"x\":16,\"y\":3,\"w\":13,\"h\":9},\"rotated\":false,\"trimmed\":true,"
    "\"spriteSourceSize\":{\"x\":3,\"y\":2,\"w\":13,\"h\":9},\"sourceSize\":{\"w\":19,\"h\":15}}},"
    "\"meta\":{\"image\":\"sheet.png\"}}";

// Two frames of a picture with margins: one holding part of its margins,
// one cut into its middle and trimmed.
const char* const kMarginSheetJson =
    "{\"frames\":{"
    "\"framed\":{\"frame\":{\"x\":1,\"y\":0,\"w\":40,\"h\":34},\"rotated\":false,\"trimmed\":false,"
    "\"spriteSourceSize\":{\"x\":0,\"y\":0,\"w\":40,\"h\":34},\"sourceSize\":{\"w\":40,\"h\":34}},"
    "\"cut\":{\"frame\":{\"x\":3,\"y\":2,\"w\":20,\"h\":16},\"rotated\":false,\"trimmed\":true,"
    "\"spriteSourceSize\":{\"x\":3,\"y\":2,\"w\":20,\"h\":16},\"sourceSize\":{\"w\":26,\"h\":22}}},"
    "\"meta\":{\"image\":\"marginsheet.png\"}}";

// Every pixel its own colour, so that a texel read from the wrong place
// shows.
Picture gradientPicture(int width, int height)
{
    Picture picture = testsupport::solidPicture(width, height, kWhite);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.at(x, y) = Rgba{static_cast<unsigned char>(255 * x / (width - 1)),
                                    static_cast<unsigned char>(255 * y / (height - 1)),
                                    static_cast<unsigned char>((x * 37 + y * 91) % 256), 255};
    return picture;
}

// A picture whose rim fades out: fully transparent outside, then texels of
// alpha 1, 64, 128 and 254 towards an opaque, four-coloured middle.
Picture rimmedPicture(int width, int height)
{
    Picture picture = testsupport::quadrantPicture(width, height, kRed, kGreen, kBlue, kYellow);
    const unsigned char ring[] = {0, 0, 1, 64, 128, 254};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int edge = std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
            if (edge < 6)
                picture.at(x, y).a = ring[edge];
        }
    }
    return picture;
}

// Fully transparent margins of the given widths around a middle whose own
// rim fades in (as rimmedPicture's) towards opaque colours that differ from
// texel to texel.
Picture marginPicture(int width, int height, int left, int right, int top, int bottom)
{
    Picture picture = testsupport::solidPicture(width, height, Rgba{0, 0, 0, 0});
    const unsigned char ring[] = {1, 64, 128, 254};
    for (int y = top; y < height - bottom; ++y) {
        for (int x = left; x < width - right; ++x) {
            const int edge =
                std::min(std::min(x - left, width - right - 1 - x), std::min(y - top, height - bottom - 1 - y));
            picture.at(x, y) = Rgba{static_cast<unsigned char>(40 + 200 * x / width),
                                    static_cast<unsigned char>(250 - 200 * y / height),
                                    static_cast<unsigned char>((x * 53 + y * 29) % 256),
                                    edge < 4 ? ring[edge] : static_cast<unsigned char>(255)};
        }
    }
    return picture;
}

// Draws straight with GL, as a game's own node may: a quad in window pixels,
// untextured, blended in its own colour; with `over` another one after the
// children.
class RawQuadNode : public Node {
public:
    static RawQuadNode* create(float left, float bottom, float right, float top, bool over)
    {
        RawQuadNode* node = new RawQuadNode;
        node->rect[0] = left;
        node->rect[1] = bottom;
        node->rect[2] = right;
        node->rect[3] = top;
        node->over = over;
        node->autorelease();
        return node;
    }
    void draw() override
    {
        quad(0.0f, 0.2f, 1.0f, 0.6f, 0.0f);
        Node::draw();
        if (over)
            quad(1.0f, 0.0f, 1.0f, 0.5f, 12.0f);
    }

    static void rawQuad(const float* rect, float r, float g, float b, float a)
    {
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(r, g, b, a);
        glBegin(GL_QUADS);
        glVertex2f(rect[0] / 180.0f - 1.0f, rect[1] / 320.0f - 1.0f);
        glVertex2f(rect[2] / 180.0f - 1.0f, rect[1] / 320.0f - 1.0f);
        glVertex2f(rect[2] / 180.0f - 1.0f, rect[3] / 320.0f - 1.0f);
        glVertex2f(rect[0] / 180.0f - 1.0f, rect[3] / 320.0f - 1.0f);
        glEnd();
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
    }

private:
    void quad(float r, float g, float b, float a, float shift)
    {
        const float moved[4] = {rect[0] + shift, rect[1] + shift, rect[2] + shift, rect[3] + shift};
        rawQuad(moved, r, g, b, a);
    }

    float rect[4] = {};
    bool over = false;
};

// Draws an untextured quad in whatever colour the drawing before it left
// current, as careless GL code does.
class LeftColourNode : public Node {
public:
    static LeftColourNode* create()
    {
        LeftColourNode* node = new LeftColourNode;
        node->autorelease();
        return node;
    }
    void draw() override
    {
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        // A band across the bottom, clear of the scenes' pictures.
        glBegin(GL_QUADS);
        glVertex2f(-0.9f, -0.95f);
        glVertex2f(0.9f, -0.95f);
        glVertex2f(0.9f, -0.85f);
        glVertex2f(-0.9f, -0.85f);
        glEnd();
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        Node::draw();
    }
};

// Draws a sprite it keeps outside the tree, twice, by calling its draw()
// directly, and covers part of both with its own GL.
class DirectDrawNode : public Node {
public:
    static DirectDrawNode* create(const std::string& picture)
    {
        DirectDrawNode* node = new DirectDrawNode;
        node->sprite = Sprite::create(picture);
        node->sprite->retain();
        node->autorelease();
        return node;
    }
    ~DirectDrawNode() override { sprite->release(); }
    void draw() override
    {
        sprite->setPosition(120, 150);
        sprite->draw();
        sprite->setPosition(150, 170);
        sprite->draw();
        const float rect[4] = {100, 140, 200, 165};
        RawQuadNode::rawQuad(rect, 1.0f, 1.0f, 0.0f, 0.7f);
        Node::draw();
    }

private:
    Sprite* sprite = nullptr;
};

// A label subclass with its own draw(): a band under the glyphs and one
// over them, around the base class's drawing.
class BandedText : public Text {
public:
    static BandedText* create(const std::string& text)
    {
        BandedText* label = new BandedText;
        label->autorelease();
        label->setString(text);
        return label;
    }
    void draw() override
    {
        const float under[4] = {60, 380, 300, 400};
        RawQuadNode::rawQuad(under, 0.0f, 0.0f, 1.0f, 1.0f);
        Text::draw();
        const float over[4] = {60, 395, 300, 405};
        RawQuadNode::rawQuad(over, 1.0f, 0.0f, 0.0f, 0.5f);
    }
};

// Leaves GL as differently as it can in the state the engine draws with,
// and draws nothing itself.
class CarelessNode : public Node {
public:
    static CarelessNode* create()
    {
        CarelessNode* node = new CarelessNode;
        node->autorelease();
        return node;
    }
    void draw() override
    {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_LESS, 0.5f);
        glColor4f(0.0f, 0.0f, 1.0f, 0.25f);
        glTexCoord2f(0.5f, 0.5f);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(0.3f, 0.2f, 0.0f);
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 360, 0, 640, -1, 1);
        Node::draw();
    }
};

DrawNode* addShapes(Node* parent, float x, float y)
{
    DrawNode* shapes = DrawNode::create();
    shapes->setPosition(x, y);
    shapes->drawRect(Vec2(-30, -20), Vec2(60, 40), Color4B(255, 0, 0, 255));
    shapes->drawLine(Vec2(-40, -30), Vec2(45, 25), 3.5f, Color4B(0, 255, 0, 160));
    shapes->drawCircle(Vec2(10, 5), 17.3f, Color4B(40, 80, 255, 200));
    parent->addChild(shapes);
    return shapes;
}

Sprite* addSprite(Node* parent, const std::string& picture, float x, float y)
{
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(x, y);
    parent->addChild(sprite);
    return sprite;
}

Text* addLabel(Node* parent, const std::string& text, float x, float y)
{
    Text* label = Text::create(text);
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

// A game's node classes that draw nothing of their own.
class QuietNode : public Node {};
class QuietText : public Text {};
class QuietButton : public Button {};

template <typename NodeClass>
Node* autoreleased(NodeClass* node)
{
    node->autorelease();
    return node;
}

Node* quietText()
{
    QuietText* label = new QuietText;
    label->setString("o");
    return autoreleased(label);
}

Node* quietButton()
{
    // A game's button shows what it adds itself: an empty Button is what
    // a subclass starts from.
    QuietButton* button = new QuietButton;
    addSprite(button, "quadrants.png", 0, 0);
    addSprite(button, "quadrants.png", 4, 4);
    return autoreleased(button);
}

// Runs `body` once, in the first step of a node's actions.
void runOnce(Node* node, std::function<void()> body)
{
    testsupport::CountingAction* action = testsupport::CountingAction::create(1);
    action->onUpdate = [body](testsupport::CountingAction*) { body(); };
    node->runAction(action);
}

// Opaque pictures drawn one texel per pixel on whole pixels (drawn without
// blending), among the same pictures placed so that they are not: off whole
// pixels, scaled, turned, faded, over a backdrop whose colours would show
// any rim that blending should have weighed.
void opaqueScene(Scene* scene)
{
    Sprite* backdrop = addSprite(scene, "rimmed.png", 180, 320);
    backdrop->setScale(8.0f, 21.0f);
    backdrop->setColor(Color3B(90, 200, 255));
    const struct {
        const char* picture;
        float x, y, rotation, scaleX, scaleY, opacity;
        bool flipX, flipY, tint;
    } sprites[] = {
        // One texel per pixel on whole pixels: even sizes at whole places,
        // odd sizes at half places, mirrored, turned, tinted, past the edge.
        {"opaque.png", 60, 600, 0, 1, 1, 1, false, false, false},
        {"opaque.png", 130, 600, 0, 1, 1, 1, true, false, false},
        {"opaque.png", 200, 600, 0, 1, 1, 1, true, true, false},
        {"opaque.png", 270, 600, 0, -1, 1, 1, false, false, false},
        {"opaque.png", 60, 545, 90, 1, 1, 1, false, false, false},
        {"opaque.png", 130, 545, 180, 1, 1, 1, false, false, false},
        {"opaque.png", 200, 545, 270, 1, 1, 1, false, true, false},
        {"opaque.png", 270, 545, 0, 1, 1, 1, false, false, true},
        {"gradient.png", 60.5f, 490.5f, 0, 1, 1, 1, false, false, false},
        {"pow2.bmp", 130, 490, 0, 1, 1, 1, false, false, false},
        {"opaque.png", 5, 440, 0, 1, 1, 1, false, false, false},
        {"opaque.png", 350, 3, 0, 1, 1, 1, true, false, false},
        // Not: half places, scaled, faded, turned part way, rescaled BMP.
        {"gradient.png", 200, 490, 0, 1, 1, 1, false, false, false},
        {"opaque.png", 270.5f, 490, 0, 1, 1, 1, false, false, false},
        {"opaque.png", 90, 400, 0, 2, 1, 1, false, false, false},
        {"opaque.png", 200, 400, 0, 1.5f, 1.5f, 1, false, false, false},
        {"opaque.png", 290, 400, 0, 1, 1, 0.99f, false, false, true},
        {"opaque.png", 60, 330, 45, 1, 1, 1, false, false, false},
        {"gradient.bmp", 130.5f, 330.5f, 0, 1, 1, 1, false, false, false},
        {"opaque.png", 200, 330.25f, 0, 1, 1, 1, false, false, false},
    };
    for (const auto& s : sprites) {
        Sprite* sprite = addSprite(scene, s.picture, s.x, s.y);
        sprite->setRotation(s.rotation);
        sprite->setScale(s.scaleX, s.scaleY);
        sprite->setOpacity(s.opacity);
        sprite->setFlipX(s.flipX);
        sprite->setFlipY(s.flipY);
        if (s.tint)
            sprite->setColor(Color3B(255, 128, 0));
    }
    // Regions and sheet frames (one stored turned, one trimmed), placed on
    // whole pixels and not.
    Sprite* region = Sprite::create("gradient.png", Rect(3, 2, 20, 15));
    region->setPosition(270, 330.5f);
    scene->addChild(region);
    Sprite* offRegion = Sprite::create("gradient.png", Rect(3, 2, 20, 15));
    offRegion->setPosition(290, 300);
    scene->addChild(offRegion);
    SpriteSheet* sheet = SpriteSheet::create("sheet.json");
    const Vec2 frameSpots[] = {Vec2(60.5f, 270.5f), Vec2(130.5f, 270.5f), Vec2(200, 270), Vec2(270.25f, 270.5f)};
    for (int i = 0; i < 4; ++i) {
        Sprite* sprite = Sprite::createFromSheet(sheet, i % 2 ? "trimmed" : "turned");
        sprite->setPosition(frameSpots[i]);
        scene->addChild(sprite);
    }
    // Under a parent that scales by two, a child scaled by a half: one texel
    // per pixel again.
    Node* parent = Node::create();
    parent->setPosition(100, 150);
    parent->setScale(2.0f);
    scene->addChild(parent);
    addSprite(parent, "opaque.png", 10, 5)->setScale(0.5f);
    // Opaque and rimmed pictures over each other in turn: the unblended
    // batches keep their places in the order.
    for (int i = 0; i < 10; ++i) {
        addSprite(scene, "opaque.png", 180.0f + 7 * i, 180.0f + 5 * i);
        addSprite(scene, "rimmed.png", 183.0f + 7 * i, 182.0f + 5 * i);
    }
}

// A picture with transparent margins of different widths on each side
// around a soft-rimmed middle, and one with none visible at all: drawn
// trimmed one texel per pixel on whole pixels (mirrored, turned, past the
// window's edges, as regions and frames), among the same drawn whole.
void marginScene(Scene* scene)
{
    Sprite* backdrop = addSprite(scene, "quadrants.png", 180, 320);
    backdrop->setScale(9.0f, 27.0f);
    const struct {
        const char* picture;
        float x, y, rotation, scale, opacity;
        bool flipX, flipY;
    } sprites[] = {
        {"margins.png", 60, 590, 0, 1, 1, false, false},
        {"margins.png", 130, 590, 0, 1, 1, true, false},
        {"margins.png", 200, 590, 0, 1, 0.6f, false, true},
        {"margins.png", 270, 590, 90, 1, 1, false, false},
        {"margins.png", 60, 520, 180, 1, 1, true, false},
        {"margins.png", 4, 450, 0, 1, 1, false, false},
        {"margins.png", 356, 450, 0, 1, 1, true, true},
        {"margins.png", 180, 637, 0, 1, 1, false, false},
        {"margins.png", 180, 2, 0, 1, 1, false, true},
        {"clear.png", 130, 520, 0, 1, 1, false, false},
        {"tall.png", 300, 200, 0, 1, 1, false, false},
        {"tall.png", 330, 260, 0, 1, 1, false, true},
        // Drawn whole: half places, scaled, turned part way.
        {"margins.png", 200.5f, 520, 0, 1, 1, false, false},
        {"margins.png", 270, 520.5f, 0, 1, 1, false, false},
        {"margins.png", 80, 380, 0, 2, 1, false, false},
        {"margins.png", 200, 380, 20, 1, 1, false, false},
        {"clear.png", 270, 380, 0, 3, 1, false, false},
    };
    for (const auto& s : sprites) {
        Sprite* sprite = addSprite(scene, s.picture, s.x, s.y);
        sprite->setRotation(s.rotation);
        sprite->setScale(s.scale);
        sprite->setOpacity(s.opacity);
        sprite->setFlipX(s.flipX);
        sprite->setFlipY(s.flipY);
    }
    const Rect regions[] = {Rect(0, 0, 48, 40), Rect(2, 1, 30, 20), Rect(10, 8, 20, 15), Rect(40, 0, 8, 40)};
    for (int i = 0; i < 4; ++i) {
        Sprite* sprite = Sprite::create("margins.png", regions[i]);
        sprite->setPosition(60.0f + 70 * i, i == 2 ? 300.5f : 300.0f);
        sprite->setFlipX(i == 1);
        scene->addChild(sprite);
    }
    SpriteSheet* sheet = SpriteSheet::create("marginsheet.json");
    const char* frames[] = {"framed", "framed", "cut"};
    for (int i = 0; i < 3; ++i) {
        Sprite* sprite = Sprite::createFromSheet(sheet, frames[i]);
        sprite->setPosition(60.0f + 80 * i, 230.0f);
        sprite->setFlipY(i == 1);
        scene->addChild(sprite);
    }
    // Over each other with opaque pictures in turn.
    for (int i = 0; i < 8; ++i) {
        addSprite(scene, "margins.png", 60.0f + 9 * i, 120.0f + 6 * i);
        addSprite(scene, "opaque.png", 64.0f + 9 * i, 117.0f + 6 * i);
    }
}

// Large opaque pictures magnified, as a game's background is: their insides
// drawn without blending, their rims (where the filter reaches past the
// picture) blended, among pictures of every kind over and under them.
void largeOpaqueScene(Scene* scene)
{
    // Over the whole window and past it, as Skimmo's background.
    Sprite* background = addSprite(scene, "opaque.png", 180, 320);
    background->setScale(9.0f, 640.5f / 30.0f);
    addSprite(scene, "rimmed.png", 100, 500)->setScale(2.0f);
    addLabel(scene, "over the background", 180, 560);
    const struct {
        const char* picture;
        float x, y, rotation, scaleX, scaleY, opacity;
        bool flipX;
    } sprites[] = {
        {"gradient.png", 120.3f, 300.6f, 0, 4.1f, 5.3f, 1, false},
        {"opaque.png", 250.5f, 420.25f, 0, -3.7f, 4.4f, 1, true},
        {"pow2.bmp", 200, 150, 90, 6.0f, 7.5f, 1, false},
        {"opaque.png", 330, 60, 0, 5.5f, 5.5f, 1, false},
        {"sheet.png", 60.7f, 80.1f, 180, 6.6f, 6.6f, 1, false},
        {"opaque.png", 180, 250, 0, 4.0f, 4.0f, 0.7f, false},
        {"opaque.png", 200, 420, 25, 4.0f, 4.0f, 1, false},
    };
    for (const auto& s : sprites) {
        Sprite* sprite = addSprite(scene, s.picture, s.x, s.y);
        sprite->setRotation(s.rotation);
        sprite->setScale(s.scaleX, s.scaleY);
        sprite->setOpacity(s.opacity);
        sprite->setFlipX(s.flipX);
        addSprite(scene, "rimmed.png", s.x + 20, s.y + 10);
    }
    Sprite* region = Sprite::create("gradient.png", Rect(3, 2, 20, 15));
    region->setPosition(90.4f, 200.8f);
    region->setScale(9.3f);
    scene->addChild(region);
    Sprite* frame = Sprite::createFromSheet(SpriteSheet::create("sheet.json"), "turned");
    frame->setPosition(270.2f, 200.9f);
    frame->setScale(11.0f, 11.3f);
    scene->addChild(frame);
}

struct SceneCase {
    const char* name;
    std::function<void(Scene*)> build;
    // Why batches may leave pixels one level off the one-at-a-time way in
    // this scene; null: they leave them byte for byte.
    const char* withinOneLevel = nullptr;
};

// Failures name the scene.
void PrintTo(const SceneCase& c, std::ostream* out)
{
    *out << c.name;
}

const SceneCase kScenes[] = {
    {"turned, scaled, mirrored and faded sprites, also under a turned and scaled parent",
     [](Scene* scene) {
         const struct {
             float x, y, rotation, scaleX, scaleY, opacity;
             bool flipX, flipY;
         } sprites[] = {
             {90, 500, 0, 1, 1, 1, false, false},         {250, 520, 30, 1, 1, 1, false, false},
             {90, 380, 90, 2, 1, 1, true, false},         {250, 380, 45, 1.5f, 0.7f, 0.5f, false, true},
             {180, 250, -17.5f, 1, 1, 0.3f, true, true},  {180, 100, 200, -1, 2, 0.8f, false, false},
             {300, 200, 0, 0.37f, 0.61f, 1, true, false},
         };
         for (const auto& s : sprites) {
             Sprite* sprite = addSprite(scene, "quadrants.png", s.x, s.y);
             sprite->setRotation(s.rotation);
             sprite->setScale(s.scaleX, s.scaleY);
             sprite->setOpacity(s.opacity);
             sprite->setFlipX(s.flipX);
             sprite->setFlipY(s.flipY);
         }
         Node* parent = Node::create();
         parent->setPosition(120, 300);
         parent->setRotation(33);
         parent->setScale(1.3f, 0.8f);
         scene->addChild(parent);
         Sprite* child = addSprite(parent, "quadrants.png", 40, 10);
         child->setAnchorPoint(Vec2(0.2f, 0.9f));
         child->setRotation(-12);
         addSprite(child, "rimmed.png", 5, 5)->setOpacity(0.6f);
     }},
    {"alpha-rimmed sprites, magnified, turned and faded, over each other",
     [](Scene* scene) {
         for (int i = 0; i < 6; ++i) {
             Sprite* sprite = addSprite(scene, i % 2 ? "rimmed.png" : "quadrants.png", 100 + 30 * i, 200 + 50 * i);
             sprite->setScale(3.0f - 0.3f * i);
             sprite->setRotation(11.0f * i);
             sprite->setOpacity(1.0f - 0.12f * i);
         }
     }},
    {"empty textures among pictures",
     [](Scene* scene) {
         addSprite(scene, "quadrants.png", 150, 300);
         addSprite(scene, "missing.png", 160, 310)->setScale(4.0f);
         addSprite(scene, "quadrants.png", 170, 320);
         addSprite(scene, "notapicture.png", 180, 330);
         addSprite(scene, "rimmed.png", 190, 340);
     }},
    {"overlapping sprites alternating between textures",
     [](Scene* scene) {
         for (int i = 0; i < 40; ++i) {
             const char* picture = i % 3 == 0 ? "rimmed.png" : (i % 3 == 1 ? "quadrants.png" : "white.png");
             Sprite* sprite = addSprite(scene, picture, 60 + 6 * i, 150 + 9 * i);
             sprite->setOpacity(i % 4 == 0 ? 0.5f : 1.0f);
         }
     }},
    {"more quads on one texture than a batch holds, over each other",
     [](Scene* scene) {
         for (int i = 0; i < 2500; ++i) {
             Sprite* sprite = addSprite(scene, "rimmed.png", 20.0f + (i * 37) % 320, 20.0f + (i * 53) % 600);
             sprite->setOpacity(0.2f + 0.1f * (i % 8));
             sprite->setRotation(static_cast<float>(i % 90));
         }
     }},
    {"sprites reaching past each edge of the window, among sprites inside it",
     [](Scene* scene) {
         const Vec2 spots[] = {Vec2(180, 320), Vec2(2, 300),   Vec2(181, 321), Vec2(358, 330), Vec2(175, 1),
                               Vec2(185, 638), Vec2(179, 322), Vec2(-30, -30), Vec2(0, 640),   Vec2(182, 318)};
         for (int i = 0; i < 40; ++i) {
             Sprite* sprite = addSprite(scene, "rimmed.png", spots[i % 10].x + 0.37f * i, spots[i % 10].y - 0.61f * i);
             sprite->setScale(i % 3 ? 1.0f : 2.5f);
         }
     }},
    {"labels between sprites, faded, coloured, turned and empty",
     [](Scene* scene) {
         addSprite(scene, "quadrants.png", 180, 300)->setScale(2.0f);
         Text* first = addLabel(scene, "Hello, quads!", 180, 310);
         first->setColor(Color3B(255, 255, 0));
         addSprite(scene, "rimmed.png", 120, 300);
         Text* second = addLabel(scene, "g0 ij", 200, 290);
         second->setOpacity(0.5f);
         second->setScale(1.7f, 0.8f);
         addSprite(scene, "quadrants.png", 250, 280)->setOpacity(0.4f);
         addLabel(scene, "", 100, 100)->setOpacity(0.3f);
         scene->addChild(LeftColourNode::create());
         Text* third = addLabel(scene, "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad", 180, 450);
         third->setFontSize(40);
         addSprite(scene, "white.png", 190, 455)->setOpacity(0.3f);
     }},
    {"a game's nodes drawing with GL between sprites",
     [](Scene* scene) {
         addSprite(scene, "quadrants.png", 150, 300);
         RawQuadNode* raw = RawQuadNode::create(120, 280, 220, 330, true);
         scene->addChild(raw);
         addSprite(raw, "rimmed.png", 190, 310);
         addSprite(raw, "quadrants.png", 200, 320);
         addSprite(scene, "quadrants.png", 230, 320);
         addSprite(scene, "white.png", 160, 170)->setOpacity(0.5f);
         scene->addChild(DirectDrawNode::create("rimmed.png"));
         addSprite(scene, "quadrants.png", 140, 160);
         BandedText* banded = BandedText::create("banded");
         banded->setPosition(180, 390);
         scene->addChild(banded);
         addSprite(banded, "quadrants.png", 100, 10);
         addSprite(scene, "rimmed.png", 180, 400);
         // One batch of two colours just before the careless node.
         addSprite(scene, "quadrants.png", 100, 500)->setOpacity(0.2f);
         addSprite(scene, "quadrants.png", 110, 505)->setOpacity(0.7f);
         scene->addChild(LeftColourNode::create());
     },
     // Without a depth buffer the software renderer fills whole tiles of
     // rectangles on a fast path of its own when every draw touching them
     // qualifies; a game's own GL changes which draws share a tile.
     "the software renderer's fast path for rectangles, chosen per tile"},
    {"invisible subtrees, sprites and labels",
     [](Scene* scene) {
         Node* hidden = Node::create();
         hidden->setVisible(false);
         scene->addChild(hidden);
         addSprite(hidden, "quadrants.png", 180, 300);
         addLabel(hidden, "hidden", 180, 320);
         addSprite(scene, "rimmed.png", 170, 310);
         Sprite* invisible = addSprite(scene, "quadrants.png", 190, 330);
         invisible->setVisible(false);
         addSprite(invisible, "white.png", 0, 0);
         addLabel(scene, "shown", 180, 330);
         addLabel(scene, "not shown", 180, 360)->setVisible(false);
         addSprite(scene, "quadrants.png", 200, 350);
     }},
    {"buttons between sprites",
     [](Scene* scene) {
         addSprite(scene, "white.png", 180, 300)->setOpacity(0.5f);
         Button* button = Button::create("quadrants.png", "rimmed.png", nullptr);
         button->setPosition(190, 310);
         button->setScale(1.5f);
         scene->addChild(button);
         addSprite(scene, "rimmed.png", 200, 320);
     }},
    {"tinted sprites, several tints in a row on one texture",
     [](Scene* scene) {
         const Color3B tints[] = {Color3B(255, 255, 255), Color3B(255, 0, 0), Color3B(10, 200, 90),
                                  Color3B(128, 128, 255)};
         for (int i = 0; i < 16; ++i) {
             Sprite* sprite = addSprite(scene, i < 8 ? "white.png" : "rimmed.png", 80.0f + 12 * i, 200.0f + 17 * i);
             sprite->setColor(tints[i % 4]);
             sprite->setOpacity(i % 3 ? 1.0f : 0.55f);
             sprite->setRotation(7.0f * i);
         }
     }},
    {"shapes between sprites and labels, one past the window's edge",
     [](Scene* scene) {
         addSprite(scene, "white.png", 150, 300)->setColor(Color3B(90, 90, 90));
         addShapes(scene, 160, 310);
         DrawNode* turned = addShapes(scene, 175, 330);
         turned->setRotation(30);
         turned->setScale(1.5f, 0.8f);
         turned->setOpacity(0.6f);
         addShapes(scene, 10, 340); // reaches past the left edge
         addShapes(scene, 190, 350);
         addSprite(turned, "rimmed.png", 20, 0);
         addLabel(scene, "shapes", 180, 335);
         addShapes(scene, 200, 320)->setOpacity(0.3f);
         addSprite(scene, "quadrants.png", 185, 345);
     }},
    {"a game's node leaving GL state otherwise between sprites, labels and shapes",
     [](Scene* scene) {
         addSprite(scene, "quadrants.png", 150, 300)->setOpacity(0.8f);
         addSprite(scene, "quadrants.png", 160, 305)->setOpacity(0.4f);
         scene->addChild(CarelessNode::create());
         addSprite(scene, "rimmed.png", 170, 310);
         scene->addChild(CarelessNode::create());
         addShapes(scene, 180, 320);
         scene->addChild(CarelessNode::create());
         addLabel(scene, "careless", 180, 300);
         CarelessNode* parent = CarelessNode::create();
         scene->addChild(parent);
         addSprite(parent, "white.png", 200, 280)->setOpacity(0.5f);
     }},
    {"a game's action changing GL state between sprites",
     [](Scene* scene) {
         for (int i = 0; i < 12; ++i) {
             Sprite* sprite = addSprite(scene, i % 2 ? "rimmed.png" : "quadrants.png", 120.0f + 9 * i, 300.0f + 4 * i);
             sprite->setOpacity(i % 3 ? 0.6f : 1.0f);
             if (i == 5) {
                 runOnce(sprite, [] {
                     glBlendFunc(GL_ONE, GL_ONE);
                     glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
                     glBindTexture(GL_TEXTURE_2D, 0);
                     glLoadIdentity();
                     glTranslatef(0.1f, 0.1f, 0.0f);
                     glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
                 });
             }
         }
     }},
    {"a label recoloured between its two places in the tree",
     [](Scene* scene) {
         addSprite(scene, "quadrants.png", 170, 290);
         Text* label = addLabel(scene, "twice", 180, 300);
         Node* recolour = Node::create();
         scene->addChild(recolour);
         runOnce(recolour, [label] { label->setColor(Color3B(0, 128, 255)); });
         scene->addChild(label); // the same label again, in its new colour
     }},
    {"pictures deleted while a quad waits on one",
     [](Scene* scene) {
         addSprite(scene, "quadrants.png", 150, 300);
         Node* holder = Node::create();
         scene->addChild(holder);
         // Each of the two holds the only reference to its own texture.
         addSprite(holder, "only.png", 170, 310);
         TextureCache::getInstance()->removeTexture2DByName("only.png");
         addSprite(holder, "only.png", 175, 320)->setOpacity(0.5f);
         TextureCache::getInstance()->removeTexture2DByName("only.png");
         Node* remover = Node::create();
         scene->addChild(remover);
         runOnce(remover, [holder, remover] {
             // The sprites hold the last references: their textures go with them.
             holder->removeAllChildren(true);
             addSprite(remover, "rimmed.png", 185, 330)->setRotation(45);
         });
         addSprite(scene, "white.png", 200, 300)->setOpacity(0.4f);
     }},
    {"regions, sheet frames and BMP pictures, at sub-pixel places, turned, mirrored and tinted",
     [](Scene* scene) {
         // 37 x 23 as BMP: stored bottom row first and rescaled to 64 x 32.
         const char* pictures[] = {"gradient.png", "gradient.bmp", "quadrants.png", "rimmed.png"};
         for (int i = 0; i < 12; ++i) {
             Sprite* sprite = addSprite(scene, pictures[i % 4], 40.37f + 27.3f * i, 80.81f + 43.7f * i);
             sprite->setRotation(i % 3 ? 13.0f * i : 0.0f);
             sprite->setScale(i % 2 ? 1.5f : 0.8f, i % 5 ? 1.5f : 2.2f);
             sprite->setFlipX(i % 4 == 1);
             sprite->setFlipY(i % 3 == 2);
             if (i % 4 == 3)
                 sprite->setColor(Color3B(200, 90, 255));
             sprite->setOpacity(i % 5 == 4 ? 0.6f : 1.0f);
         }
         const Rect regions[] = {Rect(0, 0, 37, 23), Rect(3, 2, 20, 15), Rect(17, 9, 1, 1), Rect(30, 0, 7, 23)};
         for (int i = 0; i < 8; ++i) {
             Sprite* sprite = Sprite::create(i % 2 ? "gradient.bmp" : "gradient.png", regions[i % 4]);
             sprite->setPosition(60.5f + 33.25f * i, 560.3f - 21.9f * i);
             sprite->setScale(i % 4 == 2 ? 9.0f : 1.0f + 0.45f * i);
             sprite->setRotation(i % 3 ? -21.0f * i : 0.0f);
             sprite->setFlipX(i % 3 == 1);
             scene->addChild(sprite);
         }
         SpriteSheet* sheet = SpriteSheet::create("sheet.json");
         for (int i = 0; i < 6; ++i) {
             Sprite* sprite = Sprite::createFromSheet(sheet, i % 2 ? "trimmed" : "turned");
             sprite->setPosition(250.6f + 7.1f * i, 150.2f + 29.4f * i);
             sprite->setScale(1.0f + 0.7f * i);
             sprite->setRotation(i % 2 ? 0.0f : 31.0f * i);
             sprite->setFlipY(i % 3 == 1);
             scene->addChild(sprite);
         }
         Sprite* drawnAlone = addSprite(scene, "gradient.bmp", 300.5f, 600.25f);
         drawnAlone->setScale(1.25f);
     }},
    {"sprites, labels and shapes under a game's own node classes, turned and scaled, several levels down",
     [](Scene* scene) {
         Node* outer = autoreleased(new QuietNode);
         outer->setPosition(170.5f, 310.25f);
         outer->setRotation(17.0f);
         outer->setScale(1.3f, 0.9f);
         scene->addChild(outer);
         Node* parent = outer;
         for (int i = 0; i < 5; ++i) {
             Node* holder = autoreleased(new QuietNode);
             holder->setPosition(-40.0f + 19.5f * i, -90.0f + 41.0f * i);
             holder->setRotation(-11.0f * i);
             holder->setScale(i % 2 ? 1.1f : 0.95f);
             parent->addChild(holder);
             addSprite(holder, i % 2 ? "quadrants.png" : "opaque.png", 5.0f, 3.0f)->setFlipX(i % 3 == 1);
             addLabel(holder, "ab", 0.0f, 20.0f);
             addShapes(holder, 30.0f, -10.0f)->setOpacity(0.7f);
             parent = holder;
         }
         Node* label = quietText();
         label->setPosition(120.0f, 560.0f);
         label->setRotation(8.0f);
         addSprite(label, "gradient.png", 10.0f, -15.0f);
         scene->addChild(label);
         Node* button = quietButton();
         button->setPosition(260.0f, 90.0f);
         button->setScale(1.7f);
         scene->addChild(button);
     }},
    {"opaque pictures one texel per pixel on whole pixels, among the same off them, scaled, turned and faded",
     opaqueScene},
    {"pictures with transparent margins one texel per pixel on whole pixels, among the same off them", marginScene},
    {"large opaque pictures magnified, over the window and past it, among pictures of every kind", largeOpaqueScene,
     // Quads that reach past the edge of a small window are no longer
     // clipped by the renderer's draw module (it clipped them while the
     // window had a depth buffer), which rounds their rims apart.
     "quads crossing the window's edge"},
};

class QuadBatchTest : public testsupport::EngineTest, public ::testing::WithParamInterface<SceneCase> {
protected:
    void SetUp() override
    {
        std::string font = testsupport::readFile(testsupport::env("PLENKO_FONT_FILE", kSystemFont));
        if (font.empty())
            font = testsupport::readFile(kSystemFont);
        ASSERT_TRUE(testsupport::writeFile(dir.file("3.ttf"), font));
        ASSERT_TRUE(
            testsupport::writePng("quadrants.png", testsupport::quadrantPicture(37, 23, kRed, kGreen, kBlue, kWhite)));
        ASSERT_TRUE(testsupport::writePng("rimmed.png", rimmedPicture(41, 29)));
        ASSERT_TRUE(testsupport::writePng("white.png", testsupport::solidPicture(64, 64, kWhite)));
        ASSERT_TRUE(testsupport::writePng("only.png", testsupport::solidPicture(30, 30, kGreen)));
        ASSERT_TRUE(testsupport::writeFile("notapicture.png", "not a picture"));
        ASSERT_TRUE(testsupport::writePng("gradient.png", gradientPicture(37, 23)));
        ASSERT_TRUE(testsupport::writeBmp("gradient.bmp", gradientPicture(37, 23)));
        ASSERT_TRUE(testsupport::writeBmp("pow2.bmp", gradientPicture(32, 16)));
        ASSERT_TRUE(testsupport::writePng("opaque.png", gradientPicture(40, 30)));
        ASSERT_TRUE(testsupport::writePng("margins.png", marginPicture(48, 40, 5, 9, 3, 12)));
        ASSERT_TRUE(testsupport::writePng("tall.png", marginPicture(20, 300, 0, 0, 90, 70)));
        ASSERT_TRUE(testsupport::writePng("clear.png", testsupport::solidPicture(20, 10, Rgba{255, 255, 255, 0})));
        ASSERT_TRUE(testsupport::writePng("marginsheet.png", marginPicture(48, 40, 5, 9, 3, 12)));
        ASSERT_TRUE(testsupport::writeFile("marginsheet.json", kMarginSheetJson));
        ASSERT_TRUE(testsupport::writePng("sheet.png", gradientPicture(31, 20)));
        ASSERT_TRUE(testsupport::writeFile("sheet.json", kSheetJson));
        EngineTest::SetUp();
        Director::getInstance()->setShowDisplayStatus(false);
    }

    void TearDown() override
    {
        setBatching(true);
        setFillSaving(true);
        EngineTest::TearDown();
    }

    // Builds the scene afresh and returns its first frame, drawn the given
    // way, its pictures loaded into atlas pages or not, with fill saving or
    // not (it only acts on batches).
    Frame drawScene(const SceneCase& c, bool batching, bool atlas = true, bool fillSaving = true)
    {
        setBatching(batching);
        setAtlas(atlas);
        setFillSaving(fillSaving);
        Scene* fresh = new Scene;
        Director::getInstance()->runWithScene(fresh);
        c.build(fresh);
        // Whatever the scene does not hold goes now, not after the frame.
        testsupport::drainPool();
        Frame frame = drawFrame();
        lastCounters = Director::getInstance()->getFrameCounters();
        // Cached textures keep their names between the two builds.
        TextureCache::getInstance()->removeAllTextures();
        Director::getInstance()->runWithScene(new Scene);
        testsupport::drainPool();
        return frame;
    }

    testsupport::TempDir dir;
    // What drawScene's frame counted.
    FrameCounters lastCounters;
};

// Where two frames differ: how many pixels, by how much at most, and the
// first few places.
std::string differences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width)
{
    std::ostringstream out;
    int pixels = 0;
    int largest = 0;
    int byOne = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(a[i + c] - b[i + c]));
        if (worst == 0)
            continue;
        byOne += worst == 1 ? 1 : 0;
        largest = std::max(largest, worst);
        if (++pixels <= 5 || (worst == largest && worst > 1 && pixels <= 50)) {
            const int p = static_cast<int>(i / 4);
            out << " (" << p % width << ", " << p / width << "): " << int(a[i]) << "," << int(a[i + 1]) << ","
                << int(a[i + 2]) << " vs " << int(b[i]) << "," << int(b[i + 1]) << "," << int(b[i + 2]) << ";";
        }
    }
    return std::to_string(pixels) + " pixels differ (" + std::to_string(byOne) + " by one level), by up to " +
           std::to_string(largest) + ":" + out.str();
}

int largestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (i % 4 != 3)
            largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

int litPixels(const std::vector<unsigned char>& pixels)
{
    int lit = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
    return lit;
}

// Byte for byte, or within one level where the scene says why.
void expectSameFrames(const Frame& drawn, const Frame& reference, const SceneCase& scene)
{
    ASSERT_EQ(drawn.pixels.size(), reference.pixels.size());
    if (!scene.withinOneLevel) {
        EXPECT_TRUE(drawn.pixels == reference.pixels) << differences(drawn.pixels, reference.pixels, reference.width);
        return;
    }
    EXPECT_LE(largestDifference(drawn.pixels, reference.pixels), 1)
        << scene.withinOneLevel << ": " << differences(drawn.pixels, reference.pixels, reference.width);
}

} // namespace

// Batches are drawn with fill saving, as games draw them, and once more
// without it: all three frames are the same, with the pictures in atlas
// pages and in textures of their own.
TEST_P(QuadBatchTest, BatchesLeaveThePixelsOfQuadsDrawnOneByOne)
{
    for (const bool atlas : {true, false}) {
        SCOPED_TRACE(atlas ? "atlas pages" : "textures of their own");
        const Frame batched = drawScene(GetParam(), true, atlas);
        const Frame wholeAndBlended = drawScene(GetParam(), true, atlas, false);
        EXPECT_EQ(lastCounters.unblendedQuads, 0);
        const Frame single = drawScene(GetParam(), false, atlas);
        EXPECT_EQ(lastCounters.unblendedQuads, 0);
        ASSERT_EQ(batched.pixels.size(), single.pixels.size());
        EXPECT_GT(litPixels(single.pixels), 1000) << "the scene drew next to nothing";
        expectSameFrames(batched, single, GetParam());
        expectSameFrames(wholeAndBlended, single, GetParam());
    }
}

// Packed and batched, every picture draws the pixels it draws from a texture
// of its own, one quad at a time, up to rounding: where a pixel samples
// exactly halfway between two texels (a quad's edge on a pixel centre, 3x
// magnified), the page's coordinates round that half the other way, one level
// per axis, and blending can add one more. A picture sampled from the wrong
// place, or without its transparent gutter, differs by far more.
TEST_P(QuadBatchTest, AtlasPagesLeaveThePixelsOfTexturesOfTheirOwn)
{
    const Frame packed = drawScene(GetParam(), true, true);
    const Frame alone = drawScene(GetParam(), false, false);
    ASSERT_EQ(packed.pixels.size(), alone.pixels.size());
    EXPECT_GT(litPixels(alone.pixels), 1000) << "the scene drew next to nothing";
    const int largest = largestDifference(packed.pixels, alone.pixels);
    RecordProperty("largest_difference", largest);
    std::printf("largest difference: %d\n", largest);
    EXPECT_LE(largest, 2) << differences(packed.pixels, alone.pixels, alone.width);
}

// The table again in engines started after one of another size ended: each
// engine's renderer is its own, so the frames are the first engine's byte
// for byte, and in the smaller window batches still leave the one-at-a-time
// pixels.
TEST_P(QuadBatchTest, EnginesStartedAfterOneOfAnotherSizeDrawTheSameFrames)
{
    const auto restart = [](int width, int height) {
        testsupport::endEngine();
        testsupport::startEngine(width, height);
        Director::getInstance()->setShowDisplayStatus(false);
    };
    const Frame first = drawScene(GetParam(), true);
    restart(200, 200);
    const Frame small = drawScene(GetParam(), true);
    const Frame smallAlone = drawScene(GetParam(), false);
    ASSERT_EQ(small.width, 200);
    expectSameFrames(small, smallAlone, GetParam());
    restart(360, 640);
    const Frame again = drawScene(GetParam(), true);
    const Frame alone = drawScene(GetParam(), false);
    ASSERT_EQ(again.pixels.size(), first.pixels.size());
    EXPECT_TRUE(again.pixels == first.pixels) << differences(again.pixels, first.pixels, first.width);
    expectSameFrames(alone, first, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, QuadBatchTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c && name.size() < 60; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

class QuadBatchCallsTest : public QuadBatchTest {
protected:
    // Draw calls of one frame of the scene (status text off).
    void countFrame(const std::function<void(Scene*)>& build, bool batching)
    {
        setBatching(batching);
        Scene* scene = new Scene;
        Director::getInstance()->runWithScene(scene);
        build(scene);
        g_arrayDraws = 0;
        g_begins = 0;
        testsupport::runFrame();
        Director::getInstance()->runWithScene(new Scene);
        testsupport::drainPool();
    }
};

TEST_F(QuadBatchCallsTest, QuadsOnOneTextureTakeOneCallAndEachChangeOfTextureOneMore)
{
    // Every picture a GL texture of its own: the rule counted here is the
    // batcher's, per GL texture. Opaque pictures on whole pixels would make
    // batches of their own (counted below).
    setAtlas(false);
    setFillSaving(false);
    // Inside the window, over each other.
    const auto at = [](int i) { return Vec2(40.0f + i, 40.0f + 1.8f * i); };
    const auto oneTexture = [at](Scene* scene) {
        for (int i = 0; i < 300; ++i) {
            Sprite* sprite = addSprite(scene, "quadrants.png", at(i).x, at(i).y);
            sprite->setOpacity(i % 2 ? 1.0f : 0.5f);
            sprite->setRotation(static_cast<float>(i));
        }
    };
    const auto twoTextures = [at](Scene* scene) {
        for (int i = 0; i < 300; ++i)
            addSprite(scene, i % 2 ? "quadrants.png" : "white.png", at(i).x, at(i).y);
    };
    const auto runs = [at](Scene* scene) {
        for (int i = 0; i < 300; ++i)
            addSprite(scene, i < 100 || i >= 200 ? "quadrants.png" : "white.png", at(i).x, at(i).y);
    };
    const auto pastTheEdge = [at](Scene* scene) {
        for (int i = 0; i < 300; ++i) {
            // The middle hundred straddle the left edge.
            const float x = i < 100 || i >= 200 ? at(i).x : 5.0f;
            addSprite(scene, "quadrants.png", x, at(i).y);
        }
    };
    const struct {
        const char* what;
        std::function<void(Scene*)> build;
        int batchedDraws;
    } cases[] = {
        {"one texture", oneTexture, 1},
        {"two textures in turn", twoTextures, 300},
        {"three runs", runs, 3},
        {"a run past the window's edge between two inside it", pastTheEdge, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        countFrame(c.build, true);
        EXPECT_EQ(g_arrayDraws, c.batchedDraws);
        EXPECT_EQ(g_begins, 0);
        countFrame(c.build, false);
        EXPECT_EQ(g_arrayDraws, 0);
        EXPECT_EQ(g_begins, 300);
    }
}

TEST_F(QuadBatchCallsTest, NeighbouringShapeNodesShareACallUnlessOneReachesPastTheWindow)
{
    const auto shapes = [](bool oneOutside) {
        return [oneOutside](Scene* scene) {
            for (int i = 0; i < 5; ++i)
                addShapes(scene, i == 2 && oneOutside ? 5.0f : 100.0f + 10 * i, 300.0f);
        };
    };
    countFrame(shapes(false), true);
    EXPECT_EQ(g_arrayDraws, 1);
    EXPECT_EQ(g_begins, 0);
    countFrame(shapes(true), true);
    EXPECT_EQ(g_arrayDraws, 3);
    countFrame(shapes(false), false);
    EXPECT_EQ(g_arrayDraws, 0);
    EXPECT_EQ(g_begins, 5);
}

// Sprites on one texture around the node made: only a node drawing with GL
// of its own ends the batch, whatever the classes of the others.
TEST_F(QuadBatchCallsTest, OnlyNodesThatOverrideDrawEndTheBatch)
{
    const auto engineLabel = [] { return static_cast<Node*>(Text::create("o")); };
    const struct {
        const char* what;
        std::function<Node*()> make;
        int draws;
        int begins;
    } cases[] = {
        {"engine nodes", [] { return Node::create(); }, 1, 0},
        {"a game's nodes drawing with GL", [] { return LeftColourNode::create(); }, 2, 2},
        {"a game's subclass of Node", [] { return autoreleased(new QuietNode); }, 1, 0},
        {"a game's subclass of Button", quietButton, 1, 0},
        // Both labels show the one glyph texture: one call for the two, for
        // the engine's class and the game's alike.
        {"engine labels", engineLabel, 3, 0},
        {"a game's subclass of Text", quietText, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        countFrame(
            [&c](Scene* scene) {
                for (int i = 0; i < 10; ++i)
                    addSprite(scene, "quadrants.png", 100, 100);
                for (int i = 0; i < 2; ++i) {
                    Node* made = c.make();
                    made->setPosition(150.0f + 20 * i, 300.0f);
                    scene->addChild(made);
                }
                for (int i = 0; i < 10; ++i)
                    addSprite(scene, "quadrants.png", 100, 100);
            },
            true);
        EXPECT_EQ(g_arrayDraws, c.draws);
        EXPECT_EQ(g_begins, c.begins);
    }
}

TEST_F(QuadBatchCallsTest, PicturesSharingAnAtlasPageTakeOneCallAndALargePictureItsOwn)
{
    ASSERT_TRUE(testsupport::writePng("large.png", testsupport::solidPicture(600, 500, kBlue)));
    setFillSaving(false);
    const char* const four[] = {"quadrants.png", "rimmed.png", "white.png", "only.png"};
    const auto inTurn = [&four](int count, const char* between) {
        return [&four, count, between](Scene* scene) {
            for (int i = 0; i < count; ++i) {
                addSprite(scene, four[i % 4], 40.0f + (i * 7) % 280, 40.0f + (i * 11) % 560);
                if (between && i % 4 == 3)
                    addSprite(scene, between, 180, 320)->setScale(0.1f);
            }
        };
    };
    const struct {
        const char* what;
        std::function<void(Scene*)> build;
        int atlasDraws;
        int ownDraws;
    } cases[] = {
        {"four pictures in turn, 400 sprites", inTurn(400, nullptr), 1, 400},
        // 600 x 500 covers more than a quarter of a page.
        {"a large picture after every fourth", inTurn(40, "large.png"), 20, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setAtlas(true);
        countFrame(c.build, true);
        EXPECT_EQ(g_arrayDraws, c.atlasDraws);
        EXPECT_TRUE(TextureCache::getInstance()->addFile("quadrants.png")->isInAtlas());
        EXPECT_FALSE(TextureCache::getInstance()->addFile("large.png")->isInAtlas());
        EXPECT_EQ(TextureCache::getInstance()->getAtlasPageCount(), 1);
        TextureCache::getInstance()->removeAllTextures();

        setAtlas(false);
        countFrame(c.build, true);
        EXPECT_EQ(g_arrayDraws, c.ownDraws);
        EXPECT_EQ(TextureCache::getInstance()->getAtlasPageCount(), 0);
        TextureCache::getInstance()->removeAllTextures();
    }
}

TEST_F(QuadBatchCallsTest, OnlyOpaquePicturesOneTexelPerPixelOnWholePixelsAreDrawnWithoutBlending)
{
    const auto one = [](const char* picture, float x, float y, const std::function<void(Sprite*)>& set) {
        return [=](Scene* scene) {
            Sprite* sprite = addSprite(scene, picture, x, y);
            if (set)
                set(sprite);
        };
    };
    const auto frame = [](const char* name, float x, float y) {
        return [=](Scene* scene) {
            Sprite* sprite = Sprite::createFromSheet(SpriteSheet::create("sheet.json"), name);
            sprite->setPosition(x, y);
            scene->addChild(sprite);
        };
    };
    const auto region = [](const Rect& r, float x, float y) {
        return [=](Scene* scene) {
            Sprite* sprite = Sprite::create("rimmed.png", r);
            sprite->setPosition(x, y);
            scene->addChild(sprite);
        };
    };
    const std::function<void(Sprite*)> none;
    const struct {
        const char* what;
        std::function<void(Scene*)> build;
        int unblended;
    } cases[] = {
        {"even sides at a whole place", one("opaque.png", 100, 100, none), 1},
        {"odd sides at a half place", one("gradient.png", 100.5f, 100.5f, none), 1},
        {"odd sides at a whole place", one("gradient.png", 100, 100, none), 0},
        {"mirrored both ways", one("opaque.png", 100, 100, [](Sprite* s) { s->setFlipX(true), s->setFlipY(true); }), 1},
        {"tinted", one("opaque.png", 100, 100, [](Sprite* s) { s->setColor(Color3B(10, 20, 30)); }), 1},
        {"reaching past the window's edge", one("opaque.png", 0, 100, none), 1},
        {"a BMP of power-of-two sides", one("pow2.bmp", 100, 100, none), 1},
        {"a sheet frame stored turned", frame("turned", 100.5f, 100.5f), 1},
        {"a sheet frame trimmed", frame("trimmed", 100.5f, 100.5f), 1},
        {"an opaque region of a rimmed picture", region(Rect(6, 6, 29, 17), 100.5f, 100.5f), 1},
        {"a region reaching the rim", region(Rect(5, 6, 30, 17), 100, 100.5f), 0},
        {"magnified", one("opaque.png", 100, 100, [](Sprite* s) { s->setScale(2.0f); }), 0},
        {"faded", one("opaque.png", 100, 100, [](Sprite* s) { s->setOpacity(0.99f); }), 0},
        {"turned part way", one("opaque.png", 100, 100, [](Sprite* s) { s->setRotation(30.0f); }), 0},
        {"a rescaled BMP at a half place", one("gradient.bmp", 100.5f, 100.5f, none), 0},
        {"a picture with transparent texels", one("rimmed.png", 100.5f, 100.5f, none), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        countFrame(c.build, true);
        EXPECT_EQ(Director::getInstance()->getFrameCounters().quads, 1);
        EXPECT_EQ(Director::getInstance()->getFrameCounters().unblendedQuads, c.unblended);
        setFillSaving(false);
        countFrame(c.build, true);
        EXPECT_EQ(Director::getInstance()->getFrameCounters().unblendedQuads, 0);
        setFillSaving(true);
        countFrame(c.build, false);
        EXPECT_EQ(Director::getInstance()->getFrameCounters().unblendedQuads, 0);
        TextureCache::getInstance()->removeAllTextures();
    }
}

// The scenes of opaque pictures in the table above do draw some without
// blending, and some not: their pixel comparisons cover both.
TEST_F(QuadBatchCallsTest, TheOpaqueScenesDrawSomeQuadsWithoutBlending)
{
    const struct {
        const char* what;
        std::function<void(Scene*)> build;
        int unblended;
    } cases[] = {
        {"one texel per pixel", opaqueScene, 20},
        {"magnified", largeOpaqueScene, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        countFrame(c.build, true);
        const FrameCounters counts = Director::getInstance()->getFrameCounters();
        EXPECT_GE(counts.unblendedQuads, c.unblended);
        EXPECT_LT(counts.unblendedQuads, counts.quads - 5);
    }
}

TEST_F(QuadBatchCallsTest, PicturesOneTexelPerPixelAreFilledOnlyWhereTheyAreNotFullyTransparent)
{
    const auto one = [](const char* picture, float x, float y, float scale, bool flip) {
        return [=](Scene* scene) {
            Sprite* sprite = addSprite(scene, picture, x, y);
            sprite->setScale(scale);
            sprite->setFlipX(flip);
            sprite->setFlipY(flip);
        };
    };
    const auto region = [](const Rect& r, float x, float y) {
        return [=](Scene* scene) {
            Sprite* sprite = Sprite::create("margins.png", r);
            sprite->setPosition(x, y);
            scene->addChild(sprite);
        };
    };
    const struct {
        const char* what;
        std::function<void(Scene*)> build;
        int quads;
        double pixels;
        double wholePixels;
    } cases[] = {
        // 48 x 40 with margins 5, 9, 3 and 12: 34 x 25 visible.
        {"margins on every side", one("margins.png", 100, 100, 1, false), 1, 34 * 25, 48 * 40},
        {"mirrored both ways", one("margins.png", 100, 100, 1, true), 1, 34 * 25, 48 * 40},
        {"a region", region(Rect(2, 1, 30, 20), 100, 100), 1, 27 * 18, 30 * 20},
        {"no margins in the region", region(Rect(10, 8, 20, 15), 100, 100.5f), 1, 20 * 15, 20 * 15},
        {"nothing visible: a quad of no area", one("clear.png", 100, 100, 1, false), 1, 0, 20 * 10},
        {"magnified", one("margins.png", 100, 100, 2, false), 1, 4 * 48 * 40, 4 * 48 * 40},
        {"at a half place", one("margins.png", 100.5f, 100, 1, false), 1, 48 * 40, 48 * 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_quadPixels = 0.0;
        countFrame(c.build, true);
        EXPECT_EQ(Director::getInstance()->getFrameCounters().quads, c.quads);
        EXPECT_NEAR(g_quadPixels, c.pixels, 0.01);
        setFillSaving(false);
        g_quadPixels = 0.0;
        countFrame(c.build, true);
        EXPECT_NEAR(g_quadPixels, c.wholePixels, 0.01);
        setFillSaving(true);
        TextureCache::getInstance()->removeAllTextures();
    }
}

// Magnified opaque pictures with a large inside are drawn in parts: the
// inside without blending, the rim blended (the table above compares their
// pixels). Small, faded or turned ones are drawn whole.
TEST_F(QuadBatchCallsTest, LargeMagnifiedOpaquePicturesDrawTheirInsideWithoutBlending)
{
    const auto one = [](float scale, float rotation, float opacity) {
        return [=](Scene* scene) {
            Sprite* sprite = addSprite(scene, "opaque.png", 180.3f, 320.6f);
            sprite->setScale(scale);
            sprite->setRotation(rotation);
            sprite->setOpacity(opacity);
        };
    };
    const struct {
        const char* what;
        std::function<void(Scene*)> build;
        int draws;
        int unblended;
    } cases[] = {
        {"magnified six times: inside and four strips", one(6.0f, 0, 1), 5, 1},
        {"turned a quarter", one(6.0f, 90, 1), 5, 1},
        {"magnified three times: too small to split", one(3.0f, 0, 1), 1, 0},
        {"faded", one(6.0f, 0, 0.9f), 1, 0},
        {"turned part way", one(6.0f, 20, 1), 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        countFrame(c.build, true);
        EXPECT_EQ(g_arrayDraws, c.draws);
        EXPECT_EQ(Director::getInstance()->getFrameCounters().unblendedQuads, c.unblended);
        setFillSaving(false);
        countFrame(c.build, true);
        EXPECT_EQ(g_arrayDraws, 1);
        setFillSaving(true);
    }
}
