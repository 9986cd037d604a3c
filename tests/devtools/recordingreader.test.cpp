// The reader of recordings: what a well-formed file gives a replay, frame by
// frame, which line a malformed one is refused at, what a file cut short
// keeps, the save store a header holds, and that it reads a stream one frame
// ahead instead of the whole file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "plenko/devtools/internal/recordingreader.h"

using namespace plenko;

namespace {

const std::string kHeader = "plenko-recording 1\nseed 18446744073709551615\nwindow 360 640\n";
const std::string kFrame0 = "0 nodes 1\n0 node 0 00000000000000aa\n0 hash 0000000000000000\n"; // lines 4-6

// What one reading gave. last starts as Refused, so a header that fails, after which next is not
// called, cannot pass for a file read to its end.
struct ReadBack {
    bool header = false;
    RecordingHeader recorded;
    std::vector<RecordedFrame> frames;
    RecordingReader::Next last = RecordingReader::Next::Refused;
    std::string error;
    std::string warning;
};

// Takes the stream by value and moves it into the reader. Frames are read only after a good
// header, while the error and warning are taken at the very end, when either stage may have set
// them.
ReadBack readAll(LineStream lines, RecordingLimits limits = {})
{
    ReadBack back;
    RecordingReader reader(std::move(lines), limits);
    back.header = reader.readHeader();
    back.recorded = reader.header();
    if (back.header) {
        RecordedFrame frame;
        // The same RecordedFrame goes back into next after being moved from, so next has to fill
        // it afresh each time.
        while ((back.last = reader.next(frame)) == RecordingReader::Next::Frame)
            back.frames.push_back(std::move(frame));
    }
    back.error = reader.error();
    back.warning = reader.warning();
    return back;
}

ReadBack readAll(const std::string& text, RecordingLimits limits = {})
{
    return readAll(LineStream(text), limits);
}

// A file can be refused in its header or in a later frame; last alone would not say which, but
// either one counts here.
bool refused(const ReadBack& back)
{
    return !back.header || back.last == RecordingReader::Next::Refused;
}

} // namespace

// The number a line starts with decides its frame, not its place: "1 press" stands before frame
// 0's hash and still belongs to frame 1, and the two lines after "2 hash" still belong to frame 2.
TEST(RecordingReader, GathersEachFramesLinesByNumberInTheirOrder)
{
    const ReadBack back = readAll(kHeader + "# a note, and a blank line\n\n"
                                            "0 cursor 10.5 20\n"
                                            "0 nodes 2\n"
                                            "0 node 0 00000000000000aa\n"
                                            "0 node 1 00000000000000bb\n"
                                            // moved here from frame 1
                                            "1 press left 1 2 shift+control\n"
                                            "0 hash 0123456789abcdef\n"
                                            "1 keydown 1 -\n"
                                            "1 text 955 alt\n"
                                            "1 hash fedcba9876543210\n"
                                            "2 hash 0000000000000001\n"
                                            // moved here from before its
                                            // frame's hash
                                            "2 release left 0.30000000000000004 2 -\n"
                                            "2 scroll 1 2 -0.5 3 super\n");
    ASSERT_FALSE(refused(back)) << back.error;
    EXPECT_EQ(back.warning, "");
    // The largest 64-bit seed, 18446744073709551615, comes back exactly; one more is refused in
    // the malformed cases below.
    EXPECT_EQ(back.recorded.seed, UINT64_MAX);
    EXPECT_EQ(back.recorded.width, 360.0f);
    EXPECT_FALSE(back.recorded.holdsStore);
    ASSERT_EQ(back.frames.size(), 3u);
    EXPECT_TRUE(back.frames[0].hasCursor);
    EXPECT_EQ(back.frames[0].cursorX, 10.5);
    EXPECT_EQ(back.frames[0].nodeCount, 2);
    ASSERT_EQ(back.frames[0].nodes.size(), 2u);
    // The digits are hexadecimal: 00000000000000bb is 0xbb.
    EXPECT_EQ(back.frames[0].nodes[1].second, 0xbbu);
    EXPECT_EQ(back.frames[0].hash, 0x0123456789abcdefu);
    EXPECT_TRUE(back.frames[0].pointers.empty());
    const RecordedFrame& one = back.frames[1];
    ASSERT_EQ(one.pointers.size(), 1u);
    EXPECT_EQ(one.pointers[0].kind, PointerEvent::Kind::Press);
    EXPECT_TRUE(one.pointers[0].modifiers.shift && one.pointers[0].modifiers.control);
    // Key presses and typed characters share one list, in file order, so the keydown comes first
    // and the text second.
    ASSERT_EQ(one.keys.size(), 2u);
    EXPECT_EQ(one.keys[0].key, KeyCode::SPACE);
    EXPECT_TRUE(one.keys[0].pressed);
    // The file gives the code point in decimal: 955 is 0x3bb.
    EXPECT_EQ(one.keys[1].character, U'\u03bb');
    EXPECT_TRUE(one.keys[1].modifiers.alt);
    // Without a "nodes" line the count is -1, which tells it from a count of 0. As readAll reuses
    // one RecordedFrame, this also shows that frame 0's count of 2 does not carry over.
    EXPECT_EQ(one.nodeCount, -1);
    const RecordedFrame& two = back.frames[2];
    ASSERT_EQ(two.pointers.size(), 2u);
    // In doubles 0.1 + 0.2 is 0.30000000000000004 and not 0.3, so an equal value here means the
    // last digit was not lost.
    EXPECT_EQ(two.pointers[0].x, 0.1 + 0.2); // every bit of the double
    EXPECT_EQ(two.pointers[1].scrollX, -0.5);
    EXPECT_TRUE(two.pointers[1].modifiers.super);
}

TEST(RecordingReader, GamepadLinesReadBackAsTheChangesTheyRecord)
{
    const ReadBack back = readAll(kHeader + "0 padconnect 7 Test%20Pad%25\n"
                                            "0 hash 0000000000000001\n"
                                            "1 paddown 7 14\n"
                                            "1 padaxis 7 5 0.30000001192092896\n"
                                            "1 padup 7 0\n"
                                            "1 paddisconnect 7\n"
                                            "1 hash 0000000000000002\n");
    ASSERT_FALSE(refused(back)) << back.error;
    ASSERT_EQ(back.frames.size(), 2u);
    ASSERT_EQ(back.frames[0].pads.size(), 1u);
    EXPECT_EQ(back.frames[0].pads[0].kind, GamepadEvent::Kind::Connected);
    EXPECT_EQ(back.frames[0].pads[0].id, 7);
    // Fields are split at spaces, so a space in a name is written %20 and the percent sign itself
    // %25.
    EXPECT_EQ(back.frames[0].pads[0].name, "Test Pad%");
    const std::vector<GamepadEvent>& pads = back.frames[1].pads;
    ASSERT_EQ(pads.size(), 4u);
    EXPECT_EQ(pads[0].kind, GamepadEvent::Kind::ButtonDown);
    // Button 14 is still accepted; 15 is refused as beyond the layout in the malformed cases.
    EXPECT_EQ(pads[0].button, GamepadButton::DpadRight);
    EXPECT_EQ(pads[1].axis, GamepadAxis::RightTrigger);
    // 0.3f has no exact decimal of its own length; the 17 digits in the file lead back to the same
    // float.
    EXPECT_EQ(pads[1].value, 0.3f); // every bit of the float
    EXPECT_EQ(pads[2].kind, GamepadEvent::Kind::ButtonUp);
    EXPECT_EQ(pads[3].kind, GamepadEvent::Kind::Disconnected);
}

TEST(RecordingReader, RefusesAMalformedFileNamingTheLine)
{
    // The frame number is left out, so "1" + hash makes the hash line of frame 1. Many cases end
    // with one, leaving the line under test as the only fault.
    const std::string hash = " hash 0000000000000000\n";
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", 1, "not a recording"},
        {"another file", "<?xml version=\"1.0\"?>\n", 1, "not a recording"},
        {"a later format", "plenko-recording 2\nseed 1\nwindow 1 1\n", 1, "format 2 is not known"},
        {"no seed", "plenko-recording 1\nwindow 360 640\n0 hash 0000000000000000\n", 2, "expected \"seed N\""},
        {"a seed too large", "plenko-recording 1\nseed 18446744073709551616\nwindow 360 640\n", 2, "seed"},
        {"a window without height", "plenko-recording 1\nseed 1\nwindow 360\n", 3, "window W H"},
        {"a negative frame", kHeader + "-1" + hash, 4, "frame \"-1\""},
        {"an unknown kind", kHeader + kFrame0 + "1 jump 3 4 -\n1" + hash, 7, "\"jump\" is not a kind"},
        {"a short hash", kHeader + kFrame0 + "1 hash 123\n", 7, "16 hex digits"},
        {"a hash of non-hex digits", kHeader + kFrame0 + "1 hash 0123456789abcdeg\n", 7, "16 hex digits"},
        {"two hashes in a frame", kHeader + kFrame0 + "0" + hash, 7, "a second \"hash\""},
        {"a missing frame", kHeader + kFrame0 + "2" + hash, 7, "frame 1 has no lines: frame 2 follows frame 0"},
        {"a frame without its hash", kHeader + kFrame0 + "1 move 1 2 -\n2" + hash, 7, "frame 1 has no \"hash\""},
        {"frames without hashes", kHeader + "0 nodes 0\n1 move 1 2 -\n2 move 1 2 -\n3 move 1 2 -\n", 4,
         "frame 0 has no \"hash\""},
        {"a node beyond the count", kHeader + kFrame0 + "1 node 1 0000000000000000\n1" + hash, 7, "beyond"},
        {"a button that is not", kHeader + kFrame0 + "1 press thumb 1 2 -\n1" + hash, 7, "button"},
        {"a position that is not a number", kHeader + kFrame0 + "1 move 1 nan -\n1" + hash, 7, "not a number"},
        {"a modifier twice", kHeader + kFrame0 + "1 move 1 2 shift+shift\n1" + hash, 7, "modifiers"},
        {"a key beyond the engine's", kHeader + kFrame0 + "1 keydown 9999 -\n1" + hash, 7, "key"},
        {"a character beyond Unicode", kHeader + kFrame0 + "1 text 1114112 -\n1" + hash, 7, "character"},
        {"a pad button beyond the layout", kHeader + kFrame0 + "1 paddown 1 15\n1" + hash, 7, "gamepad button"},
        {"a pad axis past its end", kHeader + kFrame0 + "1 padaxis 1 0 1.5\n1" + hash, 7, "axis value"},
        {"a pad name with a broken escape", kHeader + kFrame0 + "1 padconnect 1 Pad%2\n1" + hash, 7, "\"Pad%2\""},
        {"a pad kind that is not", kHeader + kFrame0 + "1 padjump 1\n1" + hash, 7, "\"padjump\" is not a kind"},
        {"a field too many", kHeader + kFrame0 + "1 hash 0000000000000000 extra\n", 7, "expected"},
        {"a zero byte", kHeader + kFrame0 + std::string("1 hash 00000000\0", 16) + "00000000\n", 7, "zero byte"},
        {"a line two frames from its own", kHeader + kFrame0 + "1" + hash + "2" + hash + "0 move 1 2 -\n", 9,
         "a line of frame 0 after the lines of frame 2"},
        {"junk after the header", kHeader + "Lorem ipsum dolor sit amet\n" + kFrame0, 4, "frame \"Lorem\""},
        {"a stored text with a broken escape", kHeader + "store\nkey best 1%2\n" + kFrame0, 5, "\"1%2\""},
        {"a key stored twice", kHeader + "store\nkey a 1\nkey b 2\nkey a 3\n" + kFrame0, 7, "\"a\" comes a second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadBack back = readAll(c.text);
        EXPECT_TRUE(refused(back));
        EXPECT_EQ(back.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << back.error;
        EXPECT_NE(back.error.find(c.says), std::string::npos) << back.error;
    }
}

TEST(RecordingReader, AnOversizedLineOrFrameIsRefusedAtItsLineWithTheWordCut)
{
    // Far longer than a line may be, to show that neither reading nor the message depends on a
    // word's full length.
    const std::string word(10 * 1024 * 1024, 'x');
    RecordingLimits small;
    small.frameBytes = 100;
    std::string bigFrame = kHeader;
    for (int i = 0; i < 10; ++i)
        bigFrame += "0 move 1 2 -\n"; // 13 bytes a line: the eighth passes 100
    struct Case {
        const char* what;
        std::string text;
        RecordingLimits limits;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"a 10 MB word",
         kHeader + kFrame0 + "1 " + word + "\n1 hash 0000000000000000\n",
         {},
         7,
         "longer than the 4 KiB a line may have (it starts \"1 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\")"},
        {"a long word within the line",
         kHeader + kFrame0 + "1 " + std::string(3000, 'k') + " 1 2\n",
         {},
         7,
         "\"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk... (3000 bytes)\" is not a kind"},
        {"a frame of valid lines past the frame limit", bigFrame, small, 11, "frame 0's lines pass the 100 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadBack back = readAll(c.text, c.limits);
        EXPECT_TRUE(refused(back));
        EXPECT_EQ(back.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << back.error;
        EXPECT_NE(back.error.find(c.says), std::string::npos) << back.error;
        // The search above would also pass if the long word were quoted in full elsewhere in the
        // message.
        EXPECT_LT(back.error.size(), 300u);
    }
}

TEST(RecordingReader, AFileCutShortReplaysEveryWholeFrameAndNamesWhereItWasCut)
{
    const std::string whole = kHeader + "0 nodes 0\n0 hash 0000000000000000\n1 move 1 2 -\n1 hash 0000000000000001\n";
    struct Case {
        const char* what;
        std::string text;
        std::size_t frames;
        const char* warning;
    };
    // Taking off five characters removes the line end and four digits of frame 1's hash, so only
    // frame 0 is whole. With frames 2 and 3 both begun, the warning names frame 2, the earliest
    // unfinished one, and neither is handed out.
    const Case cases[] = {
        {"whole", whole, 2, ""},
        {"cut inside the last hash line", whole.substr(0, whole.size() - 5), 1, "line 7 has no line end"},
        {"a frame begun but not ended", whole + "2 move 3 4 -\n", 2, "ends inside frame 2 (line 8 on)"},
        {"the last two frames begun", whole + "2 move 3 4 -\n3 move 3 4 -\n", 2, "ends inside frame 2 (line 8 on)"},
        {"no whole frame", kHeader + "0 nodes 0\n", 0, "ends inside frame 0 (line 4 on)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadBack back = readAll(c.text);
        // A file cut short ends with End, not Refused: the cut is told in the warning, and the
        // whole frames stay usable.
        ASSERT_EQ(back.last, RecordingReader::Next::End) << back.error;
        EXPECT_EQ(back.frames.size(), c.frames);
        // Every string contains the empty one, so a search could not show that there was no
        // warning; that case is compared exactly.
        if (*c.warning)
            EXPECT_NE(back.warning.find(c.warning), std::string::npos) << back.warning;
        else
            EXPECT_EQ(back.warning, "");
    }
}

TEST(RecordingReader, TheHeaderHoldsTheSaveStoreWithItsTextsWhole)
{
    const ReadBack back = readAll(kHeader +
                                  "store\n"
                                  "key best 12\n"
                                  "key name Ann%20%25%0A\n"
                                  "key long abc\n"
                                  "key long def\n" +
                                  kFrame0);
    ASSERT_FALSE(refused(back)) << back.error;
    EXPECT_TRUE(back.recorded.holdsStore);
    // The two "key long" lines are joined in order, abc and def giving abcdef, while a key
    // repeated after another key is refused. Escapes are undone, %0A to a line end.
    const SavedValues expected = {{"best", "12"}, {"name", "Ann %\n"}, {"long", "abcdef"}};
    EXPECT_EQ(back.recorded.store, expected);
    EXPECT_EQ(back.frames.size(), 1u);

    // A bare "store" line records an empty store, which is not the same as a header with no such
    // line, where holdsStore is false.
    const ReadBack empty = readAll(kHeader + "store\n" + kFrame0);
    ASSERT_FALSE(refused(empty)) << empty.error;
    EXPECT_TRUE(empty.recorded.holdsStore);
    EXPECT_TRUE(empty.recorded.store.empty());
}

TEST(RecordingReader, HandsOutAFrameOnceTheFrameAfterNextBeginsWithoutWaitingForTheEnd)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The rest of the file never comes while frame 0 is read: a reader that
    // wanted more than one frame ahead would find nothing and fail.
    ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    // Frames 0 and 1 are whole and frame 2 has only begun. That one line of frame 2 is what lets
    // frame 0 go out, as no line of frame 0 may come after it.
    const std::string start = kHeader + kFrame0 + "1 hash 0000000000000001\n2 move 1 2 -\n";
    ASSERT_EQ(write(ends[1], start.data(), start.size()), static_cast<ssize_t>(start.size()));
    // Braces, because with parentheses this line would be read as the declaration of a function.
    RecordingReader reader{LineStream(ends[0])};
    ASSERT_TRUE(reader.readHeader()) << reader.error();
    RecordedFrame frame;
    ASSERT_EQ(reader.next(frame), RecordingReader::Next::Frame) << reader.error();
    EXPECT_EQ(frame.nodeCount, 1);
    // The write end stays open until here. Closed sooner, a read past the text would find an end
    // of file instead of failing, and a reader going too far ahead could go unnoticed.
    close(ends[1]);
}
