/*
 * Presses and releases keys by sending XTest events over GLFW's X connection, and remembers the
 * names of pressed keys so that the destructor can let them go.
 */
#include "xtest_keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>

// X11 last: its macros (None, True, Status...) clash with C++ names.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

namespace {

void sendKey(const std::string& name, bool down)
{
    Display* display = glfwGetX11Display();
    const KeySym symbol = XStringToKeysym(name.c_str());
    // An unknown name and a symbol missing from the keyboard layout both give 0, which is no valid
    // keycode, so one check covers both.
    const unsigned int code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    ASSERT_NE(code, 0u) << "no key for the X name " << name;
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XSync(display, False);
}

} // namespace

XTestKeyboard::~XTestKeyboard()
{
    while (!_held.empty())
        release(_held.back());
}

void XTestKeyboard::press(const std::string& name)
{
    sendKey(name, true);
    _held.push_back(name);
}

void XTestKeyboard::release(const std::string& name)
{
    sendKey(name, false);
    _held.erase(std::remove(_held.begin(), _held.end(), name), _held.end());
}

} // namespace testsupport
