#pragma once

#include <cstddef>
#include <vector>

#include "plenko/base/color4b.h"
#include "plenko/base/internal/bitmaptextsink.h"
#include "plenko/base/vec2.h"
#include "plenko/render/blendmode.h"
#include "plenko/render/internal/bitmapfont.h"
#include "plenko/render/internal/devicemapping.h"
#include "plenko/render/internal/fillplanner.h"
#include "plenko/render/internal/quadbatch.h"
#include "plenko/render/internal/viewtransform.h"

namespace plenko {

class GLView;

/// How a picture's pixels meet what is under them: a node's BlendMode. A
/// change of rule is a batch boundary in the renderer.
using BlendRule = BlendMode;

/// One textured quad as a node describes it: where its corners lie in
/// window pixels (origin bottom-left, y up), what part of which texture it
/// shows, in what colour and how it blends.
struct PictureQuad {
    /// A GL texture name, not 0.
    unsigned int texture = 0;
    /// Four texture coordinate pairs (s, t), in the corners' order.
    const float* coords = nullptr;
    /// Window pixels, in drawing order around the quad: the corners that
    /// show coords' bottom-left, bottom-right, top-right, top-left pairs.
    Vec2 corners[4];
    /// Multiplies the texels; its alpha is the opacity.
    QuadColour colour{1.0f, 1.0f, 1.0f, 1.0f};
    BlendRule blend = BlendRule::Normal;
    /// The picture's colours are already multiplied by their alpha (a
    /// render target's): blended as such under every rule.
    bool premultiplied = false;
    /// What the quad shows of its picture, for fill saving; null: drawn
    /// whole whatever the picture.
    const ShownPicture* shown = nullptr;
    /// Left out when it lies wholly outside the window (it would fill no
    /// pixel); otherwise it still takes its place in the batches.
    bool skipOffWindow = false;
};

/// A textured quad placed by its centre along the window's axes (a
/// label's glyph): `size` pixels scaled by `scale` about `centre` (window
/// pixels).
struct CentredQuad {
    unsigned int texture = 0;
    const float* coords = nullptr;
    Vec2 centre;
    Vec2 size;
    Vec2 scale{1.0f, 1.0f};
    QuadColour colour{1.0f, 1.0f, 1.0f, 1.0f};
    BlendRule blend = BlendRule::Normal;
};

/// The one way into drawing for one engine: the director makes it once the
/// window exists and ends it before the window goes, so nothing of a frame
/// (the device mapping, the batches, the GL state they keep) outlives its
/// engine. A frame is beginFrame, what the nodes and overlays describe,
/// endFrame. The renderer alone maps window pixels to the device, decides
/// fill saving (FillPlanner), batches (QuadBatch), sets GL state and counts
/// the frame's drawing (FrameCounters).
///
/// Code of a game's own that issues GL (a node's draw() override, see
/// Node::draw) is bracketed by beginOwnGL and endOwnGL: what waits is drawn
/// first and the state the engine draws with is put back after.
///
/// The overlays over the scene (the view's status lines, the inspector's
/// figures) write with the engine's bitmap font through drawBitmapText,
/// which the renderer draws from the font's picture.
///
/// Main thread only, with the window's context current.
class Renderer final : public BitmapTextSink {
public:
    /// For a design of designSize pixels. Becomes current() until it ends.
    explicit Renderer(const Vec2& designSize);
    /// Drops what waits undrawn (the context may be going) and stops being
    /// current().
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The running engine's renderer; null when no engine runs.
    static Renderer* current();
    /// The same calls on current(), for code that may run when no engine
    /// does (a texture released after the engine ended): nothing then.
    static void closeCurrentState();
    static void flushCurrent();
    static void forgetTextureOfCurrent(unsigned int texture);

    /// Sets the viewport and clears the frame to clearColour (the bars of a
    /// letterbox to black), then the state the scene starts from: identity
    /// matrices, texturing on, blending and the alpha test off. Starts the
    /// frame's counters afresh.
    void beginFrame(GLView& view, const Color4B& clearColour);
    /// Draws what waits and leaves texturing off.
    void endFrame();

    /// From now until endTarget, draws into the framebuffer object
    /// `framebuffer` of width x height pixels, cleared to clearColour, the
    /// window pixels (0, 0) to `view` filling it (no letterbox), with the
    /// alpha kept by its own blend factors (BlendState::of). What waited is
    /// drawn first, where it was meant to go. Targets nest.
    void beginTarget(unsigned int framebuffer, int width, int height, const Vec2& view, const Color4B& clearColour);
    /// Draws what waits into the target and puts back the framebuffer, the
    /// viewport and the mapping drawn with before beginTarget.
    void endTarget();

    /// False, and nothing drawn, when the quad asks to be left out off the
    /// window and lies wholly outside it.
    bool drawPicture(const PictureQuad& quad);
    /// False, and nothing drawn, when the quad lies wholly outside.
    bool drawCentred(const CentredQuad& quad);
    /// `count` (a multiple of 3) corners of flat triangles, in window
    /// pixels, each with its colour; drawn in one call when not batched.
    void drawTriangles(const Vec2* corners, const QuadColour* colours, std::size_t count,
                       BlendRule blend = BlendRule::Normal);
    /// Leaves colour current, as a node that drew nothing visible would.
    void leaveColour(const QuadColour& colour);

    void prepareBitmapText() override { bitmapFont.prepare(); }
    /// Draws what waits first: the text goes over it.
    void drawBitmapText(const std::string& text, const Vec2& raster) override;
    int bitmapTextLayouts() const override { return bitmapFont.layouts(); }
    /// What is drawn from now on is in world pixels: every corner is taken
    /// through the camera's view before the device mapping.
    void setView(const ViewTransform& view)
    {
        cameraView = view;
        viewOn = true;
    }
    /// What is drawn from now on is in window pixels (the default).
    void clearView() { viewOn = false; }

    /// Before GL of anyone else's: draws what waits and closes the state.
    void beginOwnGL();
    /// After it: the state a game's draw() may count on (node.h).
    void endOwnGL();
    /// Puts back the state the one-at-a-time way leaves (code that may
    /// change GL state calls this first); what waits keeps waiting.
    void closeState() { batch.closeState(); }
    /// Draws what waits now.
    void flush() { batch.flush(); }
    /// Before the texture named `texture` is deleted.
    void forgetTexture(unsigned int texture) { batch.forgetTexture(texture); }

    /// The frame's drawing counts so far: draw calls, quads, unblended
    /// quads, nodes visited and their actions (the other fields 0).
    const FrameCounters& drawing() const { return batch.drawing(); }
    /// One node reached by the draw walk, stepping `actions` actions.
    void countVisit(int actions) { batch.countVisit(actions); }

    const DeviceMapping& mapping() const { return deviceMapping; }
    bool isBatching() const { return batch.isBatching(); }
    /// True while a picture quad's ShownPicture can change how it is drawn
    /// (see QuadBatch::isSavingFill); describing it may be left out
    /// otherwise.
    bool isSavingFill() const { return batch.isSavingFill(); }
    void setBatching(bool on) { batch.setBatching(on); }
    void setFillSaving(bool on) { batch.setFillSaving(on); }

private:
    static bool offWindow(const float device[8]);
    /// Identity matrices, texturing on, blending and the alpha test off.
    static void putEntryState();
    /// The draws above under the camera's view.
    bool drawPictureViewed(const PictureQuad& quad);
    bool drawCentredViewed(const CentredQuad& quad);

    // What beginTarget replaced, to be put back by endTarget.
    struct OuterTarget {
        int framebuffer;
        int viewport[4];
        DeviceMapping mapping;
        bool oneToOne;
    };
    /// The blend state of the geometry described next.
    void useBlend(const BlendRule& blend, bool premultiplied)
    {
        batch.setBlend(BlendState::of(blend, premultiplied, !targets.empty()));
    }

    DeviceMapping deviceMapping;
    std::vector<OuterTarget> targets;
    FillPlanner planner;
    QuadBatch batch;
    BitmapFont bitmapFont;
    // The device corners of drawTriangles, grown to the largest list once.
    std::vector<float> trianglePositions;
    ViewTransform cameraView;
    bool viewOn = false;
    // drawTriangles' corners taken through the view.
    std::vector<Vec2> viewedCorners;
};

} // namespace plenko
