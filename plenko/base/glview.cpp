#include "plenko/base/glview.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <memory>

#include "plenko/base/director.h"
#include "plenko/base/internal/bitmaptextsink.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/internal/statuslines.h"
#include "plenko/base/internal/window/cursors.h"
#include "plenko/base/internal/window/glfwerrors.h"
#include "plenko/base/internal/window/glfwkeys.h"
#include "plenko/base/internal/window/letterbox.h"
#include "plenko/base/log.h"
#ifdef __EMSCRIPTEN__
#include "plenko/base/internal/web/glfwadditions.h"
#endif

namespace plenko {

namespace {

// The depth buffer asked for windows opened next (requestDepthBuffer).
int s_depthBits = 0;

} // namespace

GLView::GLView()
    : window(nullptr), frameWidth(0), frameHeight(0), windowUnitsWidth(0), windowUnitsHeight(0), windowedX(0),
      windowedY(0), windowedWidth(0), windowedHeight(0), cursorX(0.0), cursorY(0.0)
{
}

GLView::~GLView()
{
    // Cursors belong to the window system, which may end right after.
    cursors.reset();
    // The window goes with its view: an engine started again in the same
    // process opens a window of its own.
    if (window) {
        glfwSetWindowUserPointer(window, nullptr);
        if (glfwGetCurrentContext() == window)
            glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(window);
    }
}

GLView* GLView::create(std::string title, float width, float height)
{
    GLView* view = new GLView;
    view->setWindowSize(Vec2(width, height));
    view->setTitle(title);
    view->initWindow();
    return view;
}

void GLView::initWindow()
{
    glfwSetErrorCallback(reportGlfwError);
    // Without a window every later GL and GLFW call fails in its own way;
    // the run ends here with the reason instead.
    holdGlfwErrors();
    if (!glfwInit())
        exitWithoutWindow("cannot start the window system");
    StartupLog::mark("window-system");
    // Hints only take effect after glfwInit: given before it they are lost.
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, 5);
    glfwWindowHint(GLFW_GREEN_BITS, 6);
    glfwWindowHint(GLFW_BLUE_BITS, 5);
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, s_depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);

    int width = static_cast<int>(windowSize.x);
    int height = static_cast<int>(windowSize.y);
    window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!window)
        exitWithoutWindow("cannot open a window");
    releaseGlfwErrors();
    glfwSetWindowUserPointer(window, this);
    glfwSetKeyCallback(window, onKey);
    glfwSetCharCallback(window, onChar);
    glfwSetCursorPosCallback(window, onCursorPos);
    glfwGetCursorPos(window, &cursorX, &cursorY);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetFramebufferSizeCallback(window, onFramebufferSize);
    refitFrame();
    glfwSetScrollCallback(window, onScroll);
    glfwSetCursorEnterCallback(window, onCursorEnter);
    glfwMakeContextCurrent(window);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    StartupLog::mark("window");
}

void GLView::logGLInfo()
{
    const GLubyte* version = glGetString(GL_VERSION);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    log("[GLView]:OpenGL Version:%s", version ? reinterpret_cast<const char*>(version) : "");
    log("[GLView]:OpenGL GPU:%s\n", renderer ? reinterpret_cast<const char*>(renderer) : "");
}

void GLView::pollEvents()
{
    glfwPollEvents();
}

GLView* GLView::viewOf(GLFWwindow* window)
{
    return static_cast<GLView*>(glfwGetWindowUserPointer(window));
}

void GLView::onKey(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    GLView* view = viewOf(window);
    if (!view)
        return;
    const bool pressed = action != GLFW_RELEASE;
    // The window system takes a press stamped with the same millisecond as
    // the key's last press for a duplicate and drops it; for a key it has no
    // name for, the release still comes. A game must never hear a key go up
    // that it was not told went down: such a release brings its press.
    const bool wasHeld = view->takeHeldKey(scancode, pressed);
    if (!pressed && !wasHeld) {
        KeyEvent press{keyCodeFromGlfw(key), true};
        press.modifiers = modifiersAfterKey(mods, key, true);
        view->pendingKeys.push_back(press);
    }
    // Moves, wheel turns and typed characters come without the modifiers;
    // they carry the ones the last key or button change left.
    view->modifiers = modifiersAfterKey(mods, key, pressed);
    // A held key repeats as long as it is held; listeners hear it go down
    // once.
    if (action == GLFW_REPEAT)
        return;
    KeyEvent event{keyCodeFromGlfw(key), pressed};
    event.modifiers = view->modifiers;
    view->pendingKeys.push_back(event);
}

bool GLView::takeHeldKey(int scancode, bool pressed)
{
    const auto at = std::find(heldScancodes.begin(), heldScancodes.end(), scancode);
    const bool held = at != heldScancodes.end();
    if (pressed && !held)
        heldScancodes.push_back(scancode);
    else if (!pressed && held)
        heldScancodes.erase(at);
    return held;
}

void GLView::onChar(GLFWwindow* window, unsigned int codepoint)
{
    GLView* view = viewOf(window);
    if (!view)
        return;
    KeyEvent event{KeyCode::UNKNOWN, false};
    event.modifiers = view->modifiers;
    event.character = static_cast<char32_t>(codepoint);
    view->pendingKeys.push_back(event);
}

void GLView::queuePointer(PointerEvent event)
{
    event.modifiers = modifiers;
    toDesignPixels(event.x, event.y);
    pendingPointer.push_back(event);
}

void GLView::onCursorPos(GLFWwindow* window, double x, double y)
{
    GLView* view = viewOf(window);
    if (!view)
        return;
    view->cursorX = x;
    view->cursorY = y;
    view->queuePointer(PointerEvent{PointerEvent::Kind::Move, x, y});
}

void GLView::onMouseButton(GLFWwindow* window, int button, int action, int mods)
{
    GLView* view = viewOf(window);
    if (!view)
        return;
    PointerEvent event{action == GLFW_PRESS ? PointerEvent::Kind::Press : PointerEvent::Kind::Release, view->cursorX,
                       view->cursorY};
    switch (button) {
    case GLFW_MOUSE_BUTTON_LEFT:
        event.button = MouseButton::Left;
        break;
    case GLFW_MOUSE_BUTTON_RIGHT:
        event.button = MouseButton::Right;
        break;
    case GLFW_MOUSE_BUTTON_MIDDLE:
        event.button = MouseButton::Middle;
        break;
    default:
        return;
    }
    // The button's report carries no position. The moves before it were
    // reported first, so the last of them is where it happened (asking the
    // window system now would give where the pointer is by now).
    view->modifiers = modifiersFromGlfw(mods);
    view->queuePointer(event);
}

void GLView::onScroll(GLFWwindow* window, double dx, double dy)
{
    GLView* view = viewOf(window);
    if (!view)
        return;
    PointerEvent event{PointerEvent::Kind::Scroll, view->cursorX, view->cursorY};
    event.scrollX = dx;
    event.scrollY = dy;
    view->queuePointer(event);
}

void GLView::onCursorEnter(GLFWwindow* window, int entered)
{
    GLView* view = viewOf(window);
    if (!view)
        return;
    const PointerEvent::Kind kind = entered == GLFW_TRUE ? PointerEvent::Kind::Enter : PointerEvent::Kind::Leave;
    view->queuePointer(PointerEvent{kind, view->cursorX, view->cursorY});
}

void GLView::onFramebufferSize(GLFWwindow* window, int, int)
{
    GLView* view = viewOf(window);
    if (view)
        view->refitFrame();
}

void GLView::refitFrame()
{
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    // A minimised window has no pixels; the game keeps the fit it had, for
    // the pointer and for when the window comes back.
    if (width <= 0 || height <= 0)
        return;
    frameWidth = width;
    frameHeight = height;
    glfwGetWindowSize(window, &windowUnitsWidth, &windowUnitsHeight);
}

Letterbox GLView::fit() const
{
    // The design is the window as it was opened (its size truncated, as the
    // window was made).
    return Letterbox(static_cast<int>(windowSize.x), static_cast<int>(windowSize.y), frameWidth, frameHeight,
                     scaleMode);
}

void GLView::setScaleMode(ScaleMode mode)
{
    scaleMode = mode;
}

ScaleMode GLView::getScaleMode() const
{
    return scaleMode;
}

void GLView::setScaleFilter(ScaleFilter filter)
{
    scaleFilter = filter;
}

ScaleFilter GLView::getScaleFilter() const
{
    return scaleFilter;
}

void GLView::toDesignPixels(double& x, double& y) const
{
    if (windowUnitsWidth <= 0 || windowUnitsHeight <= 0)
        return;
    const Letterbox box = fit();
    // Window units to framebuffer pixels first (a ratio of exactly 1 unless
    // the desktop is scaled).
    x = box.designX(x * (static_cast<double>(frameWidth) / windowUnitsWidth));
    y = box.designY(y * (static_cast<double>(frameHeight) / windowUnitsHeight));
}

std::vector<PointerEvent> GLView::takePointerEvents()
{
    std::vector<PointerEvent> taken;
    taken.swap(pendingPointer);
    return taken;
}

Vec2 GLView::getCursorPosition() const
{
    double x = cursorX;
    double y = cursorY;
    toDesignPixels(x, y);
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

std::vector<KeyEvent> GLView::takeKeyEvents()
{
    std::vector<KeyEvent> taken;
    taken.swap(pendingKeys);
    return taken;
}

void GLView::clear()
{
    const Letterbox box = fit();
    // Set every frame: the viewport is context state anyone may change, and
    // the scene's device coordinates must span exactly the game's part.
    glViewport(box.viewportX(), box.viewportY(), box.viewportWidth(), box.viewportHeight());
    if (box.fillsFrame()) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // A clear ignores the viewport: the whole frame goes black for the bars,
    // then the game's part gets the game's colour.
    GLfloat colour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.viewportX(), box.viewportY(), box.viewportWidth(), box.viewportHeight());
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

std::string GLView::formatStatusLine(int line, float fps, float renderTime, int objectCount)
{
    char buffer[100];
    plenko::formatStatusLine(line, fps, renderTime, objectCount, buffer, sizeof buffer);
    return buffer;
}

BitmapTextSink* GLView::bitmapTextSink()
{
    return BitmapTextSink::current();
}

void GLView::requestDepthBuffer(int bits)
{
    s_depthBits = bits < 0 ? 0 : bits;
}

void GLView::prepareStatus()
{
    if (BitmapTextSink* sink = BitmapTextSink::current())
        sink->prepareBitmapText();
}

void GLView::drawStatus()
{
    BitmapTextSink* sink = BitmapTextSink::current();
    if (!sink)
        return;
    const Director* director = Director::getInstance();
    for (int line = 0; line < kStatusLines; ++line)
        sink->drawBitmapText(formatStatusLine(line, director->getFPS(), director->getRenderTime(), Ref::s_objectcount),
                             Vec2(-1.0f, kStatusLineHeights[line]));
}

void GLView::swapBuffers()
{
    if (window)
        glfwSwapBuffers(window);
}

bool GLView::isCloseRequested() const
{
    return window && glfwWindowShouldClose(window);
}

const Vec2& GLView::getWindowSize() const
{
    return windowSize;
}

void GLView::setWindowSize(const Vec2& size)
{
    windowSize = size;
}

void GLView::setTitle(std::string newTitle)
{
    title = newTitle;
}

GLFWwindow* GLView::getWindow() const
{
    return window;
}

bool GLView::setFullscreen(bool fullscreen)
{
    if (!window) {
        logAt(LogLevel::Warning, "Full screen not changed: there is no window");
        return false;
    }
    if (fullscreen == isFullscreen())
        return true;
    if (!fullscreen) {
        glfwSetWindowMonitor(window, nullptr, windowedX, windowedY, windowedWidth, windowedHeight, GLFW_DONT_CARE);
        refitFrame();
        return !isFullscreen();
    }
    const int on = getWindowMonitor();
    return fillMonitor(on >= 0 ? on : 0);
}

bool GLView::setFullscreenOn(int index)
{
    if (!window) {
        logAt(LogLevel::Warning, "Full screen not changed: there is no window");
        return false;
    }
    int count = 0;
    glfwGetMonitors(&count);
    if (index < 0 || index >= count) {
        logAt(LogLevel::Warning, "Full screen not set: there is no monitor %d (the window system reports %d)", index,
              count);
        return false;
    }
    return fillMonitor(index);
}

bool GLView::fillMonitor(int index)
{
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* monitor = index >= 0 && index < count ? monitors[index] : nullptr;
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
        logAt(LogLevel::Warning, "Full screen not set: the window system reports no monitor");
        return false;
    }
    // Full screen already (on another monitor): the windowed place stays
    // the one it had before the first.
    if (!isFullscreen()) {
        glfwGetWindowPos(window, &windowedX, &windowedY);
        glfwGetWindowSize(window, &windowedWidth, &windowedHeight);
    }
    // The monitor's current mode: no mode switch, so leaving is instant and
    // the desktop is left as it was.
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    refitFrame();
    return isFullscreen();
}

bool GLView::isFullscreen() const
{
    return window && glfwGetWindowMonitor(window);
}

void GLView::setResizable(bool resizable)
{
    if (window)
        glfwSetWindowAttrib(window, GLFW_RESIZABLE, resizable ? GLFW_TRUE : GLFW_FALSE);
}

bool GLView::isResizable() const
{
    return window && glfwGetWindowAttrib(window, GLFW_RESIZABLE) == GLFW_TRUE;
}

Vec2 GLView::getFrameSize() const
{
    return Vec2(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
}

std::vector<MonitorInfo> GLView::getMonitors() const
{
    std::vector<MonitorInfo> found;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    for (int i = 0; i < count; ++i) {
        MonitorInfo info;
        const char* name = glfwGetMonitorName(monitors[i]);
        info.name = name ? name : "";
        glfwGetMonitorPos(monitors[i], &info.x, &info.y);
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitors[i])) {
            info.width = mode->width;
            info.height = mode->height;
        }
        glfwGetMonitorContentScale(monitors[i], &info.contentScaleX, &info.contentScaleY);
        info.primary = monitors[i] == primary;
        found.push_back(info);
    }
    return found;
}

int GLView::getWindowMonitor() const
{
    if (!window)
        return -1;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    if (GLFWmonitor* filled = glfwGetWindowMonitor(window)) {
        for (int i = 0; i < count; ++i)
            if (monitors[i] == filled)
                return i;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &width, &height);
    const int centreX = x + width / 2;
    const int centreY = y + height / 2;
    for (int i = 0; i < count; ++i) {
        int left = 0;
        int top = 0;
        glfwGetMonitorPos(monitors[i], &left, &top);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (mode && centreX >= left && centreX < left + mode->width && centreY >= top && centreY < top + mode->height)
            return i;
    }
    return -1;
}

Vec2 GLView::getContentScale() const
{
    float x = 1.0f;
    float y = 1.0f;
    if (window)
        glfwGetWindowContentScale(window, &x, &y);
    return Vec2(x, y);
}

void GLView::setClipboardText(const std::string& text)
{
    if (window)
        glfwSetClipboardString(window, text.c_str());
}

std::string GLView::getClipboardText() const
{
    if (!window)
        return "";
    const char* text = glfwGetClipboardString(window);
    return text ? text : "";
}

bool GLView::setCursorShape(CursorShape shape)
{
    if (!window)
        return false;
    if (!cursors)
        cursors = std::make_unique<Cursors>();
    return cursors->show(window, shape);
}

bool GLView::setCustomCursor(const std::vector<unsigned char>& rgba, int width, int height, int hotX, int hotY)
{
    if (!window)
        return false;
    if (!cursors)
        cursors = std::make_unique<Cursors>();
    return cursors->showCustom(window, rgba, width, height, hotX, hotY);
}

void GLView::setCursorVisible(bool visible)
{
    if (!cursors)
        cursors = std::make_unique<Cursors>();
    cursors->setVisible(window, visible);
}

} // namespace plenko
