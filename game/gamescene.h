#pragma once

#include "plenko/Plenko.h"

/// One round of play: the bird sinks 3 pixels a frame, a click on the
/// background lifts it by 50, two pairs of pipes scroll left 3 pixels a
/// frame, a pair that leaves the screen comes back on the right with a new
/// gap and scores a point, and touching a pipe ends the round with the
/// game-over layer and the best score. On the keyboard, Space or Up flaps,
/// Enter does what New does while New is shown, and Escape what Exit does.
/// Always made with new GameScene().
class GameScene : public plenko::Scene {
public:
    GameScene();

    bool init() override;
    /// One frame of play.
    void update() override;
    /// The background's action: lifts the bird and plays the wing sound.
    void flap();
    void addScore();
    /// Shows (true) or hides (false) the game-over layer; showing it stores
    /// the best score.
    void setGameOver(bool over);

private:
    void buildPlayfield();
    /// The game-over caption, board, best label and buttons, hidden at first.
    void buildOverLayer();
    /// The score at the top left, drawn above everything else.
    void buildScoreLabel();
    void listenToKeys();
    void keyPressed(plenko::KeyCode key);
    /// Moves one pair left and recycles it once it has left the screen.
    void movePair(plenko::Sprite* pipeDown, plenko::Sprite* pipeUp);
    /// Ends the round when the bird is level with the pair and outside its gap.
    void checkCollision(plenko::Sprite* pipeDown, plenko::Sprite* pipeUp);

    plenko::Sprite* pipeUp1;
    plenko::Sprite* pipeDown1;
    plenko::Sprite* pipeUp2;
    plenko::Sprite* pipeDown2;
    plenko::Sprite* bird;
    plenko::Text* scoreText;
    int score;
    char textBuffer[100];
    bool gameOver;
    plenko::Vec2 winSize;
    plenko::Text* bestText;
    plenko::Sprite* overSprite;
    plenko::Sprite* boardSprite;
    plenko::Button* exitButton;
    plenko::Button* newButton;
    plenko::Node* overLayer;
};
