#pragma once

#include "plenko/node/button.h"
#include "plenko/node/sprite.h"

namespace plenko {

// Test-only view of which of a button's two pictures is showing.
template <>
struct PlenkoTestAccess<plenko::Button> {
    static bool showsPressed(const plenko::Button* button)
    {
        return button->pressedSprite->isVisible() && !button->normalSprite->isVisible();
    }
    static bool showsNormal(const plenko::Button* button)
    {
        return button->normalSprite->isVisible() && !button->pressedSprite->isVisible();
    }
};

} // namespace plenko
