#include "rootwindow.h"

// X11 last: its macros (None, True, Status...) clash with C++ names.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>

namespace testsupport {

namespace {

// The share of one colour channel in an X pixel, scaled to 0..255.
unsigned char channelOf(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const unsigned long maximum = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255u / maximum);
}

} // namespace

Frame readRootWindow()
{
    Frame frame;
    Display* display = glfwGetX11Display();
    if (!display)
        return frame;
    XSync(display, False);
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // X counts rows from the top; a Frame from the bottom.
        unsigned char* row = &frame.pixels[static_cast<size_t>(height - 1 - y) * width * 4];
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            row[x * 4 + 0] = channelOf(pixel, image->red_mask);
            row[x * 4 + 1] = channelOf(pixel, image->green_mask);
            row[x * 4 + 2] = channelOf(pixel, image->blue_mask);
            row[x * 4 + 3] = 255;
        }
    }
    XDestroyImage(image);
    return frame;
}

} // namespace testsupport
