#pragma once

#include <string>

namespace plenko {

/// One monitor as the window system reports it (GLView::getMonitors).
struct MonitorInfo {
    /// The monitor's name as the system gives it.
    std::string name;
    /// Its top-left corner on the virtual desktop, in screen coordinates.
    int x = 0;
    /// See x.
    int y = 0;
    /// Its current video mode's size in pixels.
    int width = 0;
    /// See width.
    int height = 0;
    /// How much larger than usual the system draws on it (1 is 96 dots per
    /// inch; 2 on a display set up for twice that), per axis.
    float contentScaleX = 1.0f;
    /// See contentScaleX.
    float contentScaleY = 1.0f;
    /// True for the system's primary monitor.
    bool primary = false;
};

} // namespace plenko
