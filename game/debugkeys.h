#pragma once

#include "plenko/base/keycode.h"

/// The developer's keys, the same in every scene: F1 shows or hides the
/// engine's inspector, F2 logs the scene's tree. True when key was one of
/// them.
bool handleDebugKey(plenko::KeyCode key);
