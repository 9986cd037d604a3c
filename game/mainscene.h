#pragma once

#include "plenko/Plenko.h"

/// The title screen: logo sound, background, title, a flapping bird, and the
/// New and Exit buttons. Registers the bird's "fly" animation, which the play
/// scene takes from the animation cache. On the keyboard, Enter does what
/// New does and Escape what Exit does.
class MainScene : public plenko::Scene {
public:
    bool init() override;

private:
    void listenToKeys();
    void keyPressed(plenko::KeyCode key);
};
