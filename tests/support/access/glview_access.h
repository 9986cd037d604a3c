#pragma once

#include <string>

#include "plenko/base/glview.h"
#include "plenko/base/internal/bitmaptextsink.h"

namespace plenko {

// Test-only access to the view's status lines and where they are written.
template <>
struct PlenkoTestAccess<plenko::GLView> {
    static std::string formatStatusLine(int line, float fps, float renderTime, int objectCount)
    {
        return plenko::GLView::formatStatusLine(line, fps, renderTime, objectCount);
    }
    // The running engine's renderer as the view's overlays see it; null when
    // no engine runs.
    static plenko::BitmapTextSink* bitmapTextSink() { return plenko::GLView::bitmapTextSink(); }
    // How many lines of the bitmap font were laid out; 0 while no engine runs.
    static int statusLayouts()
    {
        plenko::BitmapTextSink* sink = bitmapTextSink();
        return sink ? sink->bitmapTextLayouts() : 0;
    }
};

} // namespace plenko
