#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plenko/base/export.h"
#include "plenko/base/rect.h"
#include "plenko/base/ref.h"
#include "plenko/base/refptr.h"
#include "plenko/base/vec2.h"

namespace plenko {

class Animation;
class Sprite;
class Texture2D;
struct SheetFrames;

/// Many named pictures packed into one picture file, described by a JSON
/// file as sheet packers write it: "frames" either an object keyed by frame
/// name or an array of objects with a "filename"; each frame with "frame"
/// {x, y, w, h}, and optionally "rotated", "trimmed", "spriteSourceSize"
/// {x, y, w, h} and "sourceSize" {w, h}; "meta" {"image"} names the picture,
/// relative to the JSON file's folder. Sprites (Sprite::createFromSheet) and
/// animations (Animation::addFrameFromSheet) show its frames, all from one
/// texture.
///
/// Ownership: reference counted; create() returns an autoreleased sheet
/// that holds one reference on its texture (the texture cache holds
/// another). Sprites and animations made from it keep the texture, not the
/// sheet: the sheet may go once they are made. With live reload on
/// (Director::setWatchResources), a change of the JSON file or of its
/// picture loads the sheet again, and they take the new frame of the same
/// name (one that no longer exists leaves them as they were).
/// Failure: a sheet that cannot be used (unreadable, not a regular file, over
/// 16 MiB counted on the bytes read, not JSON, a missing or mistyped field, a
/// frame outside its picture, a picture that does not load) writes one
/// Warning line naming the JSON file and the reason (frame names from the
/// file quoted with control bytes escaped), and is empty: no frames, no
/// texture, isLoaded() false. Nothing throws.
/// Frame-loop thread only: loading uploads the picture (GL context current).
class PLENKO_API SpriteSheet : public Ref {
public:
    /// Where one frame lies in the sheet's picture and how it is shown.
    struct Frame {
        /// The frame's pixels in the picture, in picture pixels with the
        /// origin at the picture's top-left corner and y down. width and
        /// height are the frame's upright size; a rotated frame covers
        /// height x width pixels of the picture.
        Rect region;
        /// Stored turned 90 degrees clockwise in the picture; shown upright.
        bool rotated = false;
        /// The untrimmed picture's size in pixels: the size a sprite of this
        /// frame has.
        Vec2 sourceSize;
        /// Where the region's bottom-left corner sits within sourceSize, in
        /// pixels from the untrimmed picture's bottom-left corner (y up).
        /// (0, 0) for an untrimmed frame.
        Vec2 offset;
    };

    /// Loads jsonFile (looked up as ResourcePath describes when relative)
    /// and its picture through the texture cache. Autoreleased; never null:
    /// see the class comment for a sheet that cannot be used.
    static SpriteSheet* create(const std::string& jsonFile);

    /// True when the sheet loaded; false for the empty sheet of a failure.
    bool isLoaded() const;
    /// Whether a frame is called name.
    bool hasFrame(const std::string& name) const;
    /// The frame called name, or null (the pointer lives as long as the
    /// sheet, or until live reload loads the sheet again).
    const Frame* getFrame(const std::string& name) const;
    /// Every frame's name, sorted.
    std::vector<std::string> getFrameNames() const;
    /// The sheet's picture; null for a sheet that did not load. Not retained
    /// for the caller.
    Texture2D* getTexture2D() const;
    /// The JSON file's name as given to create().
    const std::string& getFileName() const;
    /// Why the sheet did not load (the reason its Warning line gave); ""
    /// for a sheet that loaded.
    const std::string& getError() const;

private:
    PLENKO_TEST_ACCESS
    // Keep the frames they show by name (sheetFrames()).
    friend class Sprite;
    friend class Animation;
    // Live reload (base/internal/reloadfamilies.h).
    friend void listLoadedSheets(std::vector<std::string>& names);
    friend bool reloadSheets(const std::string& path);

    SpriteSheet();
    /// Fills sheet from jsonFile; false (sheet left as it was) with the
    /// reason in `error`.
    static bool load(const std::string& jsonFile, SheetFrames& sheet, std::string& error);
    /// What the sheet loaded, shared with those showing its frames.
    const std::shared_ptr<SheetFrames>& sheetFrames() const;

    std::string _filename;
    std::string _error;
    std::shared_ptr<SheetFrames> _sheet;
};

} // namespace plenko
