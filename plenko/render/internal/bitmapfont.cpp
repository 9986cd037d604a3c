#include "plenko/render/internal/bitmapfont.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/render/internal/bitmaptext.h"

namespace plenko {

namespace {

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

BitmapFont::BitmapFont() : picture(Picture::NotTried), texture(0), layoutCount(0)
{
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::prepare()
{
    startBitmapText();
    if (picture != Picture::NotTried)
        return;
    const StartupLog::Span span("status-picture");
    picture = makePicture() ? Picture::Made : Picture::Failed;
}

void BitmapFont::draw(const std::string& text, const Vec2& raster)
{
    prepare();
    glColor3f(1.0f, 1.0f, 1.0f);
    if (picture == Picture::Failed) {
        glDisable(GL_TEXTURE_2D);
        writeWithBitmapFont(text, raster);
        return;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    drawQuads(lineFor(text, raster, viewport));
}

void BitmapFont::forgetUnused()
{
    std::size_t kept = 0;
    for (Line& line : lines) {
        if (!line.used)
            continue;
        line.used = false;
        if (&lines[kept] != &line)
            lines[kept] = std::move(line);
        ++kept;
    }
    lines.resize(kept);
}

BitmapFont::Line& BitmapFont::lineFor(const std::string& text, const Vec2& raster, const int viewport[4])
{
    for (Line& line : lines) {
        if (line.raster.x != raster.x || line.raster.y != raster.y ||
            std::memcmp(line.viewport, viewport, sizeof line.viewport) != 0)
            continue;
        if (line.text != text) {
            line.text = text;
            layOut(line);
        }
        line.used = true;
        return line;
    }
    lines.push_back(Line{text, raster, {viewport[0], viewport[1], viewport[2], viewport[3]}, {}, true});
    layOut(lines.back());
    return lines.back();
}

void BitmapFont::layOut(Line& line)
{
    ++layoutCount;
    const float originX = static_cast<float>(line.viewport[0]);
    const float originY = static_cast<float>(line.viewport[1]);
    const float width = static_cast<float>(line.viewport[2]);
    const float height = static_cast<float>(line.viewport[3]);
    // Where the raster position lands in window pixels, as the identity
    // matrices and the viewport put it, and the whole pixel it writes from.
    const float rasterX = (line.raster.x + 1.0f) * width * 0.5f + originX;
    const float rasterY = (line.raster.y + 1.0f) * height * 0.5f + originY;
    const float penStart = std::floor(rasterX + kRasterEpsilon);
    const float baseline = std::floor(rasterY + kRasterEpsilon);
    line.corners.clear();
    int pen = 0;
    for (char c : line.text) {
        if (!isPrintable(c))
            continue;
        const float left = penStart + static_cast<float>(pen) - kCellOriginX;
        pen += kAdvance;
        const float bottom = baseline - kCellOriginY;
        // Pixel edges to device coordinates of the viewport.
        const float x0 = (left - originX) * 2.0f / width - 1.0f;
        const float x1 = (left + kCellWidth - originX) * 2.0f / width - 1.0f;
        const float y0 = (bottom - originY) * 2.0f / height - 1.0f;
        const float y1 = (bottom + kCellHeight - originY) * 2.0f / height - 1.0f;
        const int cell = c - kFirstChar;
        const float s0 = static_cast<float>((cell % kCellsPerRow) * kCellWidth) / kPictureSize;
        const float s1 = s0 + static_cast<float>(kCellWidth) / kPictureSize;
        const float t0 = static_cast<float>((cell / kCellsPerRow) * kCellHeight) / kPictureSize;
        const float t1 = t0 + static_cast<float>(kCellHeight) / kPictureSize;
        line.corners.insert(line.corners.end(), {x0, y0, s0, t0, x1, y0, s1, t0, x1, y1, s1, t1, x0, y1, s0, t1});
    }
}

void BitmapFont::drawQuads(const Line& line) const
{
    if (!line.corners.empty()) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // A texel is either a written pixel (white, alpha 1) or nothing
        // (alpha 0): the test writes exactly the pixels the bitmap would.
        glDisable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), &line.corners[0]);
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), &line.corners[2]);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(line.corners.size() / 4));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_ALPHA_TEST);
    }
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void BitmapFont::writeWithBitmapFont(const std::string& text, const Vec2& raster)
{
    glRasterPos2f(raster.x, raster.y);
    writeBitmapText(text);
}

bool BitmapFont::makePicture()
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

} // namespace plenko
