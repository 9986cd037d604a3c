#include "catchplay.h"

#include <cmath>

namespace {

constexpr float kHeight = 640.0f;
constexpr float kBasketHalfWidth = 40.0f;
constexpr float kBasketLeft = 50.0f;
constexpr float kBasketRight = 310.0f;

} // namespace

CatchPlay::CatchPlay()
{
    // The first fruits come in one after another rather than all at once.
    for (int i = 0; i < kFruits; ++i)
        respawn(_fruits[i], static_cast<float>(i) * 50.0f);
}

void CatchPlay::step()
{
    _basketX += _basketStep;
    if (_basketX <= kBasketLeft || _basketX >= kBasketRight)
        _basketStep = -_basketStep;
    if (_flash > 0)
        --_flash;
    for (Fruit& fruit : _fruits) {
        fruit.y -= fruit.speed;
        fruit.rotation = std::fmod(fruit.rotation + fruit.spin, 360.0f);
        const bool level = fruit.y <= kBasketY + 10.0f && fruit.y > kBasketY - 10.0f;
        if (level && std::fabs(fruit.x - _basketX) < kBasketHalfWidth) {
            ++_score;
            _flash = kFlashFrames;
            respawn(fruit, 0.0f);
        } else if (fruit.y < -20.0f) {
            if (--_lives == 0)
                _lives = kLives;
            respawn(fruit, 0.0f);
        }
    }
}

void CatchPlay::respawn(Fruit& fruit, float above)
{
    fruit.x = static_cast<float>(20 + draw(321));
    fruit.y = kHeight + 20.0f + above + static_cast<float>(draw(100));
    fruit.speed = static_cast<float>(2 + draw(5));
    fruit.rotation = static_cast<float>(draw(360));
    fruit.spin = static_cast<float>(draw(7) - 3);
}

int CatchPlay::draw(int range)
{
    // A plain linear congruential generator: the same numbers on every
    // machine and in both programs, whatever their C libraries do.
    _seed = _seed * 1664525u + 1013904223u;
    return static_cast<int>((_seed >> 8) % static_cast<unsigned>(range));
}
