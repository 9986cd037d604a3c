#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plenko/base/gamepad.h"
#include "plenko/base/keyevent.h"
#include "plenko/base/pointerevent.h"
#include "plenko/base/vec2.h"
#include "plenko/storage/internal/savedvalues.h"

namespace plenko {

class SceneHash;

// Writes a recording as the game runs (docs/recording-format.md): the
// header at once, then each frame's lines in one write at the frame's end,
// so a game killed at any moment leaves every whole frame before it. A
// frame's lines: its frame number, then what happened, "cursor" (once, at
// frame 0), the pointer's and the keys' records in delivery order, the node
// lines of the tree ("nodes" when the count changed, "node" for each node
// whose own hash changed since the last frame) and last its "hash" line.
// Internal.
class RecordingWriter {
public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Creates (or empties) the file at path and writes the header, with the
    // save store's values the game starts from. False, with one Warning
    // line naming the path and the reason, when it cannot: a path naming a
    // device, a FIFO, a socket or a directory is left as it was.
    bool open(const std::string& path, std::uint64_t seed, const Vec2& windowSize, const SavedValues& store);

    void addCursor(double x, double y);
    void addPointer(const PointerEvent& event);
    void addKey(const KeyEvent& event);
    void addGamepad(const GamepadEvent& event);
    // The scene as the frame ends; its lines close the frame.
    void addScene(const SceneHash& scene);
    // Writes the frame's lines and starts the next frame. False once a
    // write failed (one Warning line; nothing is written after it).
    bool endFrame();

    // The number of frames written.
    long frameCount() const { return _frame; }

private:
    void startLine();
    bool writeAll(const std::string& text);

    int _fd = -1;
    std::string _path;
    long _frame = 0;
    std::string _lines;
    std::vector<std::uint64_t> _lastNodes;
};

} // namespace plenko
