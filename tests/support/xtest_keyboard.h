#pragma once

#include <string>
#include <vector>

namespace testsupport {

/// The X keyboard driven through XTest, by X key names ("space", "Return",
/// "Escape", "Left", "a", "0", ...). Every change is flushed to the server
/// before the call returns; the window sees it at its next event pump.
/// Without a window manager keys go to the window under the pointer: move
/// the pointer into the window first. Needs the engine's window (GLFW's X
/// connection); use a display of the test's own (usePrivateDisplay).
class XTestKeyboard {
public:
    XTestKeyboard() = default;
    /// Lets go of every key still held.
    ~XTestKeyboard();
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    void press(const std::string& name);
    void release(const std::string& name);

private:
    std::vector<std::string> _held;
};

} // namespace testsupport
