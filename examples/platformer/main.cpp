// Platformer: a level made in the editor's format (art/level.tmj, written by
// make-level.py) larger than the window, a player who runs and jumps, coins
// to collect, a camera that follows with a dead zone and stops at the
// level's edges, and a score kept out of the camera.
//
//   platformer [--frames N]
//
// Left and Right (or A and D) run, Space or Up jumps; on a gamepad the left
// stick or the pad's arrows run and the bottom face button jumps. Escape
// quits. --frames N ends the program after N frames. It prints
// "platformer: coin N" as each coin is taken and, on the way out, where the
// player and the camera ended up.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plenko/Plenko.h"

using namespace plenko;

#ifndef EXAMPLE_ART_DIR
#define EXAMPLE_ART_DIR "art"
#endif

namespace {

// Pixels per fixed step of 1/60 s, and per step squared.
const float kRunSpeed = 2.5f;
const float kGravity = 0.45f;
const float kJumpSpeed = 7.5f;
const float kFallLimit = 10.0f;
// The player's box: its picture's size.
const Vec2 kHalfBox(6.0f, 8.0f);

class PlatformerScene : public Scene {
public:
    bool init() override
    {
        Director::getInstance()->setClearColor(Color4B(110, 180, 235, 255));
        Director::getInstance()->setShowDisplayStatus(false);
        map = TileMap::create(std::string(EXAMPLE_ART_DIR) + "/level.tmj");
        addChild(map);
        ground = map->findLayer("Ground");

        player = Sprite::create("player.png");
        const TileMapObject* spawn = map->findObject("spawn");
        player->setPosition(spawn ? spawn->position : Vec2(48, 340));
        for (const TileMapObject& object : map->getObjects()) {
            if (object.type != "coin")
                continue;
            Sprite* coin = Sprite::create("coin.png");
            coin->setPosition(object.position);
            addChild(coin);
            coins.push_back(coin);
        }
        addChild(player);

        // The camera keeps the player inside a box in the middle of the
        // window and never shows past the level's edges.
        Camera2D* camera = getCamera();
        camera->setLimits(Rect(Vec2(), map->getContentSize()));
        camera->setCentre(player->getPosition());
        camera->follow(player, Vec2(120, 80), 0.12f);

        // The score belongs to the screen, not to the level.
        Node* hud = Node::create();
        hud->setKeptOutOfCamera(true);
        addChild(hud, 10);
        score = Text::create("Coins 0", "DejaVuSans.ttf");
        score->setFontSize(18);
        score->setAnchorPoint(Vec2(0.0f, 0.5f));
        score->setPosition(12, 300);
        hud->addChild(score);

        EventKeyBord* keys = EventKeyBord::create(this);
        keys->onKeyPressed = [this](Node*, KeyCode key) {
            if (key == KeyCode::ESCAPE)
                Director::getInstance()->end();
            if (key == KeyCode::SPACE || key == KeyCode::UP)
                jumpAsked = true;
        };
        eventDispatcher->addEventListener(KEYBOARD, keys);
        EventGamepad* pads = EventGamepad::create(this);
        pads->onButtonPressed = [this](Node*, int, GamepadButton button) {
            if (button == GamepadButton::South)
                jumpAsked = true;
        };
        eventDispatcher->addEventListener(GAMEPAD, pads);

        addScheduleUpdate();
        return true;
    }

    void update() override
    {
        Vec2 at = player->getPosition();
        velocity.x = kRunSpeed * runDirection();
        velocity.y = std::fmax(velocity.y - kGravity, -kFallLimit);
        if (jumpAsked && onGround)
            velocity.y = kJumpSpeed;
        jumpAsked = false;
        at = moveAcross(at);
        at = moveUpOrDown(at);
        player->setPosition(at);
        takeCoins(at);
    }

    void report() const
    {
        const Vec2& centre = getCamera()->getCentre();
        std::printf("platformer: player at (%.0f, %.0f)\n", player->getPositionX(), player->getPositionY());
        std::printf("platformer: camera at (%.0f, %.0f)\n", centre.x, centre.y);
        std::printf("platformer: %d coins\n", taken);
    }

private:
    // -1, 0 or 1 from the keys and every pad's stick and arrows.
    float runDirection() const
    {
        float direction = 0.0f;
        if (eventDispatcher->isKeyDown(KeyCode::LEFT) || eventDispatcher->isKeyDown(KeyCode::A))
            direction -= 1.0f;
        if (eventDispatcher->isKeyDown(KeyCode::RIGHT) || eventDispatcher->isKeyDown(KeyCode::D))
            direction += 1.0f;
        for (int pad : eventDispatcher->getGamepadIds()) {
            const float stick = eventDispatcher->getGamepadAxis(pad, GamepadAxis::LeftX);
            if (stick < -0.3f || eventDispatcher->isGamepadButtonDown(pad, GamepadButton::DpadLeft))
                direction -= 1.0f;
            if (stick > 0.3f || eventDispatcher->isGamepadButtonDown(pad, GamepadButton::DpadRight))
                direction += 1.0f;
        }
        return direction < -1.0f ? -1.0f : (direction > 1.0f ? 1.0f : direction);
    }

    // Whether a point of the level is in a solid tile; outside the map
    // counts as solid, so nobody leaves it.
    bool solidAt(const Vec2& point) const
    {
        int column = 0, row = 0;
        if (!map->getTileCoordAt(point, column, row))
            return true;
        const TileMapTile tile = map->getTileAt(ground, column, row);
        return tile.properties && tile.properties->getBool("solid");
    }

    // Whether the player's box, centred at `at`, touches a solid tile (the
    // box is smaller than a tile, so its corners tell).
    bool boxHitsSolid(const Vec2& at) const
    {
        const float inset = 0.01f;
        const float left = at.x - kHalfBox.x + inset, right = at.x + kHalfBox.x - inset;
        const float bottom = at.y - kHalfBox.y + inset, top = at.y + kHalfBox.y - inset;
        return solidAt(Vec2(left, bottom)) || solidAt(Vec2(right, bottom)) || solidAt(Vec2(left, top)) ||
               solidAt(Vec2(right, top));
    }

    // Runs sideways; a wall stops the player flush against it.
    Vec2 moveAcross(Vec2 at)
    {
        const float tile = map->getTileSize().x;
        at.x += velocity.x;
        if (!boxHitsSolid(at))
            return at;
        if (velocity.x > 0.0f)
            at.x = std::floor((at.x + kHalfBox.x) / tile) * tile - kHalfBox.x;
        else
            at.x = (std::floor((at.x - kHalfBox.x) / tile) + 1.0f) * tile + kHalfBox.x;
        return at;
    }

    // Falls or rises; the ground stops a fall (and allows the next jump), a
    // ceiling a jump.
    Vec2 moveUpOrDown(Vec2 at)
    {
        const float tile = map->getTileSize().y;
        at.y += velocity.y;
        onGround = false;
        if (!boxHitsSolid(at))
            return at;
        if (velocity.y < 0.0f) {
            at.y = (std::floor((at.y - kHalfBox.y) / tile) + 1.0f) * tile + kHalfBox.y;
            onGround = true;
        } else {
            at.y = std::floor((at.y + kHalfBox.y) / tile) * tile - kHalfBox.y;
        }
        velocity.y = 0.0f;
        return at;
    }

    void takeCoins(const Vec2& at)
    {
        for (Sprite*& coin : coins) {
            if (!coin)
                continue;
            const Vec2 apart = coin->getPosition() - at;
            if (std::fabs(apart.x) > kHalfBox.x + 5.0f || std::fabs(apart.y) > kHalfBox.y + 5.0f)
                continue;
            coin->removeFromParent();
            coin = nullptr;
            ++taken;
            score->setString("Coins " + std::to_string(taken));
            std::printf("platformer: coin %d\n", taken);
        }
    }

    TileMap* map = nullptr;
    int ground = -1;
    Sprite* player = nullptr;
    Text* score = nullptr;
    std::vector<Sprite*> coins;
    Vec2 velocity;
    bool onGround = false;
    bool jumpAsked = false;
    int taken = 0;
};

// The number after --frames, or 0 when there is none.
int frameLimit(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0)
            return std::atoi(argv[i + 1]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = frameLimit(argc, argv);
    addResourcePath(EXAMPLE_ART_DIR);
    addResourcePath("/usr/share/fonts/truetype/dejavu");
    {
        Application_Win32 application("platformer", 480, 320);
        Director* director = Director::getInstance();
        PlatformerScene* scene = new PlatformerScene;
        director->runWithScene(scene);
        if (frames > 0)
            director->getScheduler()->addSchedule([director] { director->end(); }, frames / 60.0f);
        application.run();
        scene->report();
        director->release();
    }
    return 0;
}
