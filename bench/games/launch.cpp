// Whole games on the engine and on the peer, each a fresh process, measured
// in turn (engine, peer, peer, engine, ... : the order flips every round).
//
//   bench_games skimmo|catch --engine PROGRAM --peer PROGRAM --skimmo DIR
//               [--rounds 3] [--frames 600] [--warmup 30]
//
// Each program measures its own frames after the warm-up (frame-start
// intervals, CPU seconds per second of the whole process over the measured
// frames) and prints them as one JSON line; the launcher adds the peak
// resident set (wait4's ru_maxrss) and the round, and prints the line. Both
// programs of a round must report the same play trace: a peer that played a
// different game is no comparison, and the launcher fails.
//
// The programs run in a scratch folder that links Skimmo's "res/" and
// "3.ttf", after one unmeasured run each (the engine leaves "sin.dat" and its
// save file there, as a second start finds them). Sound goes to SDL's dummy
// driver (the engine) and OpenAL's null output (the peer): there is no sound
// card, and both still mix what they play.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "options.h"
#include "scratchdir.h"

extern char** environ;

namespace {

struct Result {
    bool ok = false;
    std::string line;
    double peakRssMb = 0.0;
};

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(&s[0]);
    result.push_back(nullptr);
    return result;
}

// The child's result line: the first line that starts a JSON object.
std::string resultLine(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("{\"bench\"", 0) == 0)
            return line;
    }
    return "";
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

Result run(std::vector<std::string> argv, const ScratchDir& dir)
{
    Result result;
    int channel[2];
    if (pipe(channel) != 0)
        return result;
    // The sound outputs replace any the caller set: the first of two
    // entries of one name is the one a program reads.
    const std::vector<std::string> sound{"SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"};
    std::vector<std::string> environment(sound);
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        if (variable.rfind("SDL_AUDIODRIVER=", 0) != 0 && variable.rfind("ALSOFT_DRIVERS=", 0) != 0)
            environment.push_back(variable);
    }
    const std::string errors = dir.file("stderr.txt");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(environment);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (spawned != 0) {
        close(channel[0]);
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        return result;
    }
    const std::string output = readAll(channel[0]);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.line = resultLine(output);
    result.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !result.line.empty();
    if (!result.ok) {
        std::ifstream text(errors);
        std::stringstream content;
        content << text.rdbuf();
        std::fprintf(stderr, "%s did not report a clean run (status %d); its standard error:\n%s", args[0], status,
                     content.str().c_str());
    }
    return result;
}

// The value of a string field in a JSON line ("" when absent).
std::string field(const std::string& line, const std::string& name)
{
    const std::string key = "\"" + name + "\": \"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + key.size();
    return line.substr(from, line.find('"', from) - from);
}

// The child's line with the launcher's figures added.
std::string annotated(const Result& result, int round)
{
    char extra[96];
    std::snprintf(extra, sizeof extra, ", \"round\": %d, \"peak_rss_mb\": %.3f}", round, result.peakRssMb);
    return result.line.substr(0, result.line.rfind('}')) + extra;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const std::string game = argc > 1 ? argv[1] : "";
    if (game != "skimmo" && game != "catch") {
        std::fprintf(stderr, "usage: bench_games skimmo|catch --engine PROGRAM --peer PROGRAM --skimmo DIR "
                             "[--rounds 3] [--frames 600] [--warmup 30]\n");
        return 2;
    }
    const std::string engine = std::filesystem::absolute(options.text("--engine", "")).string();
    const std::string peer = std::filesystem::absolute(options.text("--peer", "")).string();
    const std::string skimmoDir = std::filesystem::absolute(options.text("--skimmo", ".")).string();
    const int rounds = options.integer("--rounds", 3);
    const std::string frames = std::to_string(options.integer("--frames", 600));
    const std::string warmup = std::to_string(options.integer("--warmup", 30));

    ScratchDir dir;
    std::error_code ignored;
    std::filesystem::create_symlink(skimmoDir + "/res", dir.file("res"), ignored);
    std::filesystem::create_symlink(skimmoDir + "/3.ttf", dir.file("3.ttf"), ignored);
    const std::vector<std::string> engineArgs{engine, "--frames", frames, "--warmup", warmup};
    const std::vector<std::string> peerArgs{peer, "--frames", frames, "--warmup", warmup};

    if (!run(engineArgs, dir).ok || !run(peerArgs, dir).ok)
        return 1;
    for (int round = 1; round <= rounds; ++round) {
        Result ours;
        Result theirs;
        if (round % 2 == 1) {
            ours = run(engineArgs, dir);
            theirs = run(peerArgs, dir);
        } else {
            theirs = run(peerArgs, dir);
            ours = run(engineArgs, dir);
        }
        if (!ours.ok || !theirs.ok)
            return 1;
        if (field(ours.line, "trace") != field(theirs.line, "trace")) {
            std::fprintf(stderr, "%s: the peer played another game (trace %s against the engine's %s)\n", game.c_str(),
                         field(theirs.line, "trace").c_str(), field(ours.line, "trace").c_str());
            return 1;
        }
        std::printf("%s\n%s\n", annotated(ours, round).c_str(), annotated(theirs, round).c_str());
        std::fflush(stdout);
    }
    return 0;
}
