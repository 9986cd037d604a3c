#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine.h"

extern char** environ;

namespace {

struct ChildRun {
    int status = -1;
    std::string output;
};

// Runs startup_child in the current folder with the given arguments and
// PLENKO_STARTUP_LOG naming logFile (unset when empty); its standard output
// is collected.
ChildRun runChild(const std::vector<std::string>& arguments, const std::string& logFile)
{
    std::vector<std::string> args{PLENKO_STARTUP_CHILD};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (logFile.empty())
        unsetenv("PLENKO_STARTUP_LOG");
    else
        setenv("PLENKO_STARTUP_LOG", logFile.c_str(), 1);

    ChildRun run;
    int channel[2];
    if (pipe(channel) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("PLENKO_STARTUP_LOG");
    close(channel[1]);
    if (spawned == 0) {
        char buffer[256];
        ssize_t got;
        while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
            run.output.append(buffer, static_cast<std::size_t>(got));
        waitpid(pid, &run.status, 0);
    }
    close(channel[0]);
    return run;
}

struct LogLine {
    std::string kind;
    std::string name;
    long long at = 0;
};

std::vector<LogLine> readLog(const std::string& file)
{
    std::vector<LogLine> lines;
    std::istringstream in(testsupport::readFile(file));
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        LogLine line;
        long long took = 0;
        fields >> line.kind >> line.name >> line.at;
        EXPECT_TRUE(line.kind == "mark" || (line.kind == "span" && (fields >> took) && took >= 0)) << text;
        EXPECT_TRUE(static_cast<bool>(fields)) << text;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> names(const std::vector<LogLine>& lines, const std::string& kind)
{
    std::vector<std::string> found;
    for (const LogLine& line : lines)
        if (line.kind == kind)
            found.push_back(line.name);
    return found;
}

// The child's own line, the last of its output (the engine may print others).
std::string lastLine(const std::string& output)
{
    const std::size_t end = output.empty() ? 0 : output.size() - 1;
    const std::size_t start = output.rfind('\n', end == 0 ? 0 : end - 1);
    return output.substr(start == std::string::npos ? 0 : start + 1);
}

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    for (const std::string& entry : list)
        if (entry == name)
            return true;
    return false;
}

const std::string kRunDir = testsupport::env("PLENKO_RUN_DIR");

TEST(StartupLog, EveryStepUpToTheFirstFrameIsLoggedOnceInOrderAndNothingAfter)
{
    testsupport::TempDir dir;
    const ChildRun run = runChild({kRunDir}, dir.file("startup.log"));
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;

    const std::vector<LogLine> lines = readLog(dir.file("startup.log"));
    // Three frames ran: the steps of the first one only.
    const std::vector<std::string> expected{"library",  "services", "window-system", "window", "scene", "run",
                                            "prepared", "frame",    "drawn",         "status", "swap"};
    EXPECT_EQ(names(lines, "mark"), expected);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_LE(lines[i - 1].at, lines[i].at) << lines[i].name;
    const std::vector<std::string> work = names(lines, "span");
    for (const char* done : {"picture", "upload", "sine-table", "status-font"})
        EXPECT_TRUE(contains(work, done)) << done;
}

// The sound and HTTP libraries, with the dozens they bring, are not loaded
// with the program: SDL_mixer comes with the sound device, which a thread
// opens while the game starts, and libcurl with the first request. A game
// that sends none never loads libcurl, and one that plays a sound and sends
// a request still hears it and gets its answer.
TEST(StartupLibraries, TheSoundAndHttpLibrariesAreLoadedByTheEngineWhenNeeded)
{
    testsupport::TempDir dir;
    const ChildRun quiet = runChild({kRunDir}, dir.file("quiet.log"));
    ASSERT_TRUE(WIFEXITED(quiet.status) && WEXITSTATUS(quiet.status) == 0) << quiet.status;
    const std::string libraries = lastLine(quiet.output);
    EXPECT_EQ(libraries.substr(0, 23), "before: mixer=0 curl=0 ") << quiet.output;
    EXPECT_EQ(libraries.substr(libraries.size() - 8), " curl=0\n") << quiet.output;

    const ChildRun used = runChild({kRunDir, "use"}, dir.file("used.log"));
    ASSERT_TRUE(WIFEXITED(used.status) && WEXITSTATUS(used.status) == 0) << used.status;
    EXPECT_EQ(lastLine(used.output), "before: mixer=0 curl=0 after: mixer=1 curl=1\n") << used.output;
    const std::vector<std::string> usedWork = names(readLog(dir.file("used.log")), "span");
    EXPECT_TRUE(contains(usedWork, "sound-device"));
    EXPECT_TRUE(contains(usedWork, "sound"));
}

} // namespace
