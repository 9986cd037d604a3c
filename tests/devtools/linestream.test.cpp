// Lines read in a stream: whole lines, a last line without its end, a line
// past the cap (caught after reading no more than the cap and a chunk), in
// memory and from a file.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "plenko/devtools/internal/linestream.h"

using namespace plenko;

namespace {

using Result = LineStream::Result;

// Runs LineStream::next until it stops and compares each result and line with expected ones.
// readAll turns a stream into Steps, one per call, the last being the result that stopped it. The
// first test feeds it short texts held in memory; the second calls next itself on a file of about
// twenty thousand lines and then checks the line count.
struct Step {
    Result result;
    std::string line;
};

std::vector<Step> readAll(LineStream lines, std::size_t cap)
{
    std::vector<Step> steps;
    std::string line;
    for (;;) {
        const Result result = lines.next(line, cap);
        // What next leaves in line at End is not tested, so it is recorded as empty; for Cut and
        // TooLong the text is kept and compared.
        steps.push_back({result, result == Result::End ? "" : line});
        if (result != Result::Line)
            break;
    }
    // Once stopped it goes on answering the same.
    EXPECT_EQ(lines.next(line, cap), steps.back().result);
    return steps;
}

} // namespace

TEST(LineStream, GivesLinesUntilTheEndACutOrALineBeyondTheCap)
{
    struct Case {
        const char* what;
        std::string text;
        std::size_t cap;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"empty", "", 8, {{Result::End, ""}}},
        {"whole lines",
         "a\n\nbc\n",
         8,
         {{Result::Line, "a"}, {Result::Line, ""}, {Result::Line, "bc"}, {Result::End, ""}}},
        {"a last line without its end", "a\nbc", 8, {{Result::Line, "a"}, {Result::Cut, "bc"}}},
        {"a line of exactly the cap", "abcd\n", 4, {{Result::Line, "abcd"}, {Result::End, ""}}},
        {"a line past the cap", "ab\nabcde\n", 4, {{Result::Line, "ab"}, {Result::TooLong, "abcd"}}},
        {"an unended line past the cap", "abcde", 4, {{Result::TooLong, "abcd"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Step> steps = readAll(LineStream(c.text), c.cap);
        // An assertion that stops the test, as the loop below uses one index for both vectors.
        ASSERT_EQ(steps.size(), c.steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].result, c.steps[i].result) << i;
            EXPECT_EQ(steps[i].line, c.steps[i].line) << i;
        }
    }
}

TEST(LineStream, ReadsAFileAcrossItsChunksAndNumbersItsLines)
{
    testsupport::TempDir dir;
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += std::to_string(i) + " move 1 2 -\n";
    // Far past the cap of 4096 used below, so only the line's first 4096 characters come back,
    // with TooLong.
    text += std::string(100000, 'w') + "\n";
    ASSERT_TRUE(testsupport::writeFile(dir.file("a.rec"), text));
    LineStream lines(open(dir.file("a.rec").c_str(), O_RDONLY | O_CLOEXEC));
    std::string line;
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(lines.next(line, 4096), Result::Line) << i;
        ASSERT_EQ(line, std::to_string(i) + " move 1 2 -");
    }
    EXPECT_EQ(lines.next(line, 4096), Result::TooLong);
    EXPECT_EQ(line, std::string(4096, 'w'));
    // The line that was too long is counted too: 20000 whole lines and this one.
    EXPECT_EQ(lines.lineNumber(), 20001);
}
