/*
 * Reads the shown cursor from the X server and writes its resource string. Each call opens and
 * closes a connection of its own, so neither needs the engine's window.
 */
#include "xdesktop.h"

// X11 last: its macros (None, True, Status...) clash with C++ names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace testsupport {

ShownCursor shownCursor()
{
    ShownCursor shown;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return shown;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        shown.name = image->name ? image->name : "";
        shown.width = image->width;
        shown.height = image->height;
        shown.hotX = image->xhot;
        shown.hotY = image->yhot;
        // XFixes stores each pixel in an unsigned long, 64 bits wide on 64-bit Linux; the ARGB
        // value is the low 32.
        for (int i = 0; i < image->width * image->height; ++i)
            shown.argb.push_back(static_cast<std::uint32_t>(image->pixels[i]));
        XFree(image);
    }
    XCloseDisplay(display);
    return shown;
}

bool setServerResources(const std::string& resources)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.c_str()), static_cast<int>(resources.size()));
    // Waits until the server has handled the change, so a client connecting after the return finds
    // the new resources.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace testsupport
