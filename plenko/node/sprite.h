#pragma once

#include <memory>
#include <string>

#include "plenko/base/color3b.h"
#include "plenko/base/export.h"
#include "plenko/base/refptr.h"
#include "plenko/node/node.h"
#include "plenko/render/spritesheet.h"

namespace plenko {

class Animation;
class Texture2D;
struct SheetFrames;
struct ShownPicture;

/// A node that shows one picture, or one region of a picture: a single
/// textured quad the size of the picture (or region), placed by the node's
/// global position, anchor point, scale and rotation, faded by its opacity
/// and optionally mirrored on either axis.
///
/// Regions are given in picture pixels with the origin at the picture's
/// top-left corner and y down, as image editors and sheet packers give them
/// (positions stay y up). A sprite of a sheet's frame (createFromSheet) has
/// the frame's untrimmed size and shows its region upright at its untrimmed
/// place. A region not wholly inside its picture writes one Warning line
/// naming the file and the region, and the sprite draws no quad.
///
/// Live reload (Director::setWatchResources) changes a sprite's picture
/// under it: a sprite showing the whole picture takes the new picture's
/// size and coordinates; one showing a region (setTextureRect) keeps the
/// region as it was asked, cut to the new picture (its size follows the
/// cut, and comes back whole when a later picture is large enough again);
/// one showing a sheet's frame (createFromSheet) takes the sheet's new
/// frame of that name, and keeps its frame when the name is gone. The
/// sprite takes the change as the file is reloaded, at the start of a
/// frame, before the game's updates run.
///
/// Ownership: create() returns an autoreleased sprite; a parent (addChild)
/// or another holder keeps it. The sprite holds one reference on its
/// texture for its whole life (the texture cache holds another).
/// Failure: a picture that cannot be loaded gives an empty texture (size
/// 0 x 0, texture id 0); such a sprite draws no quad but still steps its
/// actions and draws its children. Main thread only; draw() needs the GL
/// context current.
class PLENKO_API Sprite : public Node {
public:
    /// A sprite showing fileName, through the texture cache; autoreleased.
    /// Adds 1 to Ref::s_objectcount. Never null.
    static Sprite* create(const std::string& fileName);
    /// A sprite showing only `region` of fileName (picture pixels, top-left
    /// origin, y down); autoreleased, never null. Its size is the region's.
    /// Adds 1 to Ref::s_objectcount.
    static Sprite* create(const std::string& fileName, const Rect& region);
    /// A sprite showing the frame called name of sheet (which it does not
    /// keep: it holds the sheet's texture); autoreleased, never null. An
    /// unknown name writes one Warning line and gives a sprite that draws no
    /// quad; so does a sheet that did not load, whose failure was told when
    /// it was made. Adds 1 to Ref::s_objectcount.
    static Sprite* createFromSheet(SpriteSheet* sheet, const std::string& name);
    /// A sprite showing the whole of texture (a RenderTexture's, say),
    /// which it retains; autoreleased, never null. A null texture gives a
    /// sprite that draws no quad. Adds 1 to Ref::s_objectcount.
    static Sprite* createWithTexture(Texture2D* texture);
    /// Takes 1 off Ref::s_objectcount and releases the texture.
    ~Sprite() override;

    /// An older way of drawing the quad: no rotation, no mirroring, scale
    /// about the picture's centre, and neither actions nor children.
    void draw1();

    /// The size shown, in pixels, unscaled: the picture's (the texture's
    /// rect; (0, 0) for an empty texture), the region's, or a sheet frame's
    /// untrimmed size. This class's own name for getContentSize(), kept
    /// beside it: both give the same size.
    const Vec2& getSize() const;
    /// The size shown, as getSize() gives it (the name every node answers).
    Vec2 getContentSize() const override;
    /// The size placed by the anchor point: (-size * anchor, size). An
    /// empty texture gives Rect().
    Rect getContentRect() const override;
    /// The texture shown; not retained for the caller.
    Texture2D* getTexture2D() const;
    /// Shows the whole picture of texture: retains it, then releases the old
    /// one (setting the same texture again keeps it alive). A region or sheet
    /// frame shown before is dropped.
    void setTexture2D(Texture2D* texture);

    /// Shows only `region` of the current picture, in picture pixels with the
    /// origin at its top-left corner and y down; the sprite's size becomes
    /// the region's. A region not wholly inside the picture (or of no area)
    /// writes one Warning line and the sprite draws no quad until it is given
    /// another region, frame or texture.
    void setTextureRect(const Rect& region);
    /// The region shown, in picture pixels (top-left origin, y down): the
    /// whole picture, (0, 0, w, h), unless a region or frame was set. A
    /// rotated frame's region has its upright size.
    Rect getTextureRect() const;
    /// Shows frame of texture (a sheet's frame: region, rotation, trimming),
    /// or the whole picture when frame is null. Retains texture as
    /// setTexture2D does; the frame is copied. A frame outside the picture
    /// writes one Warning line and the sprite draws no quad.
    void setSpriteFrame(Texture2D* texture, const SpriteSheet::Frame* frame);
    /// The frame shown (owned by the sprite, valid until the next change), or
    /// null while the whole picture is shown.
    const SpriteSheet::Frame* getSpriteFrame() const;

    /// A tint multiplied with the picture's colours: white (the default)
    /// leaves them as they are, (255, 0, 0) keeps only their red. The
    /// opacity still fades the result.
    void setColor(const Color3B& color);
    /// The tint set with setColor; white by default.
    const Color3B& getColor() const;

    /// Whether the picture is mirrored left-right.
    bool getFlipX() const;
    /// Mirrors the picture left-right.
    void setFlipX(bool flip);
    /// Whether the picture is mirrored top-bottom.
    bool getFlipY() const;
    /// Mirrors the picture top-bottom.
    void setFlipY(bool flip);

private:
    /// The quad unless invisible (then nothing at all: no actions, no
    /// children); the actions step and the children are drawn on top.
    bool drawContent(const GlobalTransform& global) override;

    PLENKO_TEST_ACCESS
    // Shows sheet frames by name (showSheetFrame) and keeps the sprite's.
    friend class Animation;
    // Draws particles of the sprite's picture.
    friend class ParticleEmitter;

    Sprite();
    /// Shows the frame called name of sheet (it must have one), and takes
    /// the sheet's frame of that name again whenever the sheet is reloaded.
    void showSheetFrame(const std::shared_ptr<SheetFrames>& sheet, const std::string& name);
    /// Takes what live reload changed since the frame was worked out: the
    /// sheet's new frame, or the picture's new size (see the class comment).
    void followReloads();
    /// Listens to live reload's notices of the texture and the sheet a frame
    /// is cut from (none for a whole picture), and to no others.
    void listenForReloads();
    /// Moves one of the sprite's listenings from listened to wanted (null:
    /// none).
    void listenInstead(const void*& listened, const void* wanted);
    /// A notice's call: followReloads() of the sprite.
    static void takeReload(void* sprite);
    /// False for an empty texture or a region outside its picture: nothing
    /// to draw.
    bool hasPicture() const;
    /// Checks the frame against the picture and works out the texture
    /// coordinates of its region; warns when it does not fit.
    void applyFrame();
    /// Where the quad lies within the sprite's size (y up), mirrored with the
    /// flips, as corners in the order bottom-left, bottom-right, top-right,
    /// top-left, relative to the anchor point.
    void quadCorners(Vec2 corners[4]) const;
    /// The quad of draw(), placed by the sprite's global transform:
    /// turned, scaled, placed and mirrored; described to the renderer.
    void drawQuad(unsigned int textureId, const GlobalTransform& global);
    /// What the quad shows of its picture, for fill saving; a frame's
    /// coverage is read from its pixels once per frame shown.
    void describeShown(ShownPicture& shown);

    RefPtr<Texture2D> texture;
    bool flipX;
    bool flipY;
    Color3B color;
    // Shown instead of the whole picture when hasFrame.
    bool hasFrame;
    bool frameFits;
    SpriteSheet::Frame frame;
    // The texture coordinates of the frame's upright corners, in the order
    // of Texture2D::getCoord2fPoints.
    float frameCoords[8];
    // The frame's coverage, once describeShown() has read it.
    bool frameCoverageKnown;
    bool frameOpaque;
    Rect frameVisible;
    bool frameTexelPerPixel;
    // The texture's reload count when frameCoords were worked out.
    unsigned int seenReloads;
    // Set by setTextureRect: the region as asked, before any cut to a
    // reloaded picture.
    bool plainRegion;
    Rect askedRegion;
    // Set while a sheet's frame is shown by name.
    std::shared_ptr<SheetFrames> sheet;
    std::string sheetFrameName;
    unsigned int seenSheetGeneration;
    // What the sprite listens to for reload notices (listenForReloads).
    const void* listenedTexture;
    const void* listenedSheet;
};

} // namespace plenko
