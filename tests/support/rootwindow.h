#pragma once

#include "frame.h"

namespace testsupport {

/// What the X server shows: the root window of the display the engine's
/// window is on, read back with XGetImage (whatever windows cover it), in
/// Frame's layout (RGBA, bottom row first). An empty Frame when there is no
/// window or the read fails.
Frame readRootWindow();

} // namespace testsupport
