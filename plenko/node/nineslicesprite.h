#pragma once

#include <string>

#include "plenko/base/color3b.h"
#include "plenko/base/export.h"
#include "plenko/base/rect.h"
#include "plenko/base/refptr.h"
#include "plenko/node/node.h"

namespace plenko {

class SpriteSheet;
class Texture2D;

/// How far in from each edge of a picture its corners reach, in picture
/// pixels: the four lines that cut it into nine parts.
struct SliceInsets {
    /// Width of the left corners and edge.
    float left = 0.0f;
    /// Width of the right corners and edge.
    float right = 0.0f;
    /// Height of the top corners and edge.
    float top = 0.0f;
    /// Height of the bottom corners and edge.
    float bottom = 0.0f;
};

/// A picture cut into nine parts that is resized without distorting its
/// corners (panels, buttons, speech bubbles): set a size with
/// setContentSize and the four corners keep their size in pixels, the
/// top and bottom edges stretch across, the left and right edges stretch up,
/// and the middle both ways; with setTiled(true) the edges and the middle
/// repeat their pixels instead (the last copy cut where the size ends).
///
/// The size starts as the picture's (or the sheet frame's region's). A size
/// smaller than two opposite insets shrinks those corners alike to fit,
/// leaving no edge between them. The node's scale and rotation apply to the
/// whole, as to a Sprite; it is tinted with setColor, faded by its opacity,
/// and blended by its BlendMode. A sheet frame is cut from its region (a
/// trimmed frame's insets count from the region, not the untrimmed size); a
/// frame stored turned in its sheet writes one Warning line and draws
/// nothing. Live reload of the picture file is followed; a reloaded sheet is
/// not (the frame's region stays as it was).
///
/// Ownership: the create functions return autoreleased nodes; the node holds
/// one reference on its texture. Failure: a picture that does not load (or
/// an unknown frame) draws nothing; the children still draw. Main thread
/// only.
class PLENKO_API NineSliceSprite : public Node {
public:
    /// The picture file fileName (through the texture cache) cut by insets;
    /// autoreleased, never null.
    static NineSliceSprite* create(const std::string& fileName, const SliceInsets& insets);
    /// The frame called name of sheet cut by insets; autoreleased, never
    /// null. An unknown name writes one Warning line and draws nothing.
    static NineSliceSprite* createFromSheet(SpriteSheet* sheet, const std::string& name, const SliceInsets& insets);
    /// The whole of texture (a RenderTexture's, say) cut by insets; retains
    /// it. Autoreleased, never null; a null texture draws nothing.
    static NineSliceSprite* createWithTexture(Texture2D* texture, const SliceInsets& insets);
    ~NineSliceSprite() override;

    /// The size drawn, in pixels before scale: the corners keep their size
    /// within it. Negative sides are taken as 0.
    void setContentSize(const Vec2& size);
    /// The size set with setContentSize, or the picture's.
    Vec2 getContentSize() const override;
    /// The size placed by the anchor point: (-size * anchor, size).
    Rect getContentRect() const override;

    /// Cuts the picture along other lines (picture pixels; negative values
    /// are taken as 0). Insets that meet or cross leave that edge and the
    /// middle without pixels of their own: the corners share the picture.
    void setInsets(const SliceInsets& insets);
    /// The insets given.
    const SliceInsets& getInsets() const;
    /// Repeats the edges' and the middle's pixels (true) or stretches them
    /// (false, the default).
    void setTiled(bool tiled);
    /// Whether the edges and the middle repeat.
    bool isTiled() const;
    /// A tint multiplied with the picture's colours; white (the default)
    /// leaves them as they are.
    void setColor(const Color3B& color);
    /// The tint set with setColor.
    const Color3B& getColor() const;
    /// The texture shown; not retained for the caller.
    Texture2D* getTexture2D() const;

private:
    /// The nine parts (more when tiled) unless invisible; then the
    /// children.
    bool drawContent(const GlobalTransform& global) override;

    NineSliceSprite();
    /// Shows region (picture pixels, top-left origin, y down) of texture,
    /// or the whole picture when wholePicture.
    void show(Texture2D* shown, const Rect& region, bool wholePicture);
    /// The region cut, in picture pixels: the whole picture's unless a
    /// frame was given.
    Rect shownRegion() const;
    /// One quad: `to` in the node's pixels relative to its anchor, showing
    /// `from` of the picture (picture pixels, top-left origin, y down).
    void drawPart(const Rect& to, const Rect& from, const GlobalTransform& global) const;
    /// A part's quads along one axis: the whole stretched, or copies of
    /// `from`'s length cut at the end when tiled. Lengths and starts come in
    /// pairs (place, picture) per axis.
    void drawCell(const Rect& to, const Rect& from, bool tileX, bool tileY, const GlobalTransform& global) const;

    RefPtr<Texture2D> texture;
    bool whole;
    Rect region;
    bool drawable;
    Vec2 size;
    bool sized;
    SliceInsets insets;
    bool tiled;
    Color3B color;
};

} // namespace plenko
