/*
 * Draws the sprite scene's quads in immediate mode: the constructor keeps the spots and the pixel
 * scale, and run() sends each spot through drawQuad(), which sets and resets its state per quad,
 * before marking and swapping.
 */
#include "floorframe.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <utility>

FloorFrame::FloorFrame(const SpotList& spots, float size, std::vector<Picture> pictures, float windowWidth,
                       float windowHeight)
    : _spots(spots), _half(size / 2.0f), _pictures(std::move(pictures)), _factorX(2.0f / windowWidth),
      _factorY(2.0f / windowHeight)
{
}

void FloorFrame::drawQuad(std::size_t i) const
{
    // Maps pixels to -1..1 under an identity matrix: in a 360 wide window, x = 180 with half 16
    // gives about -0.089 and 0.089.
    const float left = (_spots.x[i] - _half) * _factorX - 1.0f;
    const float right = (_spots.x[i] + _half) * _factorX - 1.0f;
    const float bottom = (_spots.y[i] - _half) * _factorY - 1.0f;
    const float top = (_spots.y[i] + _half) * _factorY - 1.0f;

    const Picture& picture = _pictures[i % _pictures.size()];
    const std::array<float, 8>& c = picture.coords;
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, picture.textureId);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(c[0], c[1]);
    glVertex2f(left, bottom);
    glTexCoord2f(c[2], c[3]);
    glVertex2f(right, bottom);
    glTexCoord2f(c[4], c[5]);
    glVertex2f(right, top);
    glTexCoord2f(c[6], c[7]);
    glVertex2f(left, top);
    glEnd();
    // Switched off per quad, though the next one enables it again, because that cost is part of
    // the sequence being measured.
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

void FloorFrame::run(GLFWwindow* window, void (*markIssued)(void*), void* context) const
{
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    for (std::size_t i = 0; i < _spots.x.size(); ++i)
        drawQuad(i);
    glDisable(GL_TEXTURE_2D);
    // Called before the swap, so issuing time leaves the swap out.
    markIssued(context);
    glfwSwapBuffers(window);
}
