#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plenko/action/action.h"
#include "plenko/base/export.h"
#include "plenko/base/refptr.h"
#include "plenko/render/spritesheet.h"

namespace plenko {

class Node;
class Sprite;
class SpriteSheet;
class Texture2D;
struct SheetFrames;

/// An action that flips a sprite through a list of textures, one per fixed
/// delay (counted in 1/60 s steps), for a number of passes or for ever, and
/// can give the sprite its own texture back when it ends. It runs even while
/// paused.
///
/// Ownership: create() returns an autoreleased animation; Node::runAction
/// or AnimationCache::addAnimation keeps it. It holds one reference on each
/// frame texture and on the texture the sprite had when it was run; it does
/// not own the sprite. One animation object keeps its state (frame, loop
/// count, sprite) from one run to the next.
/// Failure: with no frames, or run on a node that is not a Sprite, it does
/// nothing. Frame-loop thread only.
class PLENKO_API Animation : public Action {
public:
    /// An empty animation (loops 1, restores the sprite's texture);
    /// autoreleased.
    static Animation* create();
    /// Releases the frames and the remembered texture.
    ~Animation() override;

    /// Appends the cached texture of fileName (loaded on first use) and
    /// retains it. A file that cannot be loaded gives an empty frame.
    void addFrameFile(std::string fileName);
    /// Appends the frame called name of sheet: the sheet's texture (retained)
    /// and the frame's region, so each step switches both. The sheet itself
    /// is not kept. An unknown name writes one Warning line and adds nothing;
    /// so does a null sheet; a sheet that did not load adds nothing (its
    /// failure was told when it was made). True when a frame was added.
    bool addFrameFromSheet(SpriteSheet* sheet, const std::string& name);
    /// addFrameFromSheet for each name in order; true when all were added.
    bool addFramesFromSheet(SpriteSheet* sheet, const std::vector<std::string>& names);
    /// Time each frame stays, in seconds.
    void setPerFrameDelay(float delay);
    /// A finite value L gives L + 2 passes over the frames; a negative value
    /// is stored as the largest int (for ever in practice).
    void setLoops(int loops);
    /// Whether the sprite gets its own texture back when the animation ends.
    void setOriginTexture(bool restore);

protected:
    PLENKO_TEST_ACCESS

    /// Use create(): no frames, loops 1, restores the sprite's texture.
    Animation();
    /// Takes node as the sprite to animate and retains its current texture,
    /// with the region or sheet frame it shows (releasing the one remembered
    /// from an earlier run). A node that is not a Sprite leaves the animation
    /// without a sprite.
    void setTarget(Node* node) override;
    /// One 1/60 s step; pause is not honoured.
    void update() override;
    /// Back to the first frame with no time spent in it; the count of
    /// passes is kept.
    void reset();
    /// Releases every frame texture and the remembered texture.
    void clear();

private:
    // A texture and what of it is shown: the whole picture, or a frame. A
    // sheet's frame also keeps the sheet and the name, so that a reloaded
    // sheet's frame of that name is shown.
    struct Shown {
        RefPtr<Texture2D> texture;
        bool hasFrame = false;
        SpriteSheet::Frame frame;
        std::shared_ptr<SheetFrames> sheet;
        std::string name;
    };
    // Gives the sprite what shown holds.
    void show(const Shown& shown);

    Sprite* sprite;
    bool restoreOrigin;
    std::vector<Shown> frames;
    int frameIndex;
    int loops;
    int loopCount;
    Shown origin;
};

} // namespace plenko
