#pragma once

struct GLFWwindow;

/// Starts GLFW and opens a width x height window with the hints the engine
/// gives (no resizing, 16-bit colour, no depth or stencil buffer), so a
/// program without the engine asks the driver for the same frame buffer;
/// its context is made current. Null when there is no window.
GLFWwindow* openEngineLikeWindow(const char* title, int width, int height);
