/*
 * Gathers one frame's input from the view: the cursor position is read, the pointer and key queues
 * are taken.
 */
#include "plenko/base/internal/frameinput.h"

#include "plenko/base/glview.h"

namespace plenko {

FrameInput FrameInput::takeFrom(GLView& view)
{
    FrameInput input;
    const Vec2 cursor = view.getCursorPosition();
    input.cursorX = cursor.x;
    input.cursorY = cursor.y;
    input.pointers = view.takePointerEvents();
    input.keys = view.takeKeyEvents();
    return input;
}

} // namespace plenko
