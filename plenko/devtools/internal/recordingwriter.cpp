/*
 * Turns a run into text lines and appends them to one file descriptor. Opening checks the path and
 * builds the save store's lines before the file is touched, then writes the header at once. After
 * that the add calls gather lines in a buffer under the current frame number, and ending the frame
 * sends the buffer out and moves the number on. The scene must be added after the frame's input,
 * as its hash line closes the frame. A failed write closes the descriptor, which turns later
 * writes into quiet failures.
 */
#include "plenko/devtools/internal/recordingwriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/logtext.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/devtools/internal/recording.h"
#include "plenko/devtools/internal/scenehash.h"
#include "plenko/devtools/internal/storedtext.h"

namespace plenko {

namespace {

// Enough digits that every double reads back as the same double: a replay
// must hand the dispatcher exactly what the window system gave it.
std::string number(double value)
{
    // At 17 significant digits the longest double takes 24 characters, such as
    // -2.2250738585072014e-308, so 32 hold it with its terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Joins the held modifiers in a fixed order: shift and alt give "shift+alt". None gives "-", so
// the line still has a word in that place.
std::string modifiersText(const KeyModifiers& modifiers)
{
    std::string text;
    const auto add = [&text](bool held, const char* name) {
        if (!held)
            return;
        if (!text.empty())
            text += "+";
        text += name;
    };
    add(modifiers.shift, "shift");
    add(modifiers.control, "control");
    add(modifiers.alt, "alt");
    add(modifiers.super, "super");
    return text.empty() ? "-" : text;
}

const char* buttonName(MouseButton button)
{
    switch (button) {
    case MouseButton::Left:
        return "left";
    case MouseButton::Right:
        return "right";
    case MouseButton::Middle:
        return "middle";
    }
    return "left";
}

// The save store as the header's "store" and "key" lines. A long text goes
// over several lines of its key, each within the line length the reader
// takes; a store the reader would refuse leaves error set.
std::string storeLines(const SavedValues& store, std::string& error)
{
    // Default limits, while ReplaySession::open takes its limits from its caller; a replay with
    // smaller ones may refuse what passes here.
    const RecordingLimits limits;
    std::string lines = "store\n";
    for (const auto& [key, text] : store) {
        // The 8 covers "key ", the space after the key and the line end, 6 bytes in all, with 2 to
        // spare. For an oversized key the subtraction may wrap, but the next check returns before
        // room is used.
        const std::size_t room = limits.lineBytes - key.size() - 8;
        if (key.size() > limits.lineBytes / 2) {
            error = "the save store's key \"" + quotableText(key) + "\" is too long for a recording";
            return "";
        }
        const std::string word = escapeStoredText(text);
        // With room for 10, "abcdefghi%20" has its '%' tenth, so the piece is cut to 9 and the
        // next starts with "%20". In "abcdefgh%20" the '%' is ninth, so the piece is cut to 8.
        for (std::size_t at = 0; at < word.size();) {
            std::size_t size = std::min(room, word.size() - at);
            // A %XX is never split across lines.
            if (size < word.size() - at && word[at + size - 1] == '%')
                size -= 1;
            else if (size < word.size() - at && word[at + size - 2] == '%')
                size -= 2;
            lines += "key " + key + " " + word.substr(at, size) + "\n";
            at += size;
        }
    }
    if (lines.size() > limits.storeBytes)
        error = "the save store is larger than the " + describeSize(limits.storeBytes) + " a recording holds";
    return lines;
}

} // namespace

RecordingWriter::~RecordingWriter()
{
    // Lines gathered since the last endFrame() are not written here: a part of a frame never
    // reaches the file by this way.
    if (_fd >= 0)
        close(_fd);
}

bool RecordingWriter::open(const std::string& path, std::uint64_t seed, const Vec2& windowSize,
                           const SavedValues& store)
{
    _path = path;
    std::string refusal = refusalToReplace(path);
    // Built before the file is opened, because O_TRUNC empties it: a store that cannot be recorded
    // leaves an earlier recording at this path intact.
    const std::string stored = refusal.empty() ? storeLines(store, refusal) : "";
    if (!refusal.empty()) {
        logAt(LogLevel::Warning, "Cannot record to \"%s\": %s", path.c_str(), refusal.c_str());
        return false;
    }
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no reader, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. O_CLOEXEC closes the descriptor in programs the
    // process executes.
    _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (_fd < 0) {
        logAt(LogLevel::Warning, "Cannot record to \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Back to blocking writes, since writeAll() takes EAGAIN for a failure and would end the
    // recording.
    const int flags = ::fcntl(_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(_fd, F_SETFL, flags & ~O_NONBLOCK);
    char header[128];
    // Nine significant digits bring a float back exactly, which matters because
    // ReplaySession::open compares the window size with !=.
    std::snprintf(header, sizeof header, "plenko-recording 1\nseed %" PRIu64 "\nwindow %.9g %.9g\n", seed,
                  static_cast<double>(windowSize.x), static_cast<double>(windowSize.y));
    return writeAll(header + stored);
}

void RecordingWriter::startLine()
{
    _lines += std::to_string(_frame);
    _lines += ' ';
}

void RecordingWriter::addCursor(double x, double y)
{
    startLine();
    _lines += "cursor " + number(x) + " " + number(y) + "\n";
}

void RecordingWriter::addPointer(const PointerEvent& event)
{
    // Whatever the kind, the line ends with the modifiers word; a scroll puts its two amounts
    // between the position and that word.
    startLine();
    const std::string at = number(event.x) + " " + number(event.y);
    switch (event.kind) {
    case PointerEvent::Kind::Move:
        _lines += "move " + at;
        break;
    case PointerEvent::Kind::Press:
        _lines += std::string("press ") + buttonName(event.button) + " " + at;
        break;
    case PointerEvent::Kind::Release:
        _lines += std::string("release ") + buttonName(event.button) + " " + at;
        break;
    case PointerEvent::Kind::Scroll:
        _lines += "scroll " + at + " " + number(event.scrollX) + " " + number(event.scrollY);
        break;
    case PointerEvent::Kind::Enter:
        _lines += "enter " + at;
        break;
    case PointerEvent::Kind::Leave:
        _lines += "leave " + at;
        break;
    }
    _lines += " " + modifiersText(event.modifiers) + "\n";
}

void RecordingWriter::addKey(const KeyEvent& event)
{
    startLine();
    // A character is written as its number, 'A' as 65, so a typed space or line end cannot break
    // the line into other words.
    if (event.isText())
        _lines += "text " + std::to_string(static_cast<std::uint32_t>(event.character));
    else
        _lines += std::string(event.pressed ? "keydown " : "keyup ") + std::to_string(static_cast<int>(event.key));
    _lines += " " + modifiersText(event.modifiers) + "\n";
}

void RecordingWriter::addGamepad(const GamepadEvent& event)
{
    startLine();
    const std::string id = std::to_string(event.id);
    switch (event.kind) {
    case GamepadEvent::Kind::Connected:
        // The name is free text, so it goes through the same escaping as the store's values; raw
        // spaces would read as word breaks.
        _lines += "padconnect " + id + " " + escapeStoredText(event.name);
        break;
    case GamepadEvent::Kind::Disconnected:
        _lines += "paddisconnect " + id;
        break;
    case GamepadEvent::Kind::ButtonDown:
    case GamepadEvent::Kind::ButtonUp:
        _lines += std::string(event.kind == GamepadEvent::Kind::ButtonDown ? "paddown " : "padup ") + id + " " +
                  std::to_string(static_cast<int>(event.button));
        break;
    case GamepadEvent::Kind::AxisMoved:
        _lines += "padaxis " + id + " " + std::to_string(static_cast<int>(event.axis)) + " " +
                  number(static_cast<double>(event.value));
        break;
    }
    _lines += "\n";
}

// Writes the tree as changes by position. After nodes {a, b, c}, a scene {a, x} gives "nodes 2",
// "node 1 x" and the hash line. ReplaySession::endFrame rebuilds the full list from these, so
// leaving out a change would spoil its later frames too.
void RecordingWriter::addScene(const SceneHash& scene)
{
    const std::vector<std::uint64_t>& nodes = scene.nodes();
    // Frame 0 is named apart because an empty first scene has the same size as the still empty
    // _lastNodes, and its count would go unwritten.
    if (_frame == 0 || nodes.size() != _lastNodes.size()) {
        startLine();
        _lines += "nodes " + std::to_string(nodes.size()) + "\n";
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A position past the end of the last list has nothing to compare with, so a new node is
        // always written.
        if (i < _lastNodes.size() && _lastNodes[i] == nodes[i])
            continue;
        startLine();
        _lines += "node " + std::to_string(i) + " " + SceneHash::hex(nodes[i]) + "\n";
    }
    _lastNodes = nodes;
    startLine();
    _lines += "hash " + SceneHash::hex(scene.total()) + "\n";
}

bool RecordingWriter::endFrame()
{
    std::string lines;
    // The swap empties the buffer for the next frame whether or not the write succeeds.
    lines.swap(_lines);
    const bool written = writeAll(lines);
    // Counted after the write, so that a warning from writeAll() names the frame whose lines
    // failed.
    ++_frame;
    return written;
}

bool RecordingWriter::writeAll(const std::string& text)
{
    // Reached after a failure or without an open file; returning without a log line keeps the
    // warning to one.
    if (_fd < 0)
        return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(_fd, text.data() + done, text.size() - done);
        // A signal came before anything was written; the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, or the loop could spin without progress. It sets no errno,
        // hence the text of its own.
        if (written <= 0) {
            logAt(LogLevel::Warning, "Recording to \"%s\" stopped at frame %ld: %s", _path.c_str(), _frame,
                  written < 0 ? std::strerror(errno) : "nothing was written");
            close(_fd);
            // Stops later writes and keeps the destructor from closing the descriptor a second
            // time.
            _fd = -1;
            return false;
        }
        // A write may take part of the text: if 60 of 100 bytes went out, the next round offers
        // the last 40.
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace plenko
