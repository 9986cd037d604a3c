#pragma once

#include "plenko/Plenko.h"

/// One round of play: the bird sinks 3 pixels a frame, a click on the
/// background lifts it by 50, two pairs of pipes scroll left 3 pixels a
/// frame, a pair that leaves the screen comes back on the right with a new
/// gap and scores a point, and touching a pipe ends the round with the
/// game-over layer and the best score. Always made with new GameScene().
class GameScene : public Scene {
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
    /// Moves one pair left and recycles it once it has left the screen.
    void movePair(Sprite* pipeDown, Sprite* pipeUp);
    /// Ends the round when the bird is level with the pair and outside its gap.
    void checkCollision(Sprite* pipeDown, Sprite* pipeUp);

    Sprite* pipeUp1;
    Sprite* pipeDown1;
    Sprite* pipeUp2;
    Sprite* pipeDown2;
    Sprite* bird;
    Text* scoreText;
    int score;
    char textBuffer[100];
    bool gameOver;
    Vec2 winSize;
    Text* bestText;
    Sprite* overSprite;
    Sprite* boardSprite;
    Button* exitButton;
    Button* newButton;
    Node* overLayer;
};
