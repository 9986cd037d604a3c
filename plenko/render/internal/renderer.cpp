#include "plenko/render/internal/renderer.h"

#include <GL/gl.h>

#include "plenko/base/glview.h"
#include "plenko/base/internal/window/letterbox.h"
#include "plenko/render/internal/drawstate.h"
#include "plenko/render/internal/texturedquad.h"

namespace plenko {

namespace {

Renderer* s_current = nullptr;

} // namespace

Renderer::Renderer(const Vec2& designSize) : deviceMapping(designSize), planner(deviceMapping)
{
    s_current = this;
}

Renderer::~Renderer()
{
    if (s_current == this)
        s_current = nullptr;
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
    batch.resetCounts();
}

void Renderer::endFrame()
{
    batch.flush();
    glDisable(GL_TEXTURE_2D);
}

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
    if (quad.skipOffWindow && offWindow(device))
        return false;
    if (quad.shown && batch.isSavingFill()) {
        const FillPlan plan = planner.plan(quad.corners, device, quad.coords, quad.colour.a, *quad.shown);
        switch (plan.way) {
        case FillPlan::Way::Unblended:
            batch.add(quad.texture, quad.colour, device, quad.coords, true);
            return true;
        case FillPlan::Way::Trimmed:
            batch.add(quad.texture, quad.colour, plan.device, plan.coords);
            return true;
        case FillPlan::Way::Split:
            batch.addWithOpaqueInterior(quad.texture, quad.colour, device, quad.coords, plan.interior, plan.covered);
            return true;
        case FillPlan::Way::Whole:
            break;
        }
    }
    batch.add(quad.texture, quad.colour, device, quad.coords);
    return true;
}

bool Renderer::drawCentred(const CentredQuad& quad)
{
    if (viewOn)
        return drawCentredViewed(quad);
    const Vec2 centre = deviceMapping.centreToDevice(quad.centre);
    const Vec2 half = deviceMapping.halfExtent(quad.size, quad.scale);
    const float reachX = half.x < 0.0f ? -half.x : half.x;
    const float reachY = half.y < 0.0f ? -half.y : half.y;
    // Wholly outside: clipped away whole, so leaving it out changes no
    // pixel, and a line far longer than the window costs what its visible
    // part does.
    if (centre.x + reachX < -1.0f || centre.x - reachX > 1.0f || centre.y + reachY < -1.0f || centre.y - reachY > 1.0f)
        return false;
    const float device[8] = {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y - half.y,
                             centre.x + half.x, centre.y + half.y, centre.x - half.x, centre.y + half.y};
    batch.add(quad.texture, quad.colour, device, quad.coords);
    return true;
}

void Renderer::drawTriangles(const Vec2* corners, const QuadColour* colours, std::size_t count, BlendRule)
{
    if (viewOn) {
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
    batch.addTriangles(trianglePositions.data(), colours, count);
}

bool Renderer::drawPictureViewed(const PictureQuad& quad)
{
    PictureQuad placed = quad;
    for (Vec2& corner : placed.corners)
        corner = cameraView.apply(corner);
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
    PictureQuad picture;
    picture.texture = quad.texture;
    picture.coords = quad.coords;
    picture.corners[0] = Vec2(quad.centre.x - half.x, quad.centre.y - half.y);
    picture.corners[1] = Vec2(quad.centre.x + half.x, quad.centre.y - half.y);
    picture.corners[2] = Vec2(quad.centre.x + half.x, quad.centre.y + half.y);
    picture.corners[3] = Vec2(quad.centre.x - half.x, quad.centre.y + half.y);
    picture.colour = quad.colour;
    picture.blend = quad.blend;
    picture.skipOffWindow = true;
    return drawPictureViewed(picture);
}

void Renderer::leaveColour(const QuadColour& colour)
{
    batch.leaveColour(colour);
}

void Renderer::beginOwnGL()
{
    batch.flush();
}

void Renderer::endOwnGL()
{
    putEntryState();
}

void Renderer::putEntryState()
{
    loadIdentityMatrices();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
}

} // namespace plenko
