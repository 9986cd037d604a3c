/*
 * Works out the factors once, on the first call, so the window size must be known by then.
 */
#include "plenko/node/internal/screentransform.h"

#include "plenko/base/director.h"

namespace plenko {

const Vec2& deviceFactors()
{
    static const Vec2 factors = [] {
        const Vec2& window = Director::getInstance()->getWindowSize();
        return Vec2(2.0f / window.x, 2.0f / window.y);
    }();
    return factors;
}

} // namespace plenko
