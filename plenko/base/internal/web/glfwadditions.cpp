/*
 * Attribute changes are ignored, and both scale queries end in one function that writes 1 through
 * each non-null pointer.
 */
#include "plenko/base/internal/web/glfwadditions.h"

extern "C" {

void glfwSetWindowAttrib(GLFWwindow*, int, int)
{
}

void glfwGetMonitorContentScale(GLFWmonitor*, float* x, float* y)
{
    if (x)
        *x = 1.0f;
    if (y)
        *y = 1.0f;
}

void glfwGetWindowContentScale(GLFWwindow*, float* x, float* y)
{
    glfwGetMonitorContentScale(nullptr, x, y);
}
}
