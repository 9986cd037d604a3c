#pragma once

struct GLFWwindow;

namespace testsupport {

/// The X pointer driven through XTest over one window. Every move and
/// button change is flushed to the server before the call returns; the
/// window sees it at its next event pump. Use it on a display of the test's
/// own (usePrivateDisplay) so tests running in parallel cannot interfere.
class XTestPointer {
public:
    XTestPointer() = default;
    /// Lets go of the button if it is still held.
    ~XTestPointer();
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    /// The window the coordinates are counted in; needed before any move.
    void attach(GLFWwindow* window) { _window = window; }
    /// Moves to (x, y) in the engine's node coordinates (origin bottom-left,
    /// y up, pixels).
    void moveTo(int x, int y);
    /// Moves to (x, y) as the window system counts (origin top-left, y down),
    /// for tests of the engine's own conversion.
    void moveToWindow(int x, int y);
    void press();
    void release();
    bool held() const { return _held; }

private:
    GLFWwindow* _window = nullptr;
    bool _held = false;
};

} // namespace testsupport
