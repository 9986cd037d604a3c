#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plenko/base/cursorshape.h"
#include "plenko/base/export.h"
#include "plenko/base/keyevent.h"
#include "plenko/base/monitorinfo.h"
#include "plenko/base/pointerevent.h"
#include "plenko/base/ref.h"
#include "plenko/base/scalemode.h"
#include "plenko/base/vec2.h"

struct GLFWwindow;

namespace plenko {

class Letterbox;
class BitmapTextSink;
class Cursors;

/// The engine's one window and its OpenGL context (GLFW). Created by the
/// director, which owns it. Drawing uses the identity projection: device
/// coordinates from -1 to 1. Keys, typed characters and pointer changes
/// reported by the window system while events are pumped are queued here
/// until the event dispatcher takes them, so nothing that happens between
/// two frames is lost.
///
/// The game keeps its design size (the size the window was opened at,
/// getWindowSize()) whatever becomes of the window: when the framebuffer
/// has another size (a resized window, full screen) the picture is scaled
/// to fit it keeping its aspect ratio, centred, and the rest of the
/// framebuffer shows black bars. Pointer positions are given in design
/// pixels throughout; over a bar they lie outside the design area.
/// Main thread only.
class PLENKO_API GLView : public Ref {
public:
    /// Opens a window of width x height pixels (truncated to int) and makes
    /// its context current. Plain new, count 1: the caller owns it. When the
    /// window system cannot be started or the window cannot be made, writes
    /// one line on standard error (what failed, the display, GLFW's reason)
    /// and ends the process with status 1.
    static GLView* create(std::string title, float width, float height);
    /// Windows opened from now on get a depth buffer of `bits` bits (16, 24
    /// or 32), for a game whose own draw() tests depth; 0 (the default):
    /// none. The engine never clears or tests depth itself, and a window
    /// without a depth buffer fills faster on a software renderer. Call it
    /// before the application is constructed (its constructor opens the
    /// window); the game clears the buffer in its own draw(). Main thread.
    static void requestDepthBuffer(int bits);

    /// GLFW start, window hints, window and context, base GL state; ends the
    /// process (status 1) when there can be no window, as create() says.
    void initWindow();
    /// Logs the GL version and renderer.
    static void logGLInfo();
    /// Pumps the window system's events (this is when keys and pointer
    /// changes are queued).
    void pollEvents();
    /// The keys pressed and released and the characters typed since the
    /// last call, oldest first; the queue is empty afterwards.
    std::vector<KeyEvent> takeKeyEvents();
    /// The pointer's moves, the presses and releases of the left, right and
    /// middle buttons, the wheel's turns, and the pointer entering and
    /// leaving the window, since the last call, oldest first; the queue is
    /// empty afterwards. Positions are design pixels (see getCursorPosition):
    /// while a button is held they may lie outside the window.
    std::vector<PointerEvent> takePointerEvents();
    /// Where the pointer was at the last reported move (or when the window
    /// opened), in design pixels counted like the window system's (origin
    /// top-left, y down); equal to window pixels while the window has its
    /// design size. Over a bar: outside 0 .. design size (e.g. negative).
    Vec2 getCursorPosition() const;
    /// Sets the viewport to the part of the framebuffer that shows the game
    /// and clears that part to GL's current clear colour (the director sets
    /// Director::getClearColor() just before); the bars around it, if any,
    /// are cleared to opaque black.
    void clear();
    /// Draws the three-line status text at the bottom left, through the
    /// running engine's renderer (nothing while no engine runs).
    void drawStatus();
    /// Makes what drawStatus() needs (its bitmap font and the font's
    /// picture), which otherwise the first drawStatus() does; for doing it
    /// ahead, at a moment when the frame loop would only wait.
    void prepareStatus();
    /// Shows the frame just drawn (does nothing without a window).
    void swapBuffers();
    /// True once the window system has asked the window to close.
    bool isCloseRequested() const;

    /// The window's size in pixels as it was opened: the game's design size,
    /// the same whatever becomes of the window (see getFrameSize()).
    const Vec2& getWindowSize() const;
    /// Records the size in pixels; create() sets it before opening the window.
    /// The open window is not resized.
    void setWindowSize(const Vec2& size);
    /// Records the title; create() sets it before opening the window. The open
    /// window's title bar is not changed.
    void setTitle(std::string title);
    /// The GLFW window, for calls the engine does not wrap; owned by the view,
    /// null before initWindow().
    GLFWwindow* getWindow() const;

    /// Shows the window full screen on the monitor it is on (the one that
    /// holds its centre; the primary one when none does), at the monitor's
    /// current video mode (true), or puts it back where it was, at the size
    /// it had, before (false). True when the window is in the state asked
    /// for; false, with one Warning line, when there is no window or no
    /// monitor to fill. The new size takes effect as the window system
    /// reports it, by the next frame's event pump.
    bool setFullscreen(bool fullscreen);
    /// Full screen on the monitor at index of getMonitors() (moving there
    /// from full screen on another); false, with one Warning line, for an
    /// index the system does not have.
    bool setFullscreenOn(int monitor);
    /// The monitors the window system reports, the primary one first.
    std::vector<MonitorInfo> getMonitors() const;
    /// The index in getMonitors() of the monitor the window is on (full
    /// screen on, or holding the window's centre); -1 without a window or
    /// when it is on none.
    int getWindowMonitor() const;
    /// How much larger than usual the system asks the window's content to
    /// be drawn, per axis (1 at 96 dots per inch); (1, 1) without a window.
    Vec2 getContentScale() const;

    /// How the game's picture is scaled into a window of another size: by
    /// any factor that fits (ScaleMode::Fit, the default) or by whole
    /// numbers only (ScaleMode::WholeNumbers: every design pixel the same
    /// square of window pixels, bars all around), from the next frame on.
    /// Pointer positions follow the picture either way.
    void setScaleMode(ScaleMode mode);
    /// The mode set last.
    ScaleMode getScaleMode() const;
    /// How pictures are sampled where the game is scaled: blended between
    /// texels (ScaleFilter::Smooth, the default) or the nearest texel
    /// (ScaleFilter::Nearest: crisp blocks for pixel art, with
    /// ScaleMode::WholeNumbers), for every picture from the next frame on.
    void setScaleFilter(ScaleFilter filter);
    /// The filter set last.
    ScaleFilter getScaleFilter() const;

    /// Puts text (UTF-8) on the system clipboard, where other programs paste
    /// it from. Does nothing without a window.
    void setClipboardText(const std::string& text);
    /// The text on the system clipboard (UTF-8), "" when it holds none or
    /// there is no window.
    std::string getClipboardText() const;

    /// Shows one of the system's pointer shapes over the window; false when
    /// there is no window or the system has no such shape.
    bool setCursorShape(CursorShape shape);
    /// Shows a picture as the pointer over the window: width x height RGBA
    /// pixels (4 bytes each, rows from the top), the hot spot (the pixel that
    /// points) at (hotX, hotY) from its top-left corner. False, keeping the
    /// pointer as it was, when the sizes do not match the pixels or the hot
    /// spot lies outside. Director::setCustomCursor makes one from a file.
    bool setCustomCursor(const std::vector<unsigned char>& rgba, int width, int height, int hotX, int hotY);
    /// Hides the pointer while it is over the window (false), or shows it
    /// again (true, as opened). Pointer events keep coming either way.
    void setCursorVisible(bool visible);
    /// True while the window is full screen.
    bool isFullscreen() const;
    /// Lets the user resize the window (true) or not (false, as opened).
    /// Does nothing without a window.
    void setResizable(bool resizable);
    /// Whether the user may resize the window.
    bool isResizable() const;
    /// The framebuffer's size in pixels as the window system last reported
    /// it: the window's size as opened until the window is resized or goes
    /// full screen. (0, 0) without a window.
    Vec2 getFrameSize() const;

    /// Closes the window (the director's release does this when the engine
    /// ends); its GL context goes with it.
    ~GLView() override;

private:
    PLENKO_TEST_ACCESS
    // Reads how the design fits the frame (fit) when it starts a frame.
    friend class Renderer;
    GLView();
    static GLView* viewOf(GLFWwindow* window);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* window, unsigned int codepoint);
    /// Notes scancode down (pressed) or up; whether it was down before.
    bool takeHeldKey(int scancode, bool pressed);
    static void onCursorPos(GLFWwindow* window, double x, double y);
    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onFramebufferSize(GLFWwindow* window, int width, int height);
    /// Reads the framebuffer's and the window's sizes again.
    void refitFrame();
    /// Full screen on monitor index of glfwGetMonitors (which exists).
    bool fillMonitor(int index);
    /// How the design fits the framebuffer now.
    Letterbox fit() const;
    /// A position in the window system's coordinates as design pixels (y
    /// down): through the letterbox, x and y in place.
    void toDesignPixels(double& x, double& y) const;
    static void onScroll(GLFWwindow* window, double dx, double dy);
    static void onCursorEnter(GLFWwindow* window, int entered);
    /// Queues a pointer change with the modifiers held now.
    void queuePointer(PointerEvent event);

    /// The three status lines for the given figures: "%.1f/%.1f" of fps and
    /// 1/renderTime, "%d" of the object count, and "%f" of the render time
    /// cut after seven characters.
    static std::string formatStatusLine(int line, float fps, float renderTime, int objectCount);
    /// Where the status lines are written: the running engine's renderer,
    /// or null.
    static BitmapTextSink* bitmapTextSink();

    std::string title;
    GLFWwindow* window;
    Vec2 windowSize;
    // The framebuffer's size, and the window's in the window system's units
    // (pointer positions), which may differ from framebuffer pixels on a
    // scaled desktop.
    int frameWidth;
    int frameHeight;
    int windowUnitsWidth;
    int windowUnitsHeight;
    // Where the window was, and its size, before it went full screen.
    int windowedX;
    int windowedY;
    int windowedWidth;
    int windowedHeight;
    std::vector<KeyEvent> pendingKeys;
    std::vector<PointerEvent> pendingPointer;
    // Where the last reported move left the pointer (window system's
    // coordinates, mapped when handed out: the fit may change meanwhile):
    // the position of a button change.
    double cursorX;
    double cursorY;
    // The modifiers as the last key or button change left them.
    KeyModifiers modifiers;
    // The window system's codes of the keys reported down and not yet up,
    // so that a release whose press it dropped can be given its press.
    std::vector<int> heldScancodes;
    ScaleMode scaleMode = ScaleMode::Fit;
    ScaleFilter scaleFilter = ScaleFilter::Smooth;
    // The pointer shapes shown over the window, made as first asked for.
    std::unique_ptr<Cursors> cursors;
};

} // namespace plenko
