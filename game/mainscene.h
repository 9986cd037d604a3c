#pragma once

#include "plenko/Plenko.h"

/// The title screen: logo sound, background, title, a flapping bird, and the
/// New and Exit buttons. Registers the bird's "fly" animation, which the play
/// scene takes from the animation cache.
class MainScene : public plenko::Scene {
public:
    bool init() override;
};
