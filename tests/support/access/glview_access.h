#pragma once

#include <string>

#include "plenko/base/glview.h"

namespace plenko {

// Test-only access to the status text's formatting.
template <>
struct PlenkoTestAccess<plenko::GLView> {
    static std::string formatStatusLine(int line, float fps, float renderTime, int objectCount)
    {
        return plenko::GLView::formatStatusLine(line, fps, renderTime, objectCount);
    }
};

} // namespace plenko
