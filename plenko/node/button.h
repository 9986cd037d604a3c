#pragma once

#include <functional>
#include <string>

#include "plenko/base/export.h"
#include "plenko/node/node.h"

namespace plenko {

class Event;
class EventTouchListener;
class Sprite;
class SpriteSheet;

/// A node made of two sprites, a normal and a pressed picture, that shows
/// the pressed one while the left mouse button is held over it and calls a
/// function when the press ends over it. The hit rectangle is the normal
/// picture's, scaled by its global scale, about the button's global
/// position; rotation is not taken into account; all four edges count.
///
/// Ownership: create() returns an autoreleased button. Its two sprites are
/// its children; its touch listener is kept by the event dispatcher, and
/// the button takes it off the dispatcher when destroyed. The callback may
/// destroy the button (for example by replacing the running scene): nothing
/// of the button is touched after it returns.
/// Failure: pictures that cannot be loaded give empty sprites (nothing
/// drawn, a 0 x 0 hit rectangle). Main thread only.
class PLENKO_API Button : public Node {
public:
    /// A button showing normalFile, pressedFile while pressed, that calls
    /// callback with itself on a release over it; autoreleased.
    static Button* create(const std::string& normalFile, const std::string& pressedFile,
                          std::function<void(Node*)> callback);
    /// The same with two frames of a sprite sheet, by name, as
    /// Sprite::createFromSheet shows them (a trimmed frame keeps its
    /// untrimmed size, which the hit test uses). The sprites retain the sheet.
    /// A null sheet, or a name it does not have, gives an empty sprite for
    /// that picture, with the Warning line createFromSheet writes.
    static Button* createFromSheet(SpriteSheet* sheet, const std::string& normalName, const std::string& pressedName,
                                   std::function<void(Node*)> callback);

    /// An empty button: no pictures, no listener, no callback.
    Button();
    /// Takes the listener off the dispatcher, then releases the sprites.
    ~Button() override;

    /// The normal picture's size in pixels, unscaled (the size the hit
    /// test scales); (0, 0) for an empty button.
    Vec2 getContentSize() const override;
    /// The normal picture as its sprite shows it (placed by the sprite's
    /// anchor point, not the button's); Rect() for an empty button. Its
    /// size is getContentSize() while the sprite keeps its own position,
    /// scale and rotation at their defaults, as the button leaves them.
    Rect getContentRect() const override;

private:
    PLENKO_TEST_ACCESS

    /// Takes the two sprites as children and starts listening.
    void initWithSprites(Sprite* normal, Sprite* pressed);
    bool hitTest();
    void showPressed(bool pressed);
    bool touchBegan();
    void touchMoved();
    void touchEnded();

    Sprite* normalSprite;
    Sprite* pressedSprite;
    EventTouchListener* listener;
    std::function<void(Node*)> callback;
};

} // namespace plenko
