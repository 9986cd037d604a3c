/*
 * Lets tests run frames and change settings on a director by forwarding to members that
 * PlenkoTestAccess can reach. Each function takes the director explicitly and adds no check or
 * state of its own, so the pointer must not be null.
 */
#pragma once

#include <cstdint>

#include "plenko/base/director.h"
#include "plenko/devtools/internal/inspector.h"

namespace plenko {

// Test-only access to the director's private frame operations.
template <>
struct PlenkoTestAccess<plenko::Director> {
    static void mainLoop(plenko::Director* director) { director->mainLoop(); }
    static void setFPS(plenko::Director* director, float fps) { director->setFPS(fps); }
    static void setRenderTime(plenko::Director* director, float seconds) { director->setRenderTime(seconds); }
    static void setQuadBatching(plenko::Director* director, bool on) { director->setQuadBatching(on); }
    static void setFillSaving(plenko::Director* director, bool on) { director->setFillSaving(on); }
    static const plenko::Inspector* inspector(plenko::Director* director) { return director->shownInspector(); }
};

} // namespace plenko
