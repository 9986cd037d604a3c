#pragma once

struct GLFWwindow;

namespace testsupport {

/// The X pointer driven through XTest, in the engine's node coordinates of
/// one window (origin bottom-left, y up, pixels). Every move and button
/// change is flushed to the server before the call returns; the window sees
/// it at its next event pump. Use it on a display of the test's own
/// (usePrivateDisplay) so tests running in parallel cannot interfere.
class XTestPointer {
public:
    explicit XTestPointer(GLFWwindow* window);
    /// Lets go of the button if it is still held.
    ~XTestPointer();
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    void moveTo(int x, int y);
    void press();
    void release();
    bool held() const { return _held; }

private:
    GLFWwindow* _window;
    bool _held = false;
};

} // namespace testsupport
