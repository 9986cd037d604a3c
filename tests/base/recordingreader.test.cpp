// The reader of recordings: what a well-formed file gives a replay, which
// line a malformed one is refused at, and what a file cut short keeps.
#include <gtest/gtest.h>

#include <string>

#include "plenko/base/internal/recordingreader.h"

using namespace plenko;

namespace {

const std::string kHeader = "plenko-recording 1\nseed 18446744073709551615\nwindow 360 640\n";

} // namespace

TEST(RecordingReader, GathersEachFramesLinesByNumberInTheirOrder)
{
    RecordingReader reader;
    ASSERT_TRUE(reader.read(kHeader + "# a note, and a blank line\n\n"
                                      "0 cursor 10.5 20\n"
                                      "0 nodes 2\n"
                                      "0 node 0 00000000000000aa\n"
                                      "0 node 1 00000000000000bb\n"
                                      "0 hash 0123456789abcdef\n"
                                      "1 press left 1 2 shift+control\n"
                                      "1 keydown 1 -\n"
                                      "1 text 955 alt\n"
                                      "1 hash fedcba9876543210\n"
                                      // frame 2 holds a line moved here from
                                      // after its hash: order within a frame
                                      // is file order
                                      "2 hash 0000000000000001\n"
                                      "2 release left 0.30000000000000004 2 -\n"
                                      "2 scroll 1 2 -0.5 3 super\n"))
        << reader.error();
    EXPECT_EQ(reader.warning(), "");
    const Recording& recording = reader.recording();
    EXPECT_EQ(recording.seed, UINT64_MAX);
    EXPECT_EQ(recording.width, 360.0f);
    // Frame 2 counts although its hash comes before its other lines: the frame number at the start
    // of a line decides where it goes, not the hash.
    ASSERT_EQ(recording.frames.size(), 3u);
    EXPECT_TRUE(recording.frames[0].hasCursor);
    EXPECT_EQ(recording.frames[0].cursorX, 10.5);
    EXPECT_EQ(recording.frames[0].nodeCount, 2);
    ASSERT_EQ(recording.frames[0].nodes.size(), 2u);
    // The id is read as hexadecimal, so sixteen digits ending in bb give 0xbb.
    EXPECT_EQ(recording.frames[0].nodes[1].second, 0xbbu);
    EXPECT_EQ(recording.frames[0].hash, 0x0123456789abcdefu);
    const RecordedFrame& one = recording.frames[1];
    // Pointer and key events go into separate lists: of frame 1's three events the press lands
    // here, and keydown and text share keys in file order.
    ASSERT_EQ(one.pointers.size(), 1u);
    EXPECT_EQ(one.pointers[0].kind, PointerEvent::Kind::Press);
    EXPECT_TRUE(one.pointers[0].modifiers.shift && one.pointers[0].modifiers.control);
    ASSERT_EQ(one.keys.size(), 2u);
    EXPECT_EQ(one.keys[0].key, KeyCode::SPACE);
    EXPECT_TRUE(one.keys[0].pressed);
    // The text line gives its character in decimal: 955 is 0x3bb, the Greek small lambda.
    EXPECT_EQ(one.keys[1].character, U'\u03bb');
    EXPECT_TRUE(one.keys[1].modifiers.alt);
    const RecordedFrame& two = recording.frames[2];
    ASSERT_EQ(two.pointers.size(), 2u);
    // In doubles 0.1 + 0.2 is 0.30000000000000004, not 0.3, so the exact comparison fails if the
    // reader rounds or goes through a float.
    EXPECT_EQ(two.pointers[0].x, 0.1 + 0.2); // every bit of the double
    EXPECT_EQ(two.pointers[1].scrollX, -0.5);
    EXPECT_TRUE(two.pointers[1].modifiers.super);
}

// Each text breaks one rule. The reader must refuse it, begin the error with the line at fault and
// keep no frames.
TEST(RecordingReader, RefusesAMalformedFileNamingTheLine)
{
    const std::string frame0 = "0 nodes 1\n0 node 0 00000000000000aa\n0 hash 0000000000000000\n"; // lines 4-6
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    // Several values sit one past a limit: 18446744073709551616 is 2^64, and 1114112 is 0x110000,
    // just after the last Unicode code point 0x10ffff. The zero byte case passes the length 16
    // because a string built from the bare literal would end before that byte.
    const Case cases[] = {
        {"empty", "", 1},
        {"another file", "<?xml version=\"1.0\"?>\n", 1},
        {"a later format", "plenko-recording 2\nseed 1\nwindow 1 1\n", 1},
        {"no seed", "plenko-recording 1\nwindow 360 640\n0 hash 0000000000000000\n", 2},
        {"a seed too large", "plenko-recording 1\nseed 18446744073709551616\nwindow 360 640\n", 2},
        {"a window without height", "plenko-recording 1\nseed 1\nwindow 360\n", 3},
        {"a negative frame", kHeader + "-1 hash 0000000000000000\n", 4},
        {"an unknown kind", kHeader + frame0 + "1 jump 3 4 -\n1 hash 0000000000000000\n", 7},
        {"a short hash", kHeader + frame0 + "1 hash 123\n", 7},
        {"a hash of non-hex digits", kHeader + frame0 + "1 hash 0123456789abcdeg\n", 7},
        {"two hashes in a frame", kHeader + frame0 + "0 hash 0000000000000000\n", 7},
        {"a missing frame", kHeader + frame0 + "2 hash 0000000000000000\n", 7},
        {"a frame without its hash", kHeader + frame0 + "1 move 1 2 -\n2 hash 0000000000000000\n", 7},
        {"a node beyond the count", kHeader + frame0 + "1 node 1 0000000000000000\n1 hash 0000000000000000\n", 7},
        {"a button that is not", kHeader + frame0 + "1 press thumb 1 2 -\n1 hash 0000000000000000\n", 7},
        {"a position that is not a number", kHeader + frame0 + "1 move 1 nan -\n1 hash 0000000000000000\n", 7},
        {"a modifier twice", kHeader + frame0 + "1 move 1 2 shift+shift\n1 hash 0000000000000000\n", 7},
        {"a key beyond the engine's", kHeader + frame0 + "1 keydown 9999 -\n1 hash 0000000000000000\n", 7},
        {"a character beyond Unicode", kHeader + frame0 + "1 text 1114112 -\n1 hash 0000000000000000\n", 7},
        {"a field too many", kHeader + frame0 + "1 hash 0000000000000000 extra\n", 7},
        {"a zero byte", kHeader + frame0 + std::string("1 hash 00000000\0", 16) + "00000000\n", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingReader reader;
        EXPECT_FALSE(reader.read(c.text));
        EXPECT_EQ(reader.error().rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << reader.error();
        // Frame 0 was whole in many of the cases, yet a refused file gives none of it.
        EXPECT_TRUE(reader.recording().frames.empty());
    }
}

TEST(RecordingReader, AFileCutShortReplaysEveryWholeFrameAndNamesWhereItWasCut)
{
    // Seven lines: three of header, then two for each frame. Cutting five characters takes the
    // line end and the last four hash digits, so frame 1 loses its hash and only frame 0 is left.
    const std::string whole = kHeader + "0 nodes 0\n0 hash 0000000000000000\n1 move 1 2 -\n1 hash 0000000000000001\n";
    struct Case {
        const char* what;
        std::string text;
        std::size_t frames;
        const char* warning;
    };
    const Case cases[] = {
        {"whole", whole, 2, ""},
        {"cut inside the last hash line", whole.substr(0, whole.size() - 5), 1, "line 7 has no line end"},
        {"a frame begun but not ended", whole + "2 move 3 4 -\n", 2, "ends inside frame 2 (line 8 on)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingReader reader;
        // A cut is not a refusal: read still succeeds, and the cut is told by warning() instead of
        // error().
        ASSERT_TRUE(reader.read(c.text)) << reader.error();
        EXPECT_EQ(reader.recording().frames.size(), c.frames);
        // Searching for an empty string succeeds in any text, so the case without a warning has to
        // compare for equality instead.
        if (*c.warning)
            EXPECT_NE(reader.warning().find(c.warning), std::string::npos) << reader.warning();
        else
            EXPECT_EQ(reader.warning(), "");
    }
}
