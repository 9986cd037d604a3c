#pragma once

#include <array>
#include <vector>

#include "scatter.h"

struct GLFWwindow;

// The floor of this design: the quads of the sprite scene drawn by nothing
// but the per-sprite GL sequence of the engine's sprite drawing (bind,
// blending, alpha test, texture environment, colour, one GL_QUADS quad,
// blending and alpha test off again), with no nodes, no transforms and no
// engine frame around it.
class FloorFrame {
public:
    /// One picture as the engine's texture gives it: its GL name and its
    /// eight texture coordinates (a picture in an atlas page has its own
    /// place in a shared name).
    struct Picture {
        unsigned int textureId;
        std::array<float, 8> coords;
    };

    /// pictures are used in turn (sprite i takes i % count); size is the
    /// side of the square picture in pixels.
    FloorFrame(const SpotList& spots, float size, std::vector<Picture> pictures, float windowWidth, float windowHeight);

    /// Clears, draws every quad, then calls markIssued(); then swaps window.
    void run(GLFWwindow* window, void (*markIssued)(void*), void* context) const;

private:
    void drawQuad(std::size_t i) const;

    SpotList _spots;
    float _half;
    std::vector<Picture> _pictures;
    float _factorX;
    float _factorY;
};
