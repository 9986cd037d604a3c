#pragma once

#include "frame.h"

namespace testsupport {

/// The frame the engine last handed to the window library to show: the
/// whole framebuffer, read just before the swap (empty until a swap, and
/// after the test clears it). What a back buffer holds after a swap is the
/// driver's choice (kept, the frame before, or nothing), so tests that
/// judge a frame as it was shown read it here.
///
/// A test program that calls this links swappedframe.cpp, whose own
/// glfwSwapBuffers comes first in symbol lookup: it reads the frame, then
/// hands over to the library's.
Frame& lastSwappedFrame();

} // namespace testsupport
