/*
 * Reads a recording line by line, checks every line and hands out whole frames. readHeader() comes
 * first and also reads the line after the header; next() then gives a frame per call. Lines pass
 * from nextLine() to take(), which files them under _current (frame _base) or _following (the one
 * after); a line of a later frame is held in _held and shows that _current is complete. finish()
 * checks that frame and moves both on by one. Refusals travel as exceptions to readHeader() or
 * next(), which turn them into _error and set _refused for good.
 */
#include "plenko/devtools/internal/recordingreader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "plenko/base/internal/logtext.h"
#include "plenko/base/internal/regularfile.h"
#include "plenko/base/keycode.h"
#include "plenko/devtools/internal/storedtext.h"

namespace plenko {

namespace {

using Line = RecordingReader::Line;
using Pending = RecordingReader::Pending;

// The largest node count taken: beyond any real game, and small enough that
// the node hashes a replay keeps for a damaged count stay a few MiB.
constexpr unsigned long kMaxCount = 1ul << 20;
// Far below what an unsigned long holds, so _base + 1 cannot wrap round.
constexpr unsigned long kMaxFrame = INT_MAX;

// A reason a line is refused: thrown inside the reader only, caught where a
// call of the reader ends, which turns it into error().
struct Refusal {
    // The line the message names. It need not be the one read last: finish() blames lines read
    // earlier.
    long line;
    std::string what;
};

// Marked noreturn, so a function with a result, such as buttonOf(), may end in a call of it.
[[noreturn]] void refuse(const Line& line, const std::string& what)
{
    throw Refusal{line.number, what};
}

std::string quoted(const std::string& text)
{
    return "\"" + quotableText(text) + "\"";
}

// Runs of blanks count as one, and "\r" is a blank, so a file with "\r\n" line ends reads the
// same. A line of blanks gives no words at all; no word is ever empty.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r", at);
        if (start == std::string::npos)
            break;
        std::size_t end = text.find_first_of(" \t\r", start);
        if (end == std::string::npos)
            end = text.size();
        words.emplace_back(text, start, end - start);
        at = end;
    }
    return words;
}

// strtoull would also take leading blanks and a sign, turning "-1" into a huge number, so only
// digits get through. 20 digits is the length of the largest 64-bit value; one that is too large
// at that length is left to the ERANGE test in wholeNumber().
bool allDigits(const std::string& text)
{
    if (text.empty() || text.size() > 20)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// max is the largest value allowed. With max 5, "5" and "05" pass, while "6", "+5" and an empty
// text are refused.
unsigned long long wholeNumber(const Line& line, const std::string& text, unsigned long long max, const char* what)
{
    errno = 0;
    const unsigned long long value = allDigits(text) ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    if (!allDigits(text) || errno == ERANGE || value > max)
        refuse(line,
               std::string(what) + " " + quoted(text) + " is not a whole number from 0 to " + std::to_string(max));
    return value;
}

double realNumber(const Line& line, const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The number must take up the whole word, so "1.5x" is refused. strtod also reads "nan" and
    // "inf", which isfinite() turns away: they would otherwise reach the game as positions.
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        refuse(line, quoted(text) + " is not a number");
    return value;
}

// Exactly 16 digits are 64 bits, so after this check strtoull can neither overflow nor meet a sign
// or a prefix.
std::uint64_t hashValue(const Line& line, const std::string& text)
{
    bool hex = text.size() == 16;
    for (char c : text)
        hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    if (!hex)
        refuse(line, quoted(text) + " is not a hash of 16 hex digits");
    return std::strtoull(text.c_str(), nullptr, 16);
}

KeyModifiers modifiersOf(const Line& line, const std::string& text)
{
    KeyModifiers modifiers;
    if (text == "-")
        return modifiers;
    const auto wrong = [&]() {
        refuse(line, quoted(text) + " is not \"-\" or modifiers (shift, control, alt, super) joined by \"+\"");
    };
    std::stringstream names(text);
    std::string name;
    while (std::getline(names, name, '+')) {
        bool* flag = name == "shift"     ? &modifiers.shift
                     : name == "control" ? &modifiers.control
                     : name == "alt"     ? &modifiers.alt
                     : name == "super"   ? &modifiers.super
                                         : nullptr;
        // A null flag is an unknown or empty name, as the middle of "shift++alt"; a flag already
        // set is a name given twice. wrong() throws, so the line below never writes through null.
        if (!flag || *flag)
            wrong();
        *flag = true;
    }
    // getline gives no empty last piece, so "shift+" would pass the loop as "shift", and an empty
    // text would pass as no modifiers.
    if (text.empty() || text.back() == '+')
        wrong();
    return modifiers;
}

MouseButton buttonOf(const Line& line, const std::string& text)
{
    if (text == "left")
        return MouseButton::Left;
    if (text == "right")
        return MouseButton::Right;
    if (text == "middle")
        return MouseButton::Middle;
    refuse(line, quoted(text) + " is not a button (left, right, middle)");
}

// An exact count, so the callers may index words up to it without further tests.
void expectWords(const Line& line, std::size_t count, const char* form)
{
    if (line.words.size() != count)
        refuse(line, std::string("expected \"") + form + "\"");
}

// Serves the pointer lines by where x stands, with y right after it and the modifiers last. In "12
// press left 10 20 -" x is word 3; in "12 move 10 20 -" it is word 2.
PointerEvent pointerAt(const Line& line, PointerEvent::Kind kind, std::size_t xAt)
{
    PointerEvent event{kind, realNumber(line, line.words[xAt]), realNumber(line, line.words[xAt + 1])};
    event.modifiers = modifiersOf(line, line.words.back());
    return event;
}

// A pad's id as SDL numbers its connections: never negative.
int padId(const Line& line, const std::string& text)
{
    return static_cast<int>(wholeNumber(line, text, 0x7FFFFFFF, "pad id"));
}

GamepadEvent gamepadEvent(const Line& line, const std::string& kind)
{
    GamepadEvent event;
    if (kind == "padconnect") {
        expectWords(line, 4, "F padconnect ID NAME");
        event.kind = GamepadEvent::Kind::Connected;
        if (!unescapeStoredText(line.words[3], event.name))
            refuse(line, quoted(line.words[3]) + " is not an escaped name");
    } else if (kind == "paddisconnect") {
        expectWords(line, 3, "F paddisconnect ID");
        event.kind = GamepadEvent::Kind::Disconnected;
    } else if (kind == "paddown" || kind == "padup") {
        expectWords(line, 4, "F paddown|padup ID BUTTON");
        event.kind = kind == "paddown" ? GamepadEvent::Kind::ButtonDown : GamepadEvent::Kind::ButtonUp;
        // Count is one past the last button, so the highest number taken is Count - 1 and the cast
        // gives a button of the enum. The axis below is bounded the same way.
        event.button = static_cast<GamepadButton>(
            wholeNumber(line, line.words[3], static_cast<int>(GamepadButton::Count) - 1, "gamepad button"));
    } else if (kind == "padaxis") {
        expectWords(line, 5, "F padaxis ID AXIS VALUE");
        event.kind = GamepadEvent::Kind::AxisMoved;
        event.axis = static_cast<GamepadAxis>(
            wholeNumber(line, line.words[3], static_cast<int>(GamepadAxis::Count) - 1, "gamepad axis"));
        const double value = realNumber(line, line.words[4]);
        // Tested as a double, before the conversion to float could round a value just past 1 onto
        // it.
        if (value < -1.0 || value > 1.0)
            refuse(line, quoted(line.words[4]) + " is not an axis value (-1 to 1)");
        event.value = static_cast<float>(value);
    } else {
        refuse(line, quoted(kind) + " is not a kind of line a recording holds");
    }
    // Word 2 exists here: each kind accepted above asked for at least three words.
    event.id = padId(line, line.words[2]);
    return event;
}

// Adds one line to its frame. take() has already made sure of two words and read the frame number.
// Pointer, key and pad events go to separate lists, so the order is kept within each list but not
// between them.
void readEvent(const Line& line, Pending& pending)
{
    RecordedFrame& frame = pending.frame;
    const std::string& kind = line.words[1];
    if (kind == "cursor") {
        expectWords(line, 4, "F cursor X Y");
        frame.hasCursor = true;
        frame.cursorX = realNumber(line, line.words[2]);
        frame.cursorY = realNumber(line, line.words[3]);
    } else if (kind == "move" || kind == "enter" || kind == "leave") {
        expectWords(line, 5, "F move|enter|leave X Y MODIFIERS");
        const PointerEvent::Kind pointerKind = kind == "move"    ? PointerEvent::Kind::Move
                                               : kind == "enter" ? PointerEvent::Kind::Enter
                                                                 : PointerEvent::Kind::Leave;
        frame.pointers.push_back(pointerAt(line, pointerKind, 2));
    } else if (kind == "press" || kind == "release") {
        expectWords(line, 6, "F press|release BUTTON X Y MODIFIERS");
        PointerEvent event =
            pointerAt(line, kind == "press" ? PointerEvent::Kind::Press : PointerEvent::Kind::Release, 3);
        event.button = buttonOf(line, line.words[2]);
        frame.pointers.push_back(event);
    } else if (kind == "scroll") {
        expectWords(line, 7, "F scroll X Y DX DY MODIFIERS");
        PointerEvent event = pointerAt(line, PointerEvent::Kind::Scroll, 2);
        event.scrollX = realNumber(line, line.words[4]);
        event.scrollY = realNumber(line, line.words[5]);
        frame.pointers.push_back(event);
    } else if (kind == "keydown" || kind == "keyup") {
        expectWords(line, 4, "F keydown|keyup KEY MODIFIERS");
        const auto key = wholeNumber(line, line.words[2], static_cast<int>(KeyCode::KEY_COUNT) - 1, "key");
        KeyEvent event{static_cast<KeyCode>(key), kind == "keydown"};
        event.modifiers = modifiersOf(line, line.words[3]);
        frame.keys.push_back(event);
    } else if (kind == "text") {
        expectWords(line, 4, "F text CODEPOINT MODIFIERS");
        const auto codepoint = wholeNumber(line, line.words[2], 0x10FFFF, "character");
        if (codepoint == 0)
            refuse(line, "a typed character is never 0");
        KeyEvent event{KeyCode::UNKNOWN, false};
        event.modifiers = modifiersOf(line, line.words[3]);
        event.character = static_cast<char32_t>(codepoint);
        frame.keys.push_back(event);
    } else if (kind.compare(0, 3, "pad") == 0) {
        frame.pads.push_back(gamepadEvent(line, kind));
    } else if (kind == "nodes") {
        expectWords(line, 3, "F nodes COUNT");
        // -1 stands for no "nodes" line yet, so 0 is a count like any other and a second line is
        // noticed after it too.
        if (frame.nodeCount >= 0)
            refuse(line, "a second \"nodes\" line for frame " + line.words[0]);
        frame.nodeCount = static_cast<long>(wholeNumber(line, line.words[2], kMaxCount, "node count"));
    } else if (kind == "node") {
        expectWords(line, 4, "F node INDEX HASH");
        // Held only against the overall limit here. The frame's own count may come from a later
        // line or an earlier frame, so finish() does the exact check.
        const auto index = wholeNumber(line, line.words[2], kMaxCount, "node index");
        frame.nodes.emplace_back(static_cast<std::size_t>(index), hashValue(line, line.words[3]));
        // Kept in step with frame.nodes, entry for entry, so that finish() can name the line of a
        // node out of range.
        pending.nodeLines.push_back(line.number);
    } else if (kind == "hash") {
        expectWords(line, 3, "F hash HASH");
        // Lines count from 1, so a hashLine of 0 means that the frame has no hash yet. finish()
        // and end() take a hash line as the mark of a whole frame.
        if (pending.hashLine)
            refuse(line, "a second \"hash\" line for frame " + line.words[0]);
        frame.hash = hashValue(line, line.words[2]);
        pending.hashLine = line.number;
    } else {
        refuse(line, quoted(kind) + " is not a kind of line a recording holds");
    }
}

} // namespace

RecordingReader::RecordingReader(LineStream lines, RecordingLimits limits) : _lines(std::move(lines)), _limits(limits)
{
}

// Gives the next line that says something, passing over blank lines and those starting with "#".
// False at the end of the text; a line that cannot be read at all is thrown as a Refusal.
bool RecordingReader::nextLine(Line& line)
{
    std::string text;
    for (;;) {
        switch (_lines.next(text, _limits.lineBytes)) {
        case LineStream::Result::Line:
            break;
        case LineStream::Result::End:
            return false;
        case LineStream::Result::Cut:
            // A last line without its line end may have lost part of a number and still look
            // right, so it is not parsed. end() mentions it in the warning.
            _cutLine = _lines.lineNumber();
            return false;
        case LineStream::Result::TooLong:
            throw Refusal{_lines.lineNumber(), "longer than the " + describeSize(_limits.lineBytes) +
                                                   " a line may have (it starts \"" +
                                                   quotableText(text.substr(0, 32), 32) + "...\")"};
        case LineStream::Result::Failed:
            // The stream counts only lines it has answered, and the failed read was for the one
            // after.
            throw Refusal{_lines.lineNumber() + 1, _lines.failure()};
        }
        line.number = _lines.lineNumber();
        // strtod stops at a zero byte, so "1" followed by a zero and more bytes would otherwise
        // pass as 1.
        if (text.find('\0') != std::string::npos)
            refuse(line, "a recording is text; this line holds a zero byte");
        // The line end is counted as well. The frame and store limits add these numbers up;
        // skipped lines do not count towards them.
        line.bytes = text.size() + 1;
        line.words = wordsOf(text);
        if (!line.words.empty() && line.words[0][0] != '#')
            return true;
    }
}

// The lines must come in the order magic, seed, window and, if present, store. On false _error
// says why, and next() answers Refused from then on.
bool RecordingReader::readHeader()
{
    _header = RecordingHeader();
    try {
        Line magic;
        if (!nextLine(magic) || magic.words.size() != 2 || magic.words[0] != "plenko-recording")
            throw Refusal{magic.number ? magic.number : 1,
                          "not a recording: it must start with \"plenko-recording 1\""};
        if (magic.words[1] != "1")
            refuse(magic,
                   "recording format " + quotableText(magic.words[1]) + " is not known (this engine reads format 1)");
        Line seed;
        if (!nextLine(seed))
            throw Refusal{magic.number, "the header must go on with \"seed N\" and \"window W H\""};
        if (seed.words.size() != 2 || seed.words[0] != "seed")
            refuse(seed, "expected \"seed N\"");
        _header.seed = wholeNumber(seed, seed.words[1], ULLONG_MAX, "seed");
        Line window;
        if (!nextLine(window))
            throw Refusal{seed.number, "the header must go on with \"window W H\""};
        if (window.words.size() != 3 || window.words[0] != "window")
            refuse(window, "expected \"window W H\"");
        _header.width = static_cast<float>(realNumber(window, window.words[1]));
        _header.height = static_cast<float>(realNumber(window, window.words[2]));
        Line line;
        bool more = nextLine(line);
        // No frame line can be mistaken for this one, since those start with a number.
        if (more && line.words.size() == 1 && line.words[0] == "store")
            readStore(line, more);
        // Nothing marks the end of the header, so the first frame line has been read by now. It is
        // filed or held here, or it would be lost. A recording without frames is accepted, and
        // next() then answers End.
        if (!more) {
            _atEnd = true;
        } else if (!take(line)) {
            _held = std::move(line);
            _holding = true;
        }
    } catch (const Refusal& refusal) {
        _error = "line " + std::to_string(refusal.line) + ": " + refusal.what;
        _refused = true;
        return false;
    }
    return true;
}

// Reads "key" lines until another kind of line or the end comes. That line stays in the caller's
// line, and more tells whether there is one, so no line is read twice.
void RecordingReader::readStore(Line& line, bool& more)
{
    _header.holdsStore = true;
    std::set<std::string> keys;
    std::size_t bytes = 0;
    std::string text;
    for (more = nextLine(line); more && line.words[0] == "key"; more = nextLine(line)) {
        expectWords(line, 3, "key KEY VALUE");
        bytes += line.bytes;
        // Tested before the text is stored, so what is kept stays within the limit.
        if (bytes > _limits.storeBytes)
            refuse(line, "the save store's lines pass the " + describeSize(_limits.storeBytes) +
                             " a recording's store may hold");
        if (!unescapeStoredText(line.words[2], text))
            refuse(line, quoted(line.words[2]) + " is not a stored text (a '%' stands before two hex digits)");
        const std::string& key = line.words[1];
        // A long text goes on over the next lines of its key.
        if (!_header.store.empty() && _header.store.back().first == key) {
            // Only neighbouring lines join: "key a x" then "key a y" give a the text "xy". With a
            // line of key b between them, the second a is refused below as a repeat.
            _header.store.back().second += text;
            continue;
        }
        if (!keys.insert(key).second)
            refuse(line, "the key " + quoted(key) + " comes a second time");
        _header.store.emplace_back(key, text);
    }
}

// Files a line under its frame. With _base 7, a line of frame 6 is refused, 7 goes to _current, 8
// to _following, and 9 gives false: the caller must hold it until finish() has moved on. Lines of
// 7 and 8 may therefore be mixed.
bool RecordingReader::take(const Line& line)
{
    if (line.words.size() < 2)
        refuse(line, "expected a frame number and what happened in it");
    const auto number = static_cast<unsigned long>(wholeNumber(line, line.words[0], kMaxFrame, "frame"));
    if (number < _base)
        refuse(line, "a line of frame " + line.words[0] + " after the lines of frame " + std::to_string(_base + 1) +
                         ": a frame's lines come before those of the frame after next");
    if (number > _base + 1)
        return false;
    Pending& pending = number == _base ? _current : _following;
    // Counted for each frame on its own and tested before parsing, so two frames' worth of lines
    // is the most that is held.
    pending.bytes += line.bytes;
    if (pending.bytes > _limits.frameBytes)
        refuse(line, "frame " + line.words[0] + "'s lines pass the " + describeSize(_limits.frameBytes) +
                         " a frame may hold");
    // 0 means that no line of the frame was seen; finish() and end() tell a missing frame from an
    // unfinished one by it.
    if (!pending.firstLine)
        pending.firstLine = line.number;
    readEvent(line, pending);
    return true;
}

// Checks _current, moves it out to the caller and makes _following the current frame.
// followingLine and followingFrame serve only the message about a missing frame: they name the
// later line that gave the gap away.
void RecordingReader::finish(RecordedFrame& frame, long followingLine, unsigned long followingFrame)
{
    if (!_current.firstLine) {
        // Lines of the very next frame are the closer proof of the gap, so they are named instead
        // of the caller's.
        if (_following.firstLine) {
            followingLine = _following.firstLine;
            followingFrame = _base + 1;
        }
        const std::string expected = std::to_string(_base);
        throw Refusal{followingLine, "frame " + expected + " has no lines: frame " + std::to_string(followingFrame) +
                                         " follows frame " + std::to_string(static_cast<long>(_base) - 1)};
    }
    if (!_current.hashLine)
        throw Refusal{_current.firstLine, "frame " + std::to_string(_base) + " has no \"hash\" line"};
    // The count stays in force until a later frame changes it, so a frame without a "nodes" line
    // is checked against the last one given.
    if (_current.frame.nodeCount >= 0)
        _nodeCount = static_cast<std::size_t>(_current.frame.nodeCount);
    // Indexes start at 0: with 10 nodes, 9 is the last one taken.
    for (std::size_t i = 0; i < _current.frame.nodes.size(); ++i)
        if (_current.frame.nodes[i].first >= _nodeCount)
            throw Refusal{_current.nodeLines[i], "node " + std::to_string(_current.frame.nodes[i].first) +
                                                     " is beyond the frame's " + std::to_string(_nodeCount) + " nodes"};
    frame = std::move(_current.frame);
    _current = std::move(_following);
    // Moving empties the lists but leaves plain numbers as they were. Without this reset the next
    // frame would start with the old line numbers and byte count, and seem to have its hash
    // already.
    _following = Pending();
    ++_base;
}

// Sets a warning, not an error: the frames before this one stay usable and the reader ends
// normally.
void RecordingReader::dropEnd(const Pending& from, unsigned long number)
{
    _warning = "the recording ends inside frame " + std::to_string(number) + " (line " +
               std::to_string(from.firstLine) + " on): the lines after the last whole frame are dropped";
}

// Called once the text has run out, once for each next(). Whole frames still pending are handed
// out one by one, since finish() brings _following forward; the call that finds none left settles
// the warnings and answers End.
RecordingReader::Next RecordingReader::end(RecordedFrame& frame)
{
    // Only the last two frames may be unfinished: what a game killed while
    // writing its last frame leaves.
    if (_current.hashLine) {
        // The zeros are never shown: a frame with a hash line has a first line, so the
        // missing-frame message cannot arise.
        finish(frame, 0, 0);
        return Next::Frame;
    }
    // _current has no hash here. If nothing whole comes after it, the unfinished end is dropped
    // with a warning. If _following is whole, the gap lies in the middle of the recording, and
    // finish() is called for its refusal, which it always throws in this case.
    if (_current.firstLine && !_following.hashLine)
        dropEnd(_current, _base);
    else if (!_current.firstLine && _following.firstLine && !_following.hashLine)
        dropEnd(_following, _base + 1);
    else if (_following.hashLine)
        finish(frame, _following.firstLine, _base + 1);
    if (_cutLine) {
        const std::string cutLine = "line " + std::to_string(_cutLine) + " has no line end and is dropped";
        // Both can hold at once: when the cut line was frame 12's hash, the frame counts as
        // unfinished and the line is added to the same warning.
        _warning = _warning.empty() ? "the recording is cut short: " + cutLine : _warning + "; " + cutLine;
        // Cleared so that a further call of next() does not add the line to the warning again.
        _cutLine = 0;
    }
    _current = Pending();
    _following = Pending();
    return Next::End;
}

// Gives the next whole frame. Lines are read until one belongs beyond _following or the text ends;
// only then can no more lines come for _current.
RecordingReader::Next RecordingReader::next(RecordedFrame& frame)
{
    if (_refused)
        return Next::Refused;
    try {
        while (!_holding && !_atEnd) {
            // _held also serves as the line being read. Its content matters after the loop only
            // when _holding is set.
            if (!nextLine(_held))
                _atEnd = true;
            else if (!take(_held))
                _holding = true;
        }
        if (!_holding)
            return end(frame);
        // take() has already checked this word as a frame number, so it is read again without
        // tests.
        const auto number = static_cast<unsigned long>(std::strtoul(_held.words[0].c_str(), nullptr, 10));
        finish(frame, _held.number, number);
        // finish() has raised _base, so the held line may fit now: with _base 7 and a held line of
        // frame 9, _base is 8 and the line goes to _following. A line of frame 12 stays held, and
        // a later call reports the gap before it.
        if (number == _base + 1) {
            _holding = false;
            take(_held);
        }
        return Next::Frame;
    } catch (const Refusal& refusal) {
        _error = "line " + std::to_string(refusal.line) + ": " + refusal.what;
        _refused = true;
        // No frame is given after a refusal, so the half-read ones are let go.
        _current = Pending();
        _following = Pending();
        return Next::Refused;
    }
}

} // namespace plenko
