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
    /// Lets go of every button still held.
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
    /// The left button down, or up.
    void press() { press(1); }
    void release() { release(1); }
    /// X button number: 1 left, 2 middle, 3 right; 4 and 5 turn the wheel
    /// up and down, 6 and 7 left and right (press and release both, for a
    /// wheel "button").
    void press(unsigned button);
    void release(unsigned button);
    /// One notch of the wheel: X button 4 to 7 pressed and released.
    void turnWheel(unsigned button);
    /// Lets go of every button still held.
    void releaseAll();
    /// True while the left button is held.
    bool held() const { return (_held & 2u) != 0; }
    /// True while any button is held.
    bool anyHeld() const { return _held != 0; }

private:
    GLFWwindow* _window = nullptr;
    unsigned _held = 0; // bit n: X button n
};

} // namespace testsupport
