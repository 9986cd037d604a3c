/*
 * Sends pointer motion and button events through XTest and tracks held buttons in a bit mask.
 * Moves turn window coordinates into screen coordinates, so they follow the window's current
 * position.
 */
#include "xtest_pointer.h"

// X11 last: its macros (None, True, Status...) clash with C++ names.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

XTestPointer::~XTestPointer()
{
    releaseAll();
}

void XTestPointer::releaseAll()
{
    // X buttons count from 1, and the mask has 32 bits; the loop stops early once release has
    // cleared the last one.
    for (unsigned button = 1; _held != 0 && button < 32; ++button)
        if (_held & (1u << button))
            release(button);
}

void XTestPointer::moveTo(int x, int y)
{
    int width = 0;
    int height = 0;
    glfwGetWindowSize(_window, &width, &height);
    // Flips y: in a window 600 high, y 100 from the bottom becomes 500 from the top.
    moveToWindow(x, height - y);
}

void XTestPointer::moveToWindow(int x, int y)
{
    int originX = 0;
    int originY = 0;
    glfwGetWindowPos(_window, &originX, &originY);
    Display* display = glfwGetX11Display();
    XTestFakeMotionEvent(display, -1, originX + x, originY + y, CurrentTime);
    XSync(display, False);
}

void XTestPointer::press(unsigned button)
{
    Display* display = glfwGetX11Display();
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
    _held |= 1u << button;
}

void XTestPointer::release(unsigned button)
{
    Display* display = glfwGetX11Display();
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    _held &= ~(1u << button);
}

void XTestPointer::turnWheel(unsigned button)
{
    press(button);
    release(button);
}

} // namespace testsupport
