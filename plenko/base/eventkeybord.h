#pragma once

#include <functional>

#include "plenko/base/event.h"
#include "plenko/base/export.h"
#include "plenko/base/keycode.h"
#include "plenko/base/vec2.h"

namespace plenko {

class EventDispatcher;

/// A keyboard listener bound to a node, with handlers its owner assigns
/// directly (empty ones are skipped). Key changes and typed characters
/// arrive in the order they happened. The modifier keys held (Shift,
/// Control, Alt, Super) are EventDispatcher::getModifiers() inside any
/// handler. Created autoreleased; addEventListener(KEYBOARD, listener)
/// takes the reference that keeps it alive. It is taken off its dispatcher
/// when removed or when its target node is destroyed, whichever comes first.
class PLENKO_API EventKeyBord : public Event {
public:
    /// A listener for target (no reference held), handlers empty;
    /// autoreleased.
    static EventKeyBord* create(Node* target);

    /// The pointer in node coordinates (origin bottom-left, y up): a key
    /// carries no position of its own.
    Vec2 getTouchGlobalPosition() override;

    /// Called with the target when a key goes down (auto-repeat is not
    /// reported).
    std::function<void(Node*, KeyCode)> onKeyPressed;
    /// Called with the target when a key goes up.
    std::function<void(Node*, KeyCode)> onKeyReleased;
    /// Called with the target and the Unicode code point of each character
    /// typed, as the keyboard's layout and the modifiers make it (Shift and
    /// a give 'A'), right after the key press that typed it. Keys that type
    /// nothing (arrows, Enter, Escape, Backspace, Tab) and keys typed with
    /// Control or Alt held give no call; a held key types again each time
    /// the keyboard repeats it.
    std::function<void(Node*, char32_t)> onTextEntered;

private:
    EventKeyBord();
};

} // namespace plenko
