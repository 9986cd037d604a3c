// One libFuzzer target per picture kind (PLENKO_FUZZ_EXTENSION): every input
// is written to a file with that extension and decoded by Image, exactly as
// the texture cache would load it.
//
// The BMP decoder rescales through gluScaleImage, which needs a current GL
// context, so that target opens one hidden GLFW window at start-up (run it
// under xvfb-run). Using the real context keeps the fuzzed path identical to
// the engine's instead of a test-only variant of the rescale step.

#include <GLFW/glfw3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plenko/render/image.h"

using namespace plenko;

namespace {

std::string inputPath;

bool openHiddenContext()
{
    if (!glfwInit())
        return false;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(16, 16, "fuzz", nullptr, nullptr);
    if (!window)
        return false;
    glfwMakeContextCurrent(window);
    return true;
}

int expectedSize(ImageType type, const Vec2& rect)
{
    const int width = int(rect.x), height = int(rect.y);
    switch (type) {
    case PNG:
        return width * height * 4;
    case JPG:
        return width * height * 3;
    case BMP:
        return -1; // rescaled: checked by reading every byte below
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (std::strcmp(PLENKO_FUZZ_EXTENSION, "bmp") == 0 && !openHiddenContext()) {
        std::fprintf(stderr, "the BMP target needs an X display for its GL context (use xvfb-run)\n");
        std::abort();
    }
    inputPath = "/tmp/plenko-fuzz-" + std::to_string(getpid()) + "." PLENKO_FUZZ_EXTENSION;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(inputPath.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, size, 1, file) != 1)
        std::abort();
    std::fclose(file);

    Image* image = new Image;
    image->initWithFile(inputPath);
    if (image->getData()) {
        const int expected = expectedSize(image->getImageType(), image->getRect());
        if (expected >= 0 && image->getSize() != expected)
            std::abort();
        // Read every byte so a buffer shorter than its size shows up.
        volatile unsigned sum = 0;
        for (int i = 0; i < image->getSize(); ++i)
            sum = sum + image->getData()[i];
    } else if (image->getSize() != 0 || image->getRect().x != 0 || image->getRect().y != 0) {
        std::abort();
    }
    image->release();
    return 0;
}
