#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "plenko/base/gamepad.h"
#include "plenko/base/keyevent.h"
#include "plenko/base/pointerevent.h"
#include "plenko/storage/internal/savedvalues.h"

namespace plenko {

// One frame of a recording as read back (RecordingReader): the input it was
// given and the scene it ended with. Internal.
struct RecordedFrame {
    // A "cursor" line: where the pointer stood when the recording began.
    bool hasCursor = false;
    double cursorX = 0.0;
    double cursorY = 0.0;
    std::vector<PointerEvent> pointers;
    std::vector<KeyEvent> keys;
    std::vector<GamepadEvent> pads;
    // The tree's node count from this frame on; -1 when it did not change.
    long nodeCount = -1;
    // (index in tree order, hash) of the nodes whose own hash changed.
    std::vector<std::pair<std::size_t, std::uint64_t>> nodes;
    std::uint64_t hash = 0;
};

// What a recording says before its frames. Internal.
struct RecordingHeader {
    std::uint64_t seed = 0;
    float width = 0.0f;
    float height = 0.0f;
    // False for recordings made before recordings kept the save store.
    bool holdsStore = false;
    SavedValues store;
};

// How much of a recording the reader holds at once. The defaults are far
// beyond what the engine writes; tests give small ones. Internal.
struct RecordingLimits {
    std::size_t lineBytes = 4 * 1024;
    // The bytes of one frame's lines; the reader holds two frames at most.
    std::size_t frameBytes = 2 * 1024 * 1024;
    // The bytes of the save store's lines.
    std::size_t storeBytes = 16 * 1024 * 1024;
};

} // namespace plenko
