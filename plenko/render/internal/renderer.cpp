/*
 * Takes pictures, centred quads and triangles in window pixels, moves them through the camera's
 * view when one is set, maps them to device coordinates and hands them to the quad batch, which
 * draws them later. The blend state is set before each piece is added, since a change of it draws
 * what waits. Render targets form a stack that holds the framebuffer, viewport and mapping to
 * return to. Because corners wait in the batch, code that switches target or lets others issue GL
 * flushes first, then puts the entry state back.
 */
#include "plenko/render/internal/renderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "plenko/base/glview.h"
#include "plenko/base/internal/window/letterbox.h"
#include "plenko/render/internal/drawstate.h"
#include "plenko/render/internal/texturedquad.h"

namespace plenko {

namespace {

// The renderer the static calls forward to: the one constructed last, or null once that one has
// ended.
Renderer* s_current = nullptr;

// The colour of a quad whose picture holds colours multiplied by their
// alpha: its tint is weighed by its opacity too.
QuadColour weighedByAlpha(const QuadColour& colour)
{
    // A tint of red 0.8 at opacity 0.5 becomes red 0.4 with alpha still 0.5.
    return QuadColour{colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a};
}

} // namespace

// deviceMapping is declared before planner in the class, so it is constructed by the time planner
// takes it; the two must keep that order.
Renderer::Renderer(const Vec2& designSize) : deviceMapping(designSize), planner(deviceMapping)
{
    s_current = this;
    setCurrent(this);
}

Renderer::~Renderer()
{
    // A renderer constructed later may have taken the place already; ending the older one must not
    // unregister it. The same goes for the text sink below.
    if (s_current == this)
        s_current = nullptr;
    if (BitmapTextSink::current() == this)
        setCurrent(nullptr);
}

Renderer* Renderer::current()
{
    return s_current;
}

void Renderer::closeCurrentState()
{
    if (s_current)
        s_current->closeState();
}

void Renderer::flushCurrent()
{
    if (s_current)
        s_current->flush();
}

void Renderer::forgetTextureOfCurrent(unsigned int texture)
{
    if (s_current)
        s_current->forgetTexture(texture);
}

void Renderer::beginFrame(GLView& view, const Color4B& clearColour)
{
    const Vec2& designSize = view.getWindowSize();
    if (designSize.x != deviceMapping.designSize().x || designSize.y != deviceMapping.designSize().y) {
        batch.flush();
        deviceMapping = DeviceMapping(designSize);
    }
    glClearColor(clearColour.r / 255.0f, clearColour.g / 255.0f, clearColour.b / 255.0f, clearColour.a / 255.0f);
    view.clear();
    setPictureFiltering(view.getScaleFilter() == ScaleFilter::Nearest);
    // Drawing fewer pixels for the same picture counts on a design pixel
    // being a pixel of the frame.
    const Letterbox box = view.fit();
    batch.setViewportOneToOne(box.viewportWidth() == static_cast<int>(designSize.x) &&
                              box.viewportHeight() == static_cast<int>(designSize.y));
    // The scene starts from the state custom draws may count on (node.h),
    // whatever the last frame ended with.
    putEntryState();
    // Reset after the calls above that may still draw waiting geometry, so those draws stay out of
    // the new frame's counts.
    batch.resetCounts();
    bitmapFont.forgetUnused();
}

void Renderer::endFrame()
{
    batch.flush();
    glDisable(GL_TEXTURE_2D);
}

void Renderer::beginTarget(unsigned int framebuffer, int width, int height, const Vec2& view,
                           const Color4B& clearColour)
{
    batch.flush();
    // Framebuffer and viewport are read back from GL, not assumed to be the window's, so a nested
    // target returns to the target around it.
    OuterTarget outer{0, {0, 0, 0, 0}, deviceMapping, batch.isViewportOneToOne()};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer.framebuffer);
    glGetIntegerv(GL_VIEWPORT, outer.viewport);
    // From here targets is not empty, which makes useBlend ask for the blend states meant for a
    // target.
    targets.push_back(outer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    deviceMapping = DeviceMapping(view);
    // A view of 256 x 256 filling a target of 512 x 512 is not one to one, so fill saving stays
    // off until the target ends.
    batch.setViewportOneToOne(view.x == static_cast<float>(width) && view.y == static_cast<float>(height));
    // The clear colour is global GL state: it is saved and put back so that the target's colour
    // does not reach later clears of the window.
    GLfloat windowClear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, windowClear);
    glClearColor(clearColour.r / 255.0f, clearColour.g / 255.0f, clearColour.b / 255.0f, clearColour.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(windowClear[0], windowClear[1], windowClear[2], windowClear[3]);
    putEntryState();
}

void Renderer::endTarget()
{
    // A call without a matching beginTarget does nothing.
    if (targets.empty())
        return;
    // Has to come before the framebuffer is rebound, or the target's last geometry would land in
    // the outer one.
    batch.flush();
    const OuterTarget outer = targets.back();
    targets.pop_back();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer.framebuffer));
    glViewport(outer.viewport[0], outer.viewport[1], outer.viewport[2], outer.viewport[3]);
    deviceMapping = outer.mapping;
    batch.setViewportOneToOne(outer.oneToOne);
    // The blend state of the next geometry is worked out for the window
    // again as it is described.
    putEntryState();
}

// Tests the box around the four corners, not the quad itself: a turned quad whose box only just
// overlaps the window is kept though it may fill nothing. A quad touching the edge at exactly 1 is
// kept too.
bool Renderer::offWindow(const float device[8])
{
    float minX = device[0], maxX = device[0], minY = device[1], maxY = device[1];
    for (int k = 1; k < 4; ++k) {
        minX = device[2 * k] < minX ? device[2 * k] : minX;
        maxX = device[2 * k] > maxX ? device[2 * k] : maxX;
        minY = device[2 * k + 1] < minY ? device[2 * k + 1] : minY;
        maxY = device[2 * k + 1] > maxY ? device[2 * k + 1] : maxY;
    }
    return maxX < -1.0f || minX > 1.0f || maxY < -1.0f || minY > 1.0f;
}

bool Renderer::drawPicture(const PictureQuad& quad)
{
    if (viewOn)
        return drawPictureViewed(quad);
    float device[8];
    for (int k = 0; k < 4; ++k) {
        const Vec2 vertex = deviceMapping.toDevice(quad.corners[k]);
        device[2 * k] = vertex.x;
        device[2 * k + 1] = vertex.y;
    }
    // Returns before useBlend, so a quad that is left out causes no batch boundary.
    if (quad.skipOffWindow && offWindow(device))
        return false;
    useBlend(quad.blend, quad.premultiplied);
    QuadColour colour = quad.colour;
    // Quads with weighed colours skip the fill plan and go to the plain add at the end.
    if (BlendState::scalesColor(quad.blend, quad.premultiplied)) {
        colour = weighedByAlpha(colour);
    } else if (quad.shown && batch.isSavingFill() && quad.blend == BlendRule::Normal) {
        const FillPlan plan = planner.plan(quad.corners, device, quad.coords, quad.colour.a, *quad.shown);
        switch (plan.way) {
        case FillPlan::Way::Unblended:
            batch.add(quad.texture, quad.colour, device, quad.coords, true, plan.texelCentres);
            return true;
        case FillPlan::Way::Trimmed:
            // Passes the plan's own smaller corners and coordinates; the other ways pass the whole
            // quad.
            batch.add(quad.texture, quad.colour, plan.device, plan.coords, false, plan.texelCentres);
            return true;
        case FillPlan::Way::Split:
            batch.addWithOpaqueInterior(quad.texture, quad.colour, device, quad.coords, plan.interior, plan.covered);
            return true;
        case FillPlan::Way::Whole:
            batch.add(quad.texture, quad.colour, device, quad.coords, false, plan.texelCentres);
            return true;
        }
    }
    batch.add(quad.texture, colour, device, quad.coords);
    return true;
}

bool Renderer::drawCentred(const CentredQuad& quad)
{
    if (viewOn)
        return drawCentredViewed(quad);
    const Vec2 centre = deviceMapping.centreToDevice(quad.centre);
    const Vec2 half = deviceMapping.halfExtent(quad.size, quad.scale);
    // A negative scale gives a negative half extent. The window test needs its size only, while
    // the corners keep the sign and so the mirroring: centre 0.9 with half -0.3 reaches from 0.6
    // to 1.2, and its corners run from 1.2 to 0.6.
    const float reachX = half.x < 0.0f ? -half.x : half.x;
    const float reachY = half.y < 0.0f ? -half.y : half.y;
    // Wholly outside: clipped away whole, so leaving it out changes no
    // pixel, and a line far longer than the window costs what its visible
    // part does.
    if (centre.x + reachX < -1.0f || centre.x - reachX > 1.0f || centre.y + reachY < -1.0f || centre.y - reachY > 1.0f)
        return false;
    const float device[8] = {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y - half.y,
                             centre.x + half.x, centre.y + half.y, centre.x - half.x, centre.y + half.y};
    useBlend(quad.blend, false);
    const bool weighed = BlendState::scalesColor(quad.blend, false);
    batch.add(quad.texture, weighed ? weighedByAlpha(quad.colour) : quad.colour, device, quad.coords);
    return true;
}

void Renderer::drawTriangles(const Vec2* corners, const QuadColour* colours, std::size_t count, BlendRule blend)
{
    useBlend(blend, false);
    if (viewOn) {
        // resize keeps the capacity, so a list no longer than an earlier one allocates nothing.
        viewedCorners.resize(count);
        for (std::size_t v = 0; v < count; ++v)
            viewedCorners[v] = cameraView.apply(corners[v]);
        corners = viewedCorners.data();
    }
    trianglePositions.resize(2 * count);
    for (std::size_t v = 0; v < count; ++v) {
        const Vec2 vertex = deviceMapping.toDevice(corners[v]);
        trianglePositions[2 * v] = vertex.x;
        trianglePositions[2 * v + 1] = vertex.y;
    }
    // The batch copies the positions, so the buffer is free for the next call.
    batch.addTriangles(trianglePositions.data(), colours, count);
}

bool Renderer::drawPictureViewed(const PictureQuad& quad)
{
    // Works on a copy, so the caller's quad keeps its world corners.
    PictureQuad placed = quad;
    for (Vec2& corner : placed.corners)
        corner = cameraView.apply(corner);
    // drawPicture would otherwise come straight back here without end; with the view off it takes
    // the moved corners as window pixels.
    viewOn = false;
    const bool drawn = drawPicture(placed);
    viewOn = true;
    return drawn;
}

bool Renderer::drawCentredViewed(const CentredQuad& quad)
{
    // Under a turned or zoomed view the box is no longer along the window's
    // axes: it becomes a picture quad with the same corners.
    const Vec2 half(quad.size.x * quad.scale.x / 2.0f, quad.size.y * quad.scale.y / 2.0f);
    // shown and premultiplied keep their defaults, so the quad is drawn whole and blended as
    // drawCentred blends it.
    PictureQuad picture;
    picture.texture = quad.texture;
    picture.coords = quad.coords;
    picture.corners[0] = Vec2(quad.centre.x - half.x, quad.centre.y - half.y);
    picture.corners[1] = Vec2(quad.centre.x + half.x, quad.centre.y - half.y);
    picture.corners[2] = Vec2(quad.centre.x + half.x, quad.centre.y + half.y);
    picture.corners[3] = Vec2(quad.centre.x - half.x, quad.centre.y + half.y);
    picture.colour = quad.colour;
    picture.blend = quad.blend;
    // Keeps drawCentred's promise to return false for a quad wholly outside.
    picture.skipOffWindow = true;
    return drawPictureViewed(picture);
}

void Renderer::leaveColour(const QuadColour& colour)
{
    batch.leaveColour(colour);
}

void Renderer::drawBitmapText(const std::string& text, const Vec2& raster)
{
    batch.flush();
    loadIdentityMatrices();
    bitmapFont.draw(text, raster);
}

void Renderer::beginOwnGL()
{
    batch.flush();
}

void Renderer::endOwnGL()
{
    putEntryState();
}

// Writes to GL directly, past the batch's own record of blending and texturing. beginTarget and
// endTarget therefore flush beforehand, which closes the batch's state and makes the next draw set
// it up again.
void Renderer::putEntryState()
{
    loadIdentityMatrices();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
}

} // namespace plenko
