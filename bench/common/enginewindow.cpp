/*
 * Asks GLFW for a window with fixed frame buffer hints and returns it with its OpenGL context
 * current, or null on failure.
 */
#include "enginewindow.h"

#include <GLFW/glfw3.h>

GLFWwindow* openEngineLikeWindow(const char* title, int width, int height)
{
    if (!glfwInit())
        return nullptr;
    // Hints apply only to windows created afterwards.
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, 5);
    glfwWindowHint(GLFW_GREEN_BITS, 6);
    glfwWindowHint(GLFW_BLUE_BITS, 5);
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr);
    if (window)
        glfwMakeContextCurrent(window);
    return window;
}
