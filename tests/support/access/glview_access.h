#pragma once

#include <string>

#include "plenko/base/glview.h"
#include "plenko/base/internal/statustext.h"

namespace plenko {

// Test-only access to the view's status lines.
template <>
struct PlenkoTestAccess<plenko::GLView> {
    // How many times the status lines were laid out; 0 before their first draw.
    static std::string formatStatusLine(int line, float fps, float renderTime, int objectCount)
    {
        return plenko::GLView::formatStatusLine(line, fps, renderTime, objectCount);
    }
    static int statusLayouts(const plenko::GLView* view) { return view->status ? view->status->layouts() : 0; }
};

} // namespace plenko
