#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

/// The cursor the X server of DISPLAY shows now (XFixes): its name (""
/// for an unnamed picture), size, hot spot and ARGB pixels.
struct ShownCursor {
    std::string name;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> argb;
};
ShownCursor shownCursor();

/// Replaces the root window's resources (the RESOURCE_MANAGER property, as
/// a desktop's settings daemon writes it, e.g. "Xft.dpi:\t144\n") on the X
/// server of DISPLAY; false when there is no display.
bool setServerResources(const std::string& resources);

} // namespace testsupport
