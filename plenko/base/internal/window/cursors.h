#pragma once

#include <array>
#include <vector>

#include "plenko/base/cursorshape.h"

struct GLFWcursor;
struct GLFWwindow;

namespace plenko {

/// The pointer's look over one window: the system's shapes, made when first
/// shown and kept, a custom one from pixels, or none. Destroyed with the
/// window's view, before the window system ends. Internal. Main thread.
class Cursors {
public:
    Cursors() = default;
    ~Cursors();
    Cursors(const Cursors&) = delete;
    Cursors& operator=(const Cursors&) = delete;

    /// Shows shape over window; false when the system has no such shape.
    bool show(GLFWwindow* window, CursorShape shape);
    /// Shows a picture of width x height RGBA pixels (rows from the top),
    /// with its hot spot at (hotX, hotY) from its top-left corner; false when
    /// the pixels do not make a cursor (sizes, hot spot outside).
    bool showCustom(GLFWwindow* window, const std::vector<unsigned char>& rgba, int width, int height, int hotX,
                    int hotY);
    /// Hides the pointer over window (false) or shows it again (true).
    void setVisible(GLFWwindow* window, bool visible);

private:
    std::array<GLFWcursor*, 6> standard{};
    GLFWcursor* custom = nullptr;
};

} // namespace plenko
