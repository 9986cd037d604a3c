#pragma once

#include <cstdint>

#include "plenko/base/director.h"

// Test-only access to the director's private frame operations.
template <>
struct PlenkoTestAccess<Director> {
    static void mainLoop(Director* director) { director->mainLoop(); }
    static void setFPS(Director* director, float fps) { director->setFPS(fps); }
    static void setRenderTime(Director* director, float seconds) { director->setRenderTime(seconds); }
};
