#include "plenko/base/internal/statustext.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plenko/base/internal/bitmaptext.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/startuplog.h"

namespace plenko {

namespace {

// Raster heights of the three lines' baselines, in device coordinates, from
// the left edge of the viewport.
constexpr float kLineHeights[3] = {-0.865f, -0.92f, -0.975f};

// The font picture: one cell per printable character, 16 columns of cells.
// A cell holds everything a character writes around its raster position,
// which sits kCellOriginX, kCellOriginY pixels into it.
constexpr int kFirstChar = 32;
constexpr int kCharCount = 96;
constexpr int kCellWidth = 16;
constexpr int kCellHeight = 24;
constexpr int kCellOriginX = 4;
constexpr int kCellOriginY = 8;
constexpr int kPictureSize = 256;
constexpr int kCellsPerRow = kPictureSize / kCellWidth;

// A raster position a rounding error below a whole pixel writes on that
// pixel, as the renderer places bitmaps.
constexpr float kRasterEpsilon = 0.0001f;

// Each printable character of this font advances the raster position by the
// same width.
constexpr int kAdvance = 9;

bool isPrintable(char c)
{
    return c >= kFirstChar && c < kFirstChar + kCharCount;
}

} // namespace

StatusText::StatusText()
    : picture(Picture::NotTried), texture(0), text{}, viewportLaidOut{}, laidOut(false), corners{}, quadCount(0),
      layoutCount(0)
{
}

StatusText::~StatusText() = default;

void StatusText::formatLine(int line, float fps, float renderTime, int objectCount, char* buffer, std::size_t size)
{
    switch (line) {
    case 0:
        std::snprintf(buffer, size, "%.1f/%.1f", fps, 1.0 / renderTime);
        break;
    case 1:
        std::snprintf(buffer, size, "%d", objectCount);
        break;
    default:
        std::snprintf(buffer, size, "%f", renderTime);
        if (size > 7)
            buffer[7] = '\0';
        break;
    }
}

void StatusText::prepare()
{
    startBitmapText();
    if (picture != Picture::NotTried)
        return;
    const StartupLog::Span span("status-picture");
    picture = makeFontPicture() ? Picture::Made : Picture::Failed;
}

void StatusText::draw(float fps, float renderTime, int objectCount)
{
    prepare();
    bool changed = false;
    for (int line = 0; line < kLines; ++line)
        changed = format(line, fps, renderTime, objectCount) || changed;
    glColor3f(1.0f, 1.0f, 1.0f);
    if (picture == Picture::Failed) {
        writeWithBitmapFont();
        return;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (changed || !laidOut || std::memcmp(viewport, viewportLaidOut, sizeof viewport) != 0)
        layOut(viewport);
    drawQuads();
}

bool StatusText::format(int index, float fps, float renderTime, int objectCount)
{
    char fresh[kLineChars];
    formatLine(index, fps, renderTime, objectCount, fresh, sizeof fresh);
    if (std::strcmp(fresh, text[index]) == 0)
        return false;
    std::memcpy(text[index], fresh, sizeof fresh);
    return true;
}

bool StatusText::makeFontPicture()
{
    GLint savedViewport[4];
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    GLfloat savedClear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, savedClear);
    GLint savedTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    GLint savedFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
    const GLenum switches[] = {GL_TEXTURE_2D, GL_BLEND, GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_DEPTH_TEST};
    GLboolean savedSwitches[sizeof switches / sizeof switches[0]];
    for (std::size_t i = 0; i < sizeof switches / sizeof switches[0]; ++i) {
        savedSwitches[i] = glIsEnabled(switches[i]);
        glDisable(switches[i]);
    }

    // The font is written into an offscreen picture, read back, and the
    // pixels go into a texture of their own: a software renderer that
    // samples a texture it has drawn into synchronises with its drawing
    // threads at every draw from it, which would cost the status lines a
    // wait every frame.
    GLuint target = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPictureSize, kPictureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

    // A context without offscreen framebuffers leaves the name 0 (the
    // window's own), which must not be drawn on.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    bool made = false;
    if (framebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        made = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    std::vector<unsigned char> pixels;
    if (made) {
        glViewport(0, 0, kPictureSize, kPictureSize);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1.0f, 1.0f, 1.0f);
        for (int i = 0; i < kCharCount; ++i) {
            glWindowPos2i((i % kCellsPerRow) * kCellWidth + kCellOriginX,
                          (i / kCellsPerRow) * kCellHeight + kCellOriginY);
            writeBitmapText(std::string(1, static_cast<char>(kFirstChar + i)));
        }
        // Rows of 1024 bytes: the same layout under every pack alignment.
        pixels.resize(static_cast<std::size_t>(kPictureSize) * kPictureSize * 4);
        glReadPixels(0, 0, kPictureSize, kPictureSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    if (made) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // One texel per pixel, sampled at texel centres: no neighbour may
        // bleed in.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPictureSize, kPictureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
    } else {
        texture = 0;
        logAt(LogLevel::Info, "Status text: no offscreen framebuffer, writing with the bitmap font");
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    glClearColor(savedClear[0], savedClear[1], savedClear[2], savedClear[3]);
    for (std::size_t i = 0; i < sizeof switches / sizeof switches[0]; ++i) {
        if (savedSwitches[i])
            glEnable(switches[i]);
    }
    return made;
}

void StatusText::layOut(const int viewport[4])
{
    std::memcpy(viewportLaidOut, viewport, sizeof viewportLaidOut);
    laidOut = true;
    ++layoutCount;
    const float width = static_cast<float>(viewport[2]);
    const float height = static_cast<float>(viewport[3]);
    quadCount = 0;
    for (int line = 0; line < kLines; ++line) {
        // Where the line's raster position lands in window pixels, as the
        // identity matrices and the viewport put it.
        const float rasterX = static_cast<float>(viewport[0]);
        const float rasterY = (kLineHeights[line] + 1.0f) * height * 0.5f + static_cast<float>(viewport[1]);
        const float baseline = std::floor(rasterY + kRasterEpsilon);
        int pen = 0;
        for (std::size_t k = 0; text[line][k] != '\0'; ++k) {
            const char c = text[line][k];
            if (!isPrintable(c))
                continue;
            const float left = rasterX + static_cast<float>(pen) - kCellOriginX;
            pen += kAdvance;
            const float bottom = baseline - kCellOriginY;
            // Pixel edges to device coordinates of the viewport.
            const float x0 = (left - rasterX) * 2.0f / width - 1.0f;
            const float x1 = (left + kCellWidth - rasterX) * 2.0f / width - 1.0f;
            const float y0 = (bottom - static_cast<float>(viewport[1])) * 2.0f / height - 1.0f;
            const float y1 = (bottom + kCellHeight - static_cast<float>(viewport[1])) * 2.0f / height - 1.0f;
            const int cell = c - kFirstChar;
            const float s0 = static_cast<float>((cell % kCellsPerRow) * kCellWidth) / kPictureSize;
            const float s1 = s0 + static_cast<float>(kCellWidth) / kPictureSize;
            const float t0 = static_cast<float>((cell / kCellsPerRow) * kCellHeight) / kPictureSize;
            const float t1 = t0 + static_cast<float>(kCellHeight) / kPictureSize;
            const float quad[16] = {x0, y0, s0, t0, x1, y0, s1, t0, x1, y1, s1, t1, x0, y1, s0, t1};
            std::memcpy(&corners[static_cast<std::size_t>(quadCount) * 16], quad, sizeof quad);
            ++quadCount;
        }
    }
}

void StatusText::drawQuads() const
{
    if (quadCount == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // A texel is either a written pixel (white, alpha 1) or nothing (alpha
    // 0): the test writes exactly the pixels the bitmap would.
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), &corners[0]);
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), &corners[2]);
    glDrawArrays(GL_QUADS, 0, 4 * quadCount);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void StatusText::writeWithBitmapFont() const
{
    for (int line = 0; line < kLines; ++line) {
        glRasterPos3f(-1.0f, kLineHeights[line], 0.0f);
        writeBitmapText(text[line]);
    }
}

} // namespace plenko
