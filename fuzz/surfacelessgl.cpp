/*
 * Builds a GL context through EGL without a surface, one step at a time; the first step that fails
 * is reported and ends the attempt with false.
 */
#include "surfacelessgl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace plenko {

namespace {

// Call it straight after the failing step: eglGetError reports only the latest EGL call on this
// thread. It returns false so callers can return its result.
bool failed(const char* step)
{
    std::fprintf(stderr, "no surfaceless GL context: %s failed (EGL error 0x%x)\n", step, eglGetError());
    return false;
}

} // namespace

bool makeSurfacelessContextCurrent()
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return failed("eglGetPlatformDisplayEXT lookup");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return failed("eglGetPlatformDisplayEXT");
    if (!eglInitialize(display, nullptr, nullptr))
        return failed("eglInitialize");
    // Desktop GL, as the engine's window gets: GLU calls the desktop entry points.
    if (!eglBindAPI(EGL_OPENGL_API))
        return failed("eglBindAPI");
    // With no config to match, this needs a display that supports EGL_KHR_no_config_context.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT)
        return failed("eglCreateContext");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return failed("eglMakeCurrent");
    return true;
}

} // namespace plenko
