#include "frame.h"

#include <GL/gl.h>

#include <cstddef>

namespace testsupport {

unsigned char Frame::channel(int x, int y, int c) const
{
    return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + c];
}

unsigned int Frame::rgbaAt(int x, int y) const
{
    return (unsigned(channel(x, y, 0)) << 24) | (unsigned(channel(x, y, 1)) << 16) | (unsigned(channel(x, y, 2)) << 8) |
           unsigned(channel(x, y, 3));
}

Frame readBackBuffer()
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    Frame frame;
    frame.width = viewport[2];
    frame.height = viewport[3];
    frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    return frame;
}

} // namespace testsupport
