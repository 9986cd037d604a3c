#pragma once

#include <GLFW/glfw3.h>

// GLFW 3.3 calls the engine makes that the browser's GLFW (emscripten's)
// does not have. A page's canvas keeps its size and draws one pixel per
// canvas pixel, so they answer as a fixed, unscaled window would.
extern "C" {
void glfwSetWindowAttrib(GLFWwindow* window, int attribute, int value);
void glfwGetMonitorContentScale(GLFWmonitor* monitor, float* x, float* y);
void glfwGetWindowContentScale(GLFWwindow* window, float* x, float* y);
}
