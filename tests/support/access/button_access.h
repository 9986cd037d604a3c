#pragma once

#include "plenko/node/button.h"
#include "plenko/node/sprite.h"

// Test-only view of which of a button's two pictures is showing.
template <>
struct PlenkoTestAccess<Button> {
    static bool showsPressed(const Button* button)
    {
        return button->pressedSprite->isVisible() && !button->normalSprite->isVisible();
    }
    static bool showsNormal(const Button* button)
    {
        return button->normalSprite->isVisible() && !button->pressedSprite->isVisible();
    }
};
