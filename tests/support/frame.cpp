/*
 * Copies the rendered picture out of OpenGL into a Frame and compares pixels for the tests.
 * readBackBuffer and readFramebuffer differ only in where the size comes from; both go through
 * readBack, which needs a current context and has to run before the buffers are swapped.
 */
#include "frame.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace testsupport {

unsigned char Frame::channel(int x, int y, int c) const
{
    // Four bytes per pixel, rows from the bottom up as glReadPixels delivers them: in a 10-wide
    // frame, channel 2 of (3, 1) is byte 54.
    return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + c];
}

unsigned int Frame::rgbaAt(int x, int y) const
{
    return (unsigned(channel(x, y, 0)) << 24) | (unsigned(channel(x, y, 1)) << 16) | (unsigned(channel(x, y, 2)) << 8) |
           unsigned(channel(x, y, 3));
}

::testing::AssertionResult colourNear(const Frame& frame, int x, int y, int r, int g, int b, int tolerance)
{
    const int got[3] = {frame.channel(x, y, 0), frame.channel(x, y, 1), frame.channel(x, y, 2)};
    const int expected[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) {
        if (std::abs(got[c] - expected[c]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is (" << got[0] << ", " << got[1] << ", " << got[2]
                   << "), expected (" << r << ", " << g << ", " << b << ")";
    }
    return ::testing::AssertionSuccess();
}

namespace {

Frame readBack(int width, int height)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    return frame;
}

} // namespace

Frame readBackBuffer()
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Elements 2 and 3 are the width and height; the viewport's origin is not used.
    return readBack(viewport[2], viewport[3]);
}

Frame readFramebuffer()
{
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(glfwGetCurrentContext(), &width, &height);
    return readBack(width, height);
}

int largestColourDifference(const Frame& a, const Frame& b)
{
    // Two bytes differ by at most 255, so 256 marks unequal sizes apart from any real difference.
    if (a.pixels.size() != b.pixels.size())
        return 256;
    int largest = 0;
    // Every fourth byte is alpha and is left out.
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (i % 4 != 3)
            largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return largest;
}

} // namespace testsupport
