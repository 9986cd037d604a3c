// The floor of the one-sprite start-up: what the window library and the GL
// driver cost before any engine code runs. It opens the same 360 x 640
// window with the same hints the engine gives GLFW, decodes the same picture
// with libpng, uploads it filtered linearly and clamped to a transparent
// border as the engine does, draws it once, blended, in the middle of a
// cleared frame, and swaps. After the swap it writes "1 <CLOCK_MONOTONIC ns>"
// to the descriptor in PLENKO_PROBE_FD, as the SFML peer does.
//
//   bench_onesprite_glfw --picture FILE
#include <GLFW/glfw3.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "enginewindow.h"
#include "firstswap.h"
#include "options.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

bool decode(const std::string& path, Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

GLFWwindow* openWindow()
{
    return openEngineLikeWindow("onesprite", 360, 640);
}

GLuint upload(const Picture& picture)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.rgba.data());
    return texture;
}

// One quad centred in the window, one texel per pixel, in device
// coordinates (the engine's projection is the identity too).
void drawCentred(const Picture& picture)
{
    const float halfWidth = static_cast<float>(picture.width) / 360.0f;
    const float halfHeight = static_cast<float>(picture.height) / 640.0f;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-halfWidth, -halfHeight);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(halfWidth, -halfHeight);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(halfWidth, halfHeight);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-halfWidth, halfHeight);
    glEnd();
}

} // namespace

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const std::string path = options.text("--picture", "res/bg_day.png");
    GLFWwindow* window = openWindow();
    if (!window) {
        std::fprintf(stderr, "cannot open a window\n");
        return 1;
    }
    Picture picture;
    if (!decode(path, picture)) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        return 1;
    }
    upload(picture);
    drawCentred(picture);
    glfwSwapBuffers(window);
    reportFirstSwap();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
