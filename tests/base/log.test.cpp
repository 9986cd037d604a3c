/*
 * Checks where log lines go and how long ones are cut. Tests that need the real standard streams
 * run their body in a forked child whose two streams are pipes; the parent reads both to their end
 * and then checks the exit status. The overlong line is tested in this process with a LogCapture.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "logcapture.h"
#include "plenko/base/log.h"

using namespace plenko;

namespace {

struct StandardStreams {
    std::string err;
    std::string out;
};

std::string readAll(int fd)
{
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

// What `body` writes to the real standard error and standard output, run in
// a child process whose two streams are pipes back to this one.
StandardStreams writtenByChild(const std::function<void()>& body)
{
    int err[2], out[2];
    if (pipe(err) != 0 || pipe(out) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(err[0]);
        close(out[0]);
        body();
        // Leaves without flushing stdio, so the parent sees only what the logging calls themselves
        // have pushed out.
        _exit(0);
    }
    // A pipe reports end of file only when every write end is closed; with these left open here,
    // readAll() would wait for ever.
    close(err[1]);
    close(out[1]);
    StandardStreams streams;
    streams.err = readAll(err[0]); // small outputs: neither pipe fills
    streams.out = readAll(out[0]);
    close(err[0]);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return streams;
}

} // namespace

TEST(Log, FormatsToStandardErrorAndLog1ToStandardOutput)
{
    const StandardStreams streams = writtenByChild([] {
        log("value %d", 5);
        log1("%s", "100% sure");
    });
    EXPECT_EQ(streams.err, "value 5\n");
    EXPECT_EQ(streams.out, "100% sure\n");
}

TEST(Log, ACaptureTakesTheLinesAndGivesTheStreamsBackWhenItEnds)
{
    const StandardStreams streams = writtenByChild([] {
        {
            testsupport::LogCapture capture;
            log("hidden %d", 1);
            log1("hidden %d", 2);
            // A failed expectation in the child would not count in the parent, so a mismatch goes
            // out as exit status 1, which writtenByChild() reports.
            if (capture.err() != "hidden 1\n" || capture.out() != "hidden 2\n")
                _exit(1);
        }
        log("shown");
    });
    EXPECT_EQ(streams.err, "shown\n");
    EXPECT_EQ(streams.out, "");
}

TEST(Log, CutsALineThatDoesNotFitTheBuffer)
{
    std::string huge(7000000, 'x');
    testsupport::LogCapture capture;
    log("%s", huge.c_str());
    std::string err = capture.err();
    // 5999998 characters of the text plus the newline.
    EXPECT_EQ(err.size(), 5999999u);
    EXPECT_EQ(err.back(), '\n');
}

TEST(Library, NameAndVersion)
{
    EXPECT_STREQ(getName(), "Plenko");
    EXPECT_STREQ(getVersion(), "0.0.1 Alpha");
}
