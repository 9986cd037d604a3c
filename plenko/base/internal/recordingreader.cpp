/*
 * Turns the text of a recording into frames in two passes. First read() cuts the text into
 * numbered lines of words, gives the first three to readHeader and hands each later one to
 * readEvent, which adds it to the pending frame it names. Then collectFrames walks the pending
 * frames in ascending order, makes the checks that need all lines to be in, and moves the frames
 * into the recording. The helpers throw Refusal on bad input and so return only values that
 * passed; read() catches it, empties the recording and returns false.
 */
#include "plenko/base/internal/recordingreader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "plenko/base/keycode.h"

namespace plenko {

namespace {

// The largest node count or frame number taken: beyond any real game, and
// small enough that no count in a damaged file can ask for all the memory.
constexpr unsigned long kMaxCount = 1ul << 24;
// Keeps a frame number within a signed long, since collectFrames casts it to one to compare it
// with -1.
constexpr unsigned long kMaxFrame = INT_MAX;

struct Line {
    // Counts from 1 and includes blank and comment lines, so it matches what an editor shows.
    long number;
    // Never empty in a line that read() stores, so words[0] needs no check there.
    std::vector<std::string> words;
};

// A frame's lines while the file is read, with where they stood.
struct PendingFrame {
    RecordedFrame frame;
    long firstLine = 0;
    // 0 until the frame's "hash" line is seen, which works as a flag because real line numbers
    // start at 1.
    long hashLine = 0;
    // Runs parallel to frame.nodes, so that an index refused later in collectFrames can still name
    // its own line.
    std::vector<long> nodeLines;
};

// A reason a line is refused: thrown inside the reader only, caught by
// read(), which turns it into error().
struct Refusal {
    long line;
    std::string what;
};

[[noreturn]] void refuse(const Line& line, const std::string& what)
{
    throw Refusal{line.number, what};
}

std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // Counting '\r' as a separator lets a file with "\r\n" line ends read the same as one with
        // "\n".
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string holds an unspecified value, so it must be cleared before the
            // next word is gathered.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

bool allDigits(const std::string& text)
{
    // The largest 64-bit number, 18446744073709551615, has 20 digits; longer text is refused even
    // when it is only padded with zeros.
    if (text.empty() || text.size() > 20)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// strtoull on its own would take a sign, leading blanks or trailing letters, so allDigits decides
// first. What is left to catch is size: 99999999999999999999 has 20 digits and passes allDigits,
// but sets ERANGE. errno is cleared beforehand because a successful call leaves an old value in
// place.
unsigned long long wholeNumber(const Line& line, const std::string& text, unsigned long long max, const char* what)
{
    errno = 0;
    const unsigned long long value = allDigits(text) ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    if (!allDigits(text) || errno == ERANGE || value > max)
        refuse(line, std::string(what) + " \"" + text + "\" is not a whole number from 0 to " + std::to_string(max));
    return value;
}

double realNumber(const Line& line, const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the closing zero, so "1.5x" is refused; "inf" and "nan" do parse,
    // and isfinite turns them away.
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        refuse(line, "\"" + text + "\" is not a number");
    return value;
}

std::uint64_t hashValue(const Line& line, const std::string& text)
{
    // Exactly 16 hex digits fill 64 bits, so the conversion below cannot overflow and needs no
    // errno check.
    bool hex = text.size() == 16;
    for (char c : text)
        hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    if (!hex)
        refuse(line, "\"" + text + "\" is not a hash of 16 hex digits");
    return std::strtoull(text.c_str(), nullptr, 16);
}

KeyModifiers modifiersOf(const Line& line, const std::string& text)
{
    KeyModifiers modifiers;
    if (text == "-")
        return modifiers;
    std::stringstream names(text);
    std::string name;
    while (std::getline(names, name, '+')) {
        bool* flag = name == "shift"     ? &modifiers.shift
                     : name == "control" ? &modifiers.control
                     : name == "alt"     ? &modifiers.alt
                     : name == "super"   ? &modifiers.super
                                         : nullptr;
        // A null flag means an unknown name, or the empty one inside "shift++alt"; a flag already
        // true means a name given twice, as in "alt+alt".
        if (!flag || *flag)
            refuse(line, "\"" + text + "\" is not \"-\" or modifiers (shift, control, alt, super) joined by \"+\"");
        *flag = true;
    }
    // getline yields no empty name after a final "+", so "shift+" gets through the loop and has to
    // be caught here.
    if (text.empty() || text.back() == '+')
        refuse(line, "\"" + text + "\" is not \"-\" or modifiers (shift, control, alt, super) joined by \"+\"");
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
    // refuse never returns, so the function needs no value for this path.
    refuse(line, "\"" + text + "\" is not a button (left, right, middle)");
}

// The count includes the frame number, so "F nodes COUNT" is 3. Calling this before reading words
// beyond the kind is what keeps the fixed indices in readEvent within range.
void expectWords(const Line& line, std::size_t count, const char* form)
{
    if (line.words.size() != count)
        refuse(line, std::string("expected \"") + form + "\"");
}

void readHeader(const std::vector<Line>& lines, Recording& recording)
{
    static const Line kEnd{0, {}};
    const Line& magic = lines.size() > 0 ? lines[0] : kEnd;
    if (magic.words.size() != 2 || magic.words[0] != "plenko-recording")
        throw Refusal{magic.number ? magic.number : 1, "not a recording: it must start with \"plenko-recording 1\""};
    if (magic.words[1] != "1")
        refuse(magic, "recording format " + magic.words[1] + " is not known (this engine reads format 1)");
    // Must come before lines[1] and lines[2] are used below.
    if (lines.size() < 3)
        throw Refusal{magic.number, "the header must go on with \"seed N\" and \"window W H\""};
    const Line& seed = lines[1];
    if (seed.words.size() != 2 || seed.words[0] != "seed")
        refuse(seed, "expected \"seed N\"");
    recording.seed = wholeNumber(seed, seed.words[1], ULLONG_MAX, "seed");
    const Line& window = lines[2];
    if (window.words.size() != 3 || window.words[0] != "window")
        refuse(window, "expected \"window W H\"");
    recording.width = static_cast<float>(realNumber(window, window.words[1]));
    recording.height = static_cast<float>(realNumber(window, window.words[2]));
}

// xAt is the index of the X word, with Y right after it: 2 in most forms, 3 for press and release,
// where the button comes first. The modifiers are the last word in every pointer form.
PointerEvent pointerAt(const Line& line, PointerEvent::Kind kind, std::size_t xAt)
{
    PointerEvent event{kind, realNumber(line, line.words[xAt]), realNumber(line, line.words[xAt + 1])};
    event.modifiers = modifiersOf(line, line.words.back());
    return event;
}

// The line must have at least two words, which read() checks. Pointer and key events go to
// separate lists, each in the order its lines were read, so the order between a pointer event and
// a key event of one frame is not kept.
void readEvent(const Line& line, PendingFrame& pending)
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
        // The upper bound is the last value below KEY_COUNT, so the cast to KeyCode below stays
        // within the enum's range.
        const auto key = wholeNumber(line, line.words[2], static_cast<int>(KeyCode::KEY_COUNT) - 1, "key");
        KeyEvent event{static_cast<KeyCode>(key), kind == "keydown"};
        event.modifiers = modifiersOf(line, line.words[3]);
        frame.keys.push_back(event);
    } else if (kind == "text") {
        expectWords(line, 4, "F text CODEPOINT MODIFIERS");
        // 0x10FFFF is the highest Unicode code point.
        const auto codepoint = wholeNumber(line, line.words[2], 0x10FFFF, "character");
        if (codepoint == 0)
            refuse(line, "a typed character is never 0");
        KeyEvent event{KeyCode::UNKNOWN, false};
        event.modifiers = modifiersOf(line, line.words[3]);
        event.character = static_cast<char32_t>(codepoint);
        frame.keys.push_back(event);
    } else if (kind == "nodes") {
        expectWords(line, 3, "F nodes COUNT");
        // nodeCount is -1 until a "nodes" line sets it, so even a count of 0 is recognised as
        // already given.
        if (frame.nodeCount >= 0)
            refuse(line, "a second \"nodes\" line for frame " + line.words[0]);
        frame.nodeCount = static_cast<long>(wholeNumber(line, line.words[2], kMaxCount, "node count"));
    } else if (kind == "node") {
        expectWords(line, 4, "F node INDEX HASH");
        // Only the general limit applies here: the frame's "nodes" line, or that of an earlier
        // frame, may still follow, so the check against the real count waits for collectFrames.
        const auto index = wholeNumber(line, line.words[2], kMaxCount, "node index");
        frame.nodes.emplace_back(static_cast<std::size_t>(index), hashValue(line, line.words[3]));
        pending.nodeLines.push_back(line.number);
    } else if (kind == "hash") {
        expectWords(line, 3, "F hash HASH");
        if (pending.hashLine)
            refuse(line, "a second \"hash\" line for frame " + line.words[0]);
        frame.hash = hashValue(line, line.words[2]);
        pending.hashLine = line.number;
    } else {
        refuse(line, "\"" + kind + "\" is not a kind of line a recording holds");
    }
}

// Every frame up to the last hashed one, in order and whole; the node lines'
// indices within the count their frame has.
void collectFrames(std::map<unsigned long, PendingFrame>& pending, Recording& recording, std::string& warning)
{
    // Stays -1 when no frame has a hash, so even frame 0 then counts as unfinished and no frame is
    // kept.
    long lastHashed = -1;
    // The map iterates in ascending order, so the last assignment leaves the highest hashed frame.
    for (const auto& [number, frame] : pending)
        if (frame.hashLine)
            lastHashed = static_cast<long>(number);
    // Carried from frame to frame, because a frame without a "nodes" line keeps the count before
    // it. Until a first such line it is 0, so any node index is refused.
    std::size_t count = 0;
    for (auto& [number, frame] : pending) {
        const long at = static_cast<long>(number);
        // With hashes up to frame 4, a line for frame 5 ends the walk here with a warning, not an
        // error.
        if (at > lastHashed) {
            warning = "the recording ends inside frame " + std::to_string(at) + " (line " +
                      std::to_string(frame.firstLine) + " on): the lines after the last whole frame are dropped";
            break;
        }
        // Frames are stored without gaps, so the number stored so far is the next one due. With
        // lines for 0, 1 and 3, two frames are stored when 3 comes up, and frame 2 is reported as
        // having no lines.
        const long expected = static_cast<long>(recording.frames.size());
        if (at != expected)
            throw Refusal{frame.firstLine, "frame " + std::to_string(expected) + " has no lines: frame " +
                                               std::to_string(at) + " follows frame " + std::to_string(expected - 1)};
        if (!frame.hashLine)
            throw Refusal{frame.firstLine, "frame " + std::to_string(at) + " has no \"hash\" line"};
        if (frame.frame.nodeCount >= 0)
            count = static_cast<std::size_t>(frame.frame.nodeCount);
        for (std::size_t i = 0; i < frame.frame.nodes.size(); ++i)
            if (frame.frame.nodes[i].first >= count)
                throw Refusal{frame.nodeLines[i], "node " + std::to_string(frame.frame.nodes[i].first) +
                                                      " is beyond the frame's " + std::to_string(count) + " nodes"};
        recording.frames.push_back(std::move(frame.frame));
    }
}

} // namespace

bool RecordingReader::read(const std::string& text)
{
    // Clears what an earlier call left, so one reader can read several texts.
    _recording = Recording();
    _error.clear();
    _warning.clear();
    std::vector<Line> lines;
    long number = 0;
    std::size_t start = 0;
    bool cut = false;
    while (start < text.size()) {
        ++number;
        std::size_t end = text.find('\n', start);
        // A last line without its end may have lost characters and still look valid, as "12" cut
        // from "123" would, so it is dropped unparsed.
        if (end == std::string::npos) {
            cut = true;
            break;
        }
        const std::string content = text.substr(start, end - start);
        start = end + 1;
        // The C conversion functions stop at a zero byte and would take "1", a zero byte and "x"
        // for a plain 1, so such lines are refused before any parsing.
        if (content.find('\0') != std::string::npos) {
            _error = "line " + std::to_string(number) + ": a recording is text; this line holds a zero byte";
            return false;
        }
        std::vector<std::string> words = wordsOf(content);
        // wordsOf never yields an empty word, so words[0][0] exists; a '#' after leading blanks
        // also marks a comment.
        if (words.empty() || words[0][0] == '#')
            continue;
        lines.push_back(Line{number, std::move(words)});
    }
    try {
        readHeader(lines, _recording);
        std::map<unsigned long, PendingFrame> pending;
        for (std::size_t i = 3; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (line.words.size() < 2)
                refuse(line, "expected a frame number and what happened in it");
            const auto frame = static_cast<unsigned long>(wholeNumber(line, line.words[0], kMaxFrame, "frame"));
            PendingFrame& at = pending[frame];
            // 0 means that this line is the one that created the map entry.
            if (!at.firstLine)
                at.firstLine = line.number;
            readEvent(line, at);
        }
        collectFrames(pending, _recording, _warning);
    } catch (const Refusal& refusal) {
        _error = "line " + std::to_string(refusal.line) + ": " + refusal.what;
        _recording = Recording();
        return false;
    }
    // collectFrames may already have set a warning about an unfinished frame; the two are then
    // joined with "; ".
    if (cut) {
        const std::string cutLine = "line " + std::to_string(number) + " has no line end and is dropped";
        _warning = _warning.empty() ? "the recording is cut short: " + cutLine : _warning + "; " + cutLine;
    }
    return true;
}

} // namespace plenko
