/*
 * Runs one round from its first frame to the game-over layer. init builds the children, hides the
 * layer and starts the frame updates; from then on an update sinks the bird, moves both pairs and
 * then tests them for a hit. Mouse and keys meet in flap, which moves only the bird, so a hit it
 * causes is found by the next update. A hit stops the updates, and another round means a whole new
 * scene.
 */
#include "gamescene.h"

#include <cmath>
#include <cstdio>

#include "debugkeys.h"
#include "gameconstants.h"

using namespace plenko;
using namespace skimmo;

namespace {

// Nothing is reset for another round: the new scene brings score 0 and its own pipes. The calling
// scene may be gone when this returns.
void startNewRound(Node*)
{
    Director::getInstance()->runWithScene(new GameScene());
}

void exitGame(Node*)
{
    Director::getInstance()->end();
}

} // namespace

// The children are made in init, so the pointers stay null until it has run; update, flap and
// keyPressed use them unchecked.
GameScene::GameScene()
    : pipeUp1(nullptr), pipeDown1(nullptr), pipeUp2(nullptr), pipeDown2(nullptr), bird(nullptr), scoreText(nullptr),
      score(0), textBuffer(), gameOver(false), winSize(), bestText(nullptr), overSprite(nullptr), boardSprite(nullptr),
      exitButton(nullptr), newButton(nullptr), overLayer(nullptr)
{
}

bool GameScene::init()
{
    winSize = Director::getInstance()->getWindowSize();
    // The builders place things from winSize, so it is set first. setGameOver below touches the
    // layer and buttons they make, so it must follow them.
    buildPlayfield();
    buildOverLayer();
    buildScoreLabel();
    listenToKeys();
    setGameOver(false);
    addScheduleUpdate();
    return true;
}

void GameScene::buildPlayfield()
{
    const float w = winSize.x;
    const float h = winSize.y;

    Button* background = Button::create("res/bg_day.png", "res/bg_day.png", [this](Node*) { flap(); });
    addChild(background);
    background->setPosition(winSize / 2.0f);
    background->setScale(kBackgroundScale);

    SpriteSheet* sheet = SpriteSheet::create(kSheetFile);
    bird = Sprite::createFromSheet(sheet, "b3.png");
    addChild(bird);
    // MainScene registers "fly", so the title scene must have been built before this one.
    bird->runAction(AnimationCache::getInstance()->getAnimation("fly"));
    bird->setPosition(w / 2 - 100, h / 2 + 100);

    pipeDown1 = Sprite::createFromSheet(sheet, "pipe_down.png");
    addChild(pipeDown1);
    // The pairs start 250 apart. Recycling from -22 or -23 to exactly 500 then keeps them 249 or
    // 273 apart, so the two are never level with the bird at once.
    pipeDown1->setPosition(400, kPairGap);
    pipeUp1 = Sprite::createFromSheet(sheet, "pipe_up.png");
    addChild(pipeUp1);
    pipeUp1->setPosition(400, 0);
    pipeDown2 = Sprite::createFromSheet(sheet, "pipe_down.png");
    addChild(pipeDown2);
    pipeDown2->setPosition(650, kPairGap);
    pipeUp2 = Sprite::createFromSheet(sheet, "pipe_up.png");
    addChild(pipeUp2);
    pipeUp2->setPosition(650, 0);
}

void GameScene::buildOverLayer()
{
    const float w = winSize.x;
    const float h = winSize.y;

    overLayer = Node::create();
    addChild(overLayer);

    overSprite = Sprite::create("res/over.png");
    overLayer->addChild(overSprite);
    overSprite->setPosition(w / 2, h - 100);

    boardSprite = Sprite::create("res/broad.png");
    overLayer->addChild(boardSprite);
    boardSprite->setPosition(w / 2, h / 2 + kBoardAboveCentre);

    bestText = Text::create("0");
    bestText->setFontSize(kLabelFontSize);
    overLayer->addChild(bestText);
    bestText->setPosition(w / 2, h / 2 + kBestLabelAboveCentre);

    newButton = Button::create("res/new.png", "res/new.png", startNewRound);
    overLayer->addChild(newButton);
    newButton->setPosition(w / 2, h / 2 - 50);

    exitButton = Button::create("res/exit.png", "res/exit.png", exitGame);
    overLayer->addChild(exitButton);
    exitButton->setPosition(w / 2, h / 2 - 150);
}

void GameScene::buildScoreLabel()
{
    scoreText = Text::create("0");
    scoreText->setFontSize(kLabelFontSize);
    addChild(scoreText);
    // The left edge stays where the one-digit label's is, centred on kScoreX:
    // more digits grow rightward instead of running off the left edge.
    const float firstHalfWidth = scoreText->getContentSize().x / 2;
    scoreText->setAnchorPoint(Vec2(0.0f, 0.5f));
    scoreText->setPosition(kScoreX - firstHalfWidth, winSize.y - kScoreBelowTop);
}

void GameScene::listenToKeys()
{
    // The listener goes with this scene: destroying the scene takes it off.
    EventKeyBord* keys = EventKeyBord::create(this);
    keys->onKeyPressed = [this](Node*, KeyCode key) { keyPressed(key); };
    eventDispatcher->addEventListener(KEYBOARD, keys);
}

void GameScene::keyPressed(KeyCode key)
{
    switch (key) {
    case KeyCode::SPACE:
    case KeyCode::UP:
        flap();
        break;
    case KeyCode::ENTER:
        // Only where the New button is shown; it may end this scene.
        if (newButton->isVisible())
            startNewRound(this);
        break;
    case KeyCode::ESCAPE:
        exitGame(this);
        break;
    default:
        handleDebugKey(key);
        break;
    }
}

void GameScene::update()
{
    // Below the bottom edge the world freezes until a flap brings the bird back.
    if (bird->getPositionY() < 0.0f)
        return;
    bird->setPositionY(bird->getPositionY() - kSinkPerFrame);
    movePair(pipeDown1, pipeUp1);
    movePair(pipeDown2, pipeUp2);
    checkCollision(pipeDown1, pipeUp1);
    checkCollision(pipeDown2, pipeUp2);
}

void GameScene::movePair(Sprite* pipeDown, Sprite* pipeUp)
{
    pipeDown->setPositionX(pipeDown->getPositionX() - kScrollPerFrame);
    pipeUp->setPositionX(pipeUp->getPositionX() - kScrollPerFrame);
    // Both halves share one x, so testing the upper is enough. The point comes with this wrap, not
    // as the bird gets past: the first pair, starting at 400, scores on update 141, at -23.
    if (pipeDown->getPositionX() < kLeftScreenX) {
        pipeDown->setPositionX(kRecycleX);
        pipeUp->setPositionX(kRecycleX);
        // The engine's numbers: a recorded round replays with the same gaps.
        pipeUp->setPositionY(static_cast<float>(randomInt(0, kGapRange - 1)));
        // The upper pipe follows the lower one: a draw of 120 puts it at 620 and lets the bird
        // through from 290 to 470.
        pipeDown->setPositionY(pipeUp->getPositionY() + kPairGap);
        addScore();
    }
}

void GameScene::checkCollision(Sprite* pipeDown, Sprite* pipeUp)
{
    // A bird that never flaps shows the test at work: after 94 updates it has sunk from 420 to 138
    // and the first pair has come from 400 to 118, 38 from the bird's x of 80. The lower pipe is
    // at 0 and 138 is less than 170, so the round ends.
    if (std::fabs(pipeDown->getPositionX() - bird->getPositionX()) >= kLevelBand)
        return;
    if (bird->getPositionY() - pipeUp->getPositionY() < kLowestClearance) {
        // setGameOver does not stop the frame updates itself; without this the pipes would scroll
        // on behind the layer.
        removeScheduleUpdate();
        setGameOver(true);
        return;
    }
    // Negative while the bird is above the lower pipe's centre: pipe 100 and bird 460 give -360,
    // which ends the round, while bird 450 gives -350 and passes.
    const float aboveLimit = pipeUp->getPositionY() - bird->getPositionY();
    if (aboveLimit < -kHighestClearance) {
        std::printf("%f\n", aboveLimit);
        std::fflush(stdout);
        removeScheduleUpdate();
        setGameOver(true);
    }
}

void GameScene::flap()
{
    // The background stays clickable after a hit, so the bird is held still here.
    if (gameOver)
        return;
    // One lift makes up for nearly 17 frames of sinking. It also restarts a frozen world: from -3
    // the bird rises to 47.
    bird->setPositionY(bird->getPositionY() + kFlapLift);
    AudioEngine::getInstance()->playEffect("res/Wing.wav");
}

void GameScene::addScore()
{
    score += 1;
    std::snprintf(textBuffer, sizeof textBuffer, "%d", score);
    scoreText->setString(textBuffer);
}

void GameScene::setGameOver(bool over)
{
    gameOver = over;
    // The buttons get their own flag besides the layer's, because keyPressed asks newButton
    // whether Enter may start a round.
    exitButton->setVisible(over);
    newButton->setVisible(over);
    if (!over) {
        overLayer->setVisible(false);
        return;
    }
    overLayer->setVisible(true);
    PlayerSave* save = PlayerSave::getInstance();
    int best = save->getInt(kBestKey);
    if (score >= best) {
        best = score;
        save->setInt(kBestKey, best);
    }
    std::snprintf(textBuffer, sizeof textBuffer, "%d", best);
    bestText->setString(textBuffer);
}
