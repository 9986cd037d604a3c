/*
 * Ends the process through plenkoMisuse, naming the class being made, when hasWindow() is false;
 * otherwise does nothing.
 */
#include "plenko/base/internal/windowcheck.h"

#include "plenko/base/internal/check.h"

namespace plenko {

void requireWindow(const char* className)
{
    if (!hasWindow())
        plenkoMisuse("%s created before the window: construct the Application (Application_Win32) before making "
                     "textures, sprites or labels",
                     className);
}

} // namespace plenko
