/*
 * Turns shape requests and raw pixels into GLFW cursors and owns the handles until the destructor.
 * Standard shapes are created on first use and cached by enum value, while a new custom picture
 * replaces the one before it. Both paths return false before touching the window when no cursor
 * can be had.
 */
#include "plenko/base/internal/window/cursors.h"

#include <GLFW/glfw3.h>

namespace plenko {

namespace {

int glfwShapeOf(CursorShape shape)
{
    switch (shape) {
    case CursorShape::Arrow:
        return GLFW_ARROW_CURSOR;
    case CursorShape::Hand:
        return GLFW_HAND_CURSOR;
    case CursorShape::IBeam:
        return GLFW_IBEAM_CURSOR;
    case CursorShape::Crosshair:
        return GLFW_CROSSHAIR_CURSOR;
    case CursorShape::ResizeHorizontal:
        return GLFW_HRESIZE_CURSOR;
    case CursorShape::ResizeVertical:
        return GLFW_VRESIZE_CURSOR;
    }
    return GLFW_ARROW_CURSOR;
}

} // namespace

Cursors::~Cursors()
{
    for (GLFWcursor* cursor : standard) {
        if (cursor)
            glfwDestroyCursor(cursor);
    }
    if (custom)
        glfwDestroyCursor(custom);
}

bool Cursors::show(GLFWwindow* window, CursorShape shape)
{
    const auto index = static_cast<std::size_t>(shape);
    // The enum value is the slot, so a shape beyond the array's six is refused until the array and
    // glfwShapeOf both know it.
    if (index >= standard.size() || !window)
        return false;
    if (!standard[index])
        standard[index] = glfwCreateStandardCursor(glfwShapeOf(shape));
    // A failed creation leaves the slot null, so the next request for this shape tries again.
    if (!standard[index])
        return false;
    glfwSetCursor(window, standard[index]);
    return true;
}

bool Cursors::showCustom(GLFWwindow* window, const std::vector<unsigned char>& rgba, int width, int height, int hotX,
                         int hotY)
{
    // A 16 x 16 picture must hold exactly 1024 bytes; casting width first keeps the product out of
    // int arithmetic.
    if (!window || width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4 ||
        hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
        return false;
    GLFWimage image{width, height, const_cast<unsigned char*>(rgba.data())};
    GLFWcursor* made = glfwCreateCursor(&image, hotX, hotY);
    if (!made)
        return false;
    glfwSetCursor(window, made);
    // The old one goes once the window no longer shows it.
    if (custom)
        glfwDestroyCursor(custom);
    custom = made;
    return true;
}

void Cursors::setVisible(GLFWwindow* window, bool visible)
{
    if (window)
        glfwSetInputMode(window, GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
}

} // namespace plenko
