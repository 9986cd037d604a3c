// The limit: the quads of the sprite scene drawn the cheapest way that
// gives the engine's pixels on this renderer, with nothing around them. No
// nodes, no engine: one window as the engine opens it (16-bit colour, no
// depth buffer), each picture uploaded and sampled as the engine samples
// pictures (linear, inside a ring of one transparent texel, clamped to the
// texture's edge), and every quad of a
// frame in client arrays drawn in as few calls as the engine's pixels allow,
// blended, the texels
// taken as they are (white sprites). On whole pixels, where each pixel
// samples a texel's centre, the nearest texel is taken, which is the
// same pixel.
//
//   bench_sprites_limit --size 32 --count N --textures 1|4 [--frames 300]
//                       [--whole-pixels] [--smoke]
//
// Prints one JSON line of frame times; bench/instructions counts its
// instructions per frame.
#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <vector>

#include "benchclock.h"
#include "enginewindow.h"
#include "frameseries.h"
#include "options.h"
#include "pngfile.h"
#include "scatter.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

GLFWwindow* openWindow()
{
    GLFWwindow* window = openEngineLikeWindow("limit", kWidth, kHeight);
    if (window)
        glfwSwapInterval(0);
    return window;
}

unsigned int upload(int size, int variant, bool nearest)
{
    const std::vector<unsigned char> pixels = testPixels(size, variant);
    const int ringed = size + 2;
    const std::vector<unsigned char> transparent(static_cast<std::size_t>(ringed) * ringed * 4, 0);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The engine's pictures are stored top row first and shown with t = 0
    // at the top.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ringed, ringed, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return name;
}

// A run of quads drawn in one call: one picture's, all inside the window or
// all reaching past its edge (as the engine batches them: a renderer clips
// a whole call once any corner in it lies outside, which places the other
// quads of that call a rounding away).
struct Run {
    unsigned int texture;
    std::vector<float> corners; // x, y, s, t per corner
};

std::vector<Run> runsInOrder(const SpotList& spots, int size, const std::vector<unsigned int>& names)
{
    std::vector<Run> runs;
    const float half = static_cast<float>(size) / 2.0f;
    // The picture's corners inside its ring.
    const float low = 1.0f / static_cast<float>(size + 2);
    const float high = static_cast<float>(size + 1) / static_cast<float>(size + 2);
    bool lastCrossing = false;
    for (std::size_t i = 0; i < spots.x.size(); ++i) {
        const float left = (spots.x[i] - half) * (2.0f / kWidth) - 1.0f;
        const float right = (spots.x[i] + half) * (2.0f / kWidth) - 1.0f;
        const float bottom = (spots.y[i] - half) * (2.0f / kHeight) - 1.0f;
        const float top = (spots.y[i] + half) * (2.0f / kHeight) - 1.0f;
        const bool crossing = left < -1.0f || right > 1.0f || bottom < -1.0f || top > 1.0f;
        const unsigned int texture = names[i % names.size()];
        if (runs.empty() || runs.back().texture != texture || crossing != lastCrossing)
            runs.push_back(Run{texture, {}});
        lastCrossing = crossing;
        runs.back().corners.insert(runs.back().corners.end(), {left, bottom, low, high, right, bottom, high, high,
                                                               right, top, high, low, left, top, low, low});
    }
    return runs;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const bool smoke = options.has("--smoke");
    const int size = options.integer("--size", 32);
    const int count = options.integer("--count", 1000);
    const int textures = options.integer("--textures", 1);
    const int frames = smoke ? 5 : options.integer("--frames", 300);
    const int warmup = smoke ? 2 : options.integer("--warmup", 30);
    const bool whole = options.has("--whole-pixels");

    GLFWwindow* window = openWindow();
    if (!window) {
        std::fprintf(stderr, "no window: is DISPLAY set?\n");
        return 1;
    }
    std::vector<unsigned int> names;
    for (int i = 0; i < textures; ++i)
        names.push_back(upload(size, i, whole));
    const SpotList scattered = scatter(count, kWidth, kHeight);
    const std::vector<Run> runs = runsInOrder(whole ? onWholePixels(scattered) : scattered, size, names);

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    FrameSeries series;
    for (int frame = 0; frame < warmup + frames; ++frame) {
        const std::int64_t wall = benchclock::wallNs();
        const std::int64_t cpu = benchclock::threadCpuNs();
        glfwPollEvents();
        glClear(GL_COLOR_BUFFER_BIT);
        for (const Run& run : runs) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), &run.corners[0]);
            glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), &run.corners[2]);
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(run.corners.size() / 4));
        }
        const std::int64_t issuedCpu = benchclock::threadCpuNs();
        const std::int64_t issuedWall = benchclock::wallNs();
        glfwSwapBuffers(window);
        glFinish();
        const std::int64_t end = benchclock::wallNs();
        if (frame >= warmup)
            series.add(benchclock::ms(end - wall), benchclock::ms(issuedCpu - cpu), benchclock::ms(issuedWall - wall));
    }
    char fields[192];
    std::snprintf(fields, sizeof fields,
                  "\"bench\": \"sprites\", \"impl\": \"limit\", \"size\": %d, \"count\": %d, \"textures\": %d", size,
                  count, textures);
    std::printf("%s\n", series.json(fields).c_str());
    glfwTerminate();
    return 0;
}
