/*
 * Replaces glfwSwapBuffers to copy the framebuffer into one shared Frame before each real swap.
 */
#include "swappedframe.h"

#include <GLFW/glfw3.h>
#include <dlfcn.h>

namespace testsupport {

Frame& lastSwappedFrame()
{
    static Frame frame;
    return frame;
}

} // namespace testsupport

extern "C" void glfwSwapBuffers(GLFWwindow* window)
{
    using Swap = void (*)(GLFWwindow*);
    // RTLD_NEXT skips this definition; a plain call would recurse.
    static const Swap librarySwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    testsupport::lastSwappedFrame() = testsupport::readFramebuffer();
    librarySwap(window);
}
