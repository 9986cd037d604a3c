#pragma once

/// The rules and the script of the catch game, shared by both programs so
/// that they draw the same frames: twelve fruits fall at their own speeds,
/// turning; a basket slides left and right on a fixed script near the
/// bottom; a fruit that lands in the basket scores and starts a flash, one
/// that falls past costs a life (three, given back when all are gone); each
/// fruit comes back above the top at a place and speed drawn from a seeded
/// generator. Window pixels, y up; every motion is whole pixels and degrees.
class CatchPlay {
public:
    static constexpr int kFruits = 12;
    static constexpr int kLives = 3;
    /// Frames a flash lasts after a catch.
    static constexpr int kFlashFrames = 10;
    /// The basket's centre height.
    static constexpr float kBasketY = 40.0f;

    struct Fruit {
        float x;
        float y;
        float speed;
        float rotation;
        float spin;
    };

    CatchPlay();

    /// One frame: the basket moves, the fruits fall, catches and misses are
    /// counted.
    void step();

    const Fruit& fruit(int index) const { return _fruits[index]; }
    float basketX() const { return _basketX; }
    int score() const { return _score; }
    int lives() const { return _lives; }
    /// Frames left of the current flash (0: none).
    int flash() const { return _flash; }

private:
    void respawn(Fruit& fruit, float above);
    int draw(int range);

    Fruit _fruits[kFruits];
    float _basketX = 180.0f;
    float _basketStep = 4.0f;
    int _score = 0;
    int _lives = kLives;
    int _flash = 0;
    unsigned _seed = 20240611u;
};
