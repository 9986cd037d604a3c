#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "plenko/base/keyevent.h"
#include "plenko/base/pointerevent.h"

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
    // The tree's node count from this frame on; -1 when it did not change.
    long nodeCount = -1;
    // (index in tree order, hash) of the nodes whose own hash changed.
    std::vector<std::pair<std::size_t, std::uint64_t>> nodes;
    std::uint64_t hash = 0;
};

// A whole recording: its header and its frames, 0 first. Internal.
struct Recording {
    std::uint64_t seed = 0;
    float width = 0.0f;
    float height = 0.0f;
    std::vector<RecordedFrame> frames;
};

} // namespace plenko
