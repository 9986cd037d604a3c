/*
 * Gives a texture a framebuffer object of its own, so that a tree of nodes can be drawn into it
 * and the picture read back and written as a PNG. The constructor makes both; a framebuffer name
 * of 0 afterwards marks an object that cannot be drawn to, which draw(), saveToFile() and the
 * destructor test for. Drawing goes through the current Renderer between beginTarget and
 * endTarget, and reading back flushes that renderer first. Code here that binds a framebuffer
 * itself puts the earlier binding back.
 */
#include "plenko/node/rendertexture.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

#include "plenko/base/director.h"
#include "plenko/base/internal/atomicfile.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/windowcheck.h"
#include "plenko/node/internal/drawwalk.h"
#include "plenko/node/node.h"
#include "plenko/node/scene.h"
#include "plenko/render/internal/pngencoder.h"
#include "plenko/render/internal/renderer.h"
#include "plenko/render/internal/texturedquad.h"
#include "plenko/render/internal/texturememory.h"
#include "plenko/render/texture2d.h"

namespace plenko {

namespace {

// A side as GL can hold it, with a line when it had to be changed.
int fittedSide(int side, const char* which)
{
    // Left at 0 if the query writes nothing; the upper limit is then not applied.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (side < 1) {
        logAt(LogLevel::Warning, "[RenderTexture]: %s %d is taken as 1", which, side);
        return 1;
    }
    if (largest > 0 && side > largest) {
        logAt(LogLevel::Warning, "[RenderTexture]: %s %d is more than GL allows; taken as %d", which, side,
              static_cast<int>(largest));
        return largest;
    }
    return side;
}

// Finds name only as a whole word of the space-separated list, so a longer extension name that
// merely begins with it does not count. The search goes on after such a partial hit.
bool hasExtension(const char* name)
{
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + 1, name)) {
        // The test for the list's start comes first, so at[-1] is never read before the string.
        if ((at == all || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    }
    return false;
}

// True when node is the running scene or lies under it: the scene's walk
// steps its actions.
bool underRunningScene(const Node* node)
{
    // If this is null the answer is false, since the loop compares only non-null nodes with it.
    const Node* scene = Director::getInstance()->getRunningScene();
    for (; node; node = node->getParent()) {
        if (node == scene)
            return true;
    }
    return false;
}

} // namespace

RenderTexture* RenderTexture::create(int width, int height)
{
    auto* made = new RenderTexture(fittedSide(width, "width"), fittedSide(height, "height"));
    made->autorelease();
    return made;
}

// viewSize copies size, which works because the class declares size before it.
RenderTexture::RenderTexture(int width, int height)
    : texture(RefPtr<Texture2D>::adopt(new Texture2D)), framebuffer(0),
      size(static_cast<float>(width), static_cast<float>(height)), viewSize(size), clearColor(0, 0, 0, 0)
{
    requireWindow("RenderTexture");
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Drawn to its edge: its rims filter against a transparent border.
    setTextureSampling(false);
    // The cast makes the whole product a std::size_t: 32768 x 32768 x 4 is 4294967296 bytes, too
    // many for a 32-bit int.
    const std::vector<unsigned char> transparent(static_cast<std::size_t>(width) * height * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent.data());
    TextureMemory::uploaded(name, width, height);
    texture->initAsTarget(name, width, height);

    if (!framebuffersAvailable()) {
        static bool told = false;
        if (!told)
            logAt(LogLevel::Warning, "[RenderTexture]: this GL context has no framebuffer objects: render "
                                     "textures draw nothing and stay transparent");
        told = true;
        return;
    }
    GLint outer = 0;
    // Kept because a render texture may be made while another target is bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer);
    GLuint made = 0;
    glGenFramebuffers(1, &made);
    if (made != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, made);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        // The name is stored only for a complete framebuffer; otherwise it is deleted and the
        // member stays 0.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            framebuffer = made;
        } else {
            logAt(LogLevel::Warning,
                  "[RenderTexture]: a %d x %d framebuffer is not complete here: it stays "
                  "transparent",
                  width, height);
            glDeleteFramebuffers(1, &made);
        }
    }
    // Needed on the failure path too: deleting the bound framebuffer leaves 0 bound, not the outer
    // one.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer));
}

RenderTexture::~RenderTexture()
{
    // Without a current renderer the GL delete is skipped.
    if (framebuffer != 0 && Renderer::current()) {
        Renderer::flushCurrent();
        glDeleteFramebuffers(1, &framebuffer);
    }
}

bool RenderTexture::framebuffersAvailable()
{
    if (framebuffersRefused())
        return false;
    // Only the first character is compared: "4.6" passes, while "2.1" needs the extension. The
    // version goes first because core profile contexts give no extension string.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return (version && version[0] >= '3' && version[0] <= '9') || hasExtension("GL_ARB_framebuffer_object");
}

bool& RenderTexture::framebuffersRefused()
{
    static bool refused = false;
    return refused;
}

void RenderTexture::draw(Node* node)
{
    Renderer* renderer = Renderer::current();
    if (!renderer || framebuffer == 0)
        return;
    // Begun for a null node as well, which is how clear() gets its effect.
    renderer->beginTarget(framebuffer, static_cast<int>(size.x), static_cast<int>(size.y), viewSize, clearColor);
    if (node && underRunningScene(node))
        DrawWalk::drawTreeStill(node);
    else if (node)
        DrawWalk::drawTree(node);
    renderer->endTarget();
}

void RenderTexture::clear()
{
    draw(nullptr);
}

void RenderTexture::setClearColor(const Color4B& color)
{
    clearColor = color;
}

const Color4B& RenderTexture::getClearColor() const
{
    return clearColor;
}

void RenderTexture::setViewSize(const Vec2& view)
{
    // Both sides must pass, or the old view stays whole: (200, 0) changes neither side. NaN fails
    // the comparison too.
    if (view.x > 0.0f && view.y > 0.0f)
        viewSize = view;
}

const Vec2& RenderTexture::getViewSize() const
{
    return viewSize;
}

Texture2D* RenderTexture::getTexture() const
{
    return texture.get();
}

const Vec2& RenderTexture::getSize() const
{
    return size;
}

bool RenderTexture::canDraw() const
{
    return framebuffer != 0;
}

bool RenderTexture::saveToFile(const std::string& fileName) const
{
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    if (framebuffer != 0) {
        // Quads still waiting in the renderer must reach the texture before its pixels are read.
        Renderer::flushCurrent();
        GLint outer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer));
    }
    // Picture files hold straight colours: each is divided by its alpha
    // again, rounded to the nearest.
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        const unsigned int alpha = pixels[at + 3];
        // Alpha 0 would divide by zero, and 255 would leave the colours unchanged.
        if (alpha == 0 || alpha == 255)
            continue;
        for (int c = 0; c < 3; ++c) {
            // Adding half the alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. A colour above its alpha would pass 255, as 200 at alpha 100 gives 510, hence
            // the clamp.
            const unsigned int straight = (pixels[at + c] * 255u + alpha / 2) / alpha;
            pixels[at + c] = static_cast<unsigned char>(straight > 255u ? 255u : straight);
        }
    }
    std::string png;
    std::string reason;
    // The file is replaced only once encoding has succeeded, so a failed encode leaves an existing
    // file alone.
    if (!encodePng(pixels.data(), width, height, 4, true, png, reason) ||
        !replaceFileAtomically(fileName, png, &reason)) {
        logAt(LogLevel::Warning, "[RenderTexture]: not saved to \"%s\": %s", fileName.c_str(), reason.c_str());
        return false;
    }
    return true;
}

} // namespace plenko
