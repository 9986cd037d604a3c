/*
 * Builds the title screen and leads from it into play or out of the program. The buttons and the
 * keyboard end in the same two functions, startPlay and exitGame, so both ways behave alike. While
 * it is being built, init also puts the flying animation into the shared cache, where GameScene
 * later looks it up by name.
 */
#include "mainscene.h"

#include "debugkeys.h"
#include "gameconstants.h"
#include "gamescene.h"

using namespace plenko;
using namespace skimmo;

namespace {

void startPlay(Node*)
{
    Director::getInstance()->runWithScene(new GameScene());
}

void exitGame(Node*)
{
    Director::getInstance()->end();
}

// At 0.1 s a frame, a step takes 6 updates. Animation waits one extra delay before it starts over,
// so a pass lasts 24 updates and b3.png stays twice as long as the others.
void registerFlyAnimation(SpriteSheet* sheet)
{
    Animation* animation = Animation::create();
    animation->addFramesFromSheet(sheet, {"b1.png", "b2.png", "b3.png"});
    animation->setPerFrameDelay(0.1f);
    // A negative count means the animation goes on for ever in practice.
    animation->setLoops(-1);
    animation->setOriginTexture(true);
    AnimationCache::getInstance()->addAnimation("fly", animation);
}

} // namespace

bool MainScene::init()
{
    AudioEngine::getInstance()->playEffect("res/logo.mp3");
    Vec2 size = Director::getInstance()->getWindowSize();
    const float w = size.x;
    const float h = size.y;

    Sprite* background = Sprite::create("res/bg_day.png");
    addChild(background);
    background->setPosition(size / 2.0f);
    background->setScale(kBackgroundScale);

    Sprite* title = Sprite::create("res/title.png");
    addChild(title);
    title->setPosition(w / 2, h / 2 + 200);

    SpriteSheet* sheet = SpriteSheet::create(kSheetFile);
    Sprite* bird = Sprite::createFromSheet(sheet, "b3.png");
    addChild(bird);
    // Must come before the lookup below, which finds "fly" only once it is registered.
    registerFlyAnimation(sheet);
    bird->runAction(AnimationCache::getInstance()->getAnimation("fly"));
    bird->setPosition(w / 2, h / 2 + 100);

    Button* newButton = Button::create("res/new.png", "res/new.png", startPlay);
    addChild(newButton);
    newButton->setPosition(w / 2, h / 2 - 50);

    Button* exitButton = Button::create("res/exit.png", "res/exit.png", exitGame);
    addChild(exitButton);
    exitButton->setPosition(w / 2, h / 2 - 150);

    listenToKeys();
    return true;
}

void MainScene::listenToKeys()
{
    // The listener goes with this scene: destroying the scene takes it off.
    EventKeyBord* keys = EventKeyBord::create(this);
    keys->onKeyPressed = [this](Node*, KeyCode key) { keyPressed(key); };
    eventDispatcher->addEventListener(KEYBOARD, keys);
}

void MainScene::keyPressed(KeyCode key)
{
    // Either one may end this scene: nothing of it is touched afterwards.
    if (key == KeyCode::ENTER)
        startPlay(this);
    else if (key == KeyCode::ESCAPE)
        exitGame(this);
    else
        handleDebugKey(key);
}
