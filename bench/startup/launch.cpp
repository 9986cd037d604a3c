// Start-up time and peak memory of Skimmo next to an SFML window program,
// each started as a fresh process, in turn.
//
//   bench_launch startup --skimmo DIR --probe LIB --peer PROGRAM [--runs 10]
//   bench_launch memory  --skimmo DIR --probe LIB --peer PROGRAM [--frames 600] [--runs 3]
//
// Start-up: from just before the process is spawned to the end of its first
// buffer swap (reported through a pipe by the preloaded probe for Skimmo, by
// the program itself for the peer). Memory: the peak resident set of the
// process (wait4's ru_maxrss) after the given number of frames; Skimmo plays
// a scripted round meanwhile. Skimmo runs from a scratch folder that links
// its "res/" and "3.ttf", after one unmeasured run that leaves "sin.dat" and
// the save file there, as a second start of the game finds them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchclock.h"
#include "options.h"
#include "scratchdir.h"
#include "stats.h"

extern char** environ;

namespace {

struct Outcome {
    bool ok = false;
    double firstSwapMs = 0.0;
    double peakRssMb = 0.0;
};

struct Launch {
    std::vector<std::string> argv;
    std::vector<std::string> extraEnvironment;
};

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(&s[0]);
    result.push_back(nullptr);
    return result;
}

// The first "<frame> <ns>" line the child writes, or -1.
long long readFirstSwap(int fd)
{
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    long frame = 0;
    long long ns = -1;
    if (std::sscanf(text.c_str(), "%ld %lld", &frame, &ns) != 2 || frame != 1)
        return -1;
    return ns;
}

Outcome run(Launch launch)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.push_back(*entry);
    environment.push_back("PLENKO_PROBE_FD=" + std::to_string(channel[1]));
    environment.push_back("SDL_AUDIODRIVER=dummy");
    for (const std::string& extra : launch.extraEnvironment)
        environment.push_back(extra);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv = pointers(launch.argv);
    std::vector<char*> envp = pointers(environment);
    Outcome outcome;
    pid_t child = 0;
    const long long start = benchclock::wallNs();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (spawned != 0) {
        close(channel[0]);
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return outcome;
    }
    const long long firstSwap = readFirstSwap(channel[0]);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    outcome.ok = firstSwap > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.firstSwapMs = static_cast<double>(firstSwap - start) / 1.0e6;
    outcome.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!outcome.ok)
        std::fprintf(stderr, "%s did not report a clean run (status %d)\n", argv[0], status);
    return outcome;
}

// Skimmo's run folder without its writable files: "res/" and "3.ttf" are
// linked, so "sin.dat" and the save file land in the scratch folder.
void prepareRunFolder(const ScratchDir& dir, const std::string& skimmoDir)
{
    std::error_code ignored;
    std::filesystem::create_symlink(skimmoDir + "/res", dir.file("res"), ignored);
    std::filesystem::create_symlink(skimmoDir + "/3.ttf", dir.file("3.ttf"), ignored);
}

std::string list(const std::vector<double>& values)
{
    std::string text;
    for (double value : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%.3f", text.empty() ? "" : ", ", value);
        text += number;
    }
    return "[" + text + "]";
}

void print(const char* bench, const char* impl, const char* unit, int frames, const std::vector<double>& values)
{
    std::printf("{\"bench\": \"%s\", \"impl\": \"%s\", \"frames\": %d, \"%s_median\": %.3f, \"%s_min\": %.3f, "
                "\"runs\": %s}\n",
                bench, impl, frames, unit, stats::median(values), unit, stats::percentile(values, 0.0),
                list(values).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const bool memory = argc > 1 && std::string(argv[1]) == "memory";
    const std::string skimmoDir = std::filesystem::absolute(options.text("--skimmo", ".")).string();
    const std::string probe = std::filesystem::absolute(options.text("--probe", "libskimmoprobe.so")).string();
    const std::string peer = std::filesystem::absolute(options.text("--peer", "bench_sfml_window")).string();
    const int runs = options.integer("--runs", memory ? 3 : 10);
    const int frames = options.integer("--frames", 600);

    ScratchDir dir;
    prepareRunFolder(dir, skimmoDir);
    Launch skimmo{{skimmoDir + "/Skimmo"}, {"LD_PRELOAD=" + probe}};
    Launch window{{peer, "--frames", memory ? std::to_string(frames) : "1"}, {}};
    if (memory) {
        skimmo.extraEnvironment.push_back("PLENKO_PROBE_FRAMES=" + std::to_string(frames));
        skimmo.extraEnvironment.push_back("PLENKO_PROBE_PLAY=1");
    } else {
        skimmo.extraEnvironment.push_back("PLENKO_PROBE_FRAMES=1");
    }

    // Unmeasured first runs: "sin.dat", the save file and the page cache.
    if (!run(skimmo).ok || !run(window).ok)
        return 1;
    std::vector<double> skimmoValues;
    std::vector<double> windowValues;
    for (int i = 0; i < runs; ++i) {
        const Outcome a = run(skimmo);
        const Outcome b = run(window);
        if (!a.ok || !b.ok)
            return 1;
        skimmoValues.push_back(memory ? a.peakRssMb : a.firstSwapMs);
        windowValues.push_back(memory ? b.peakRssMb : b.firstSwapMs);
    }
    const char* bench = memory ? "memory" : "startup";
    const char* unit = memory ? "peak_rss_mb" : "first_swap_ms";
    const int measuredFrames = memory ? frames : 1;
    print(bench, "skimmo", unit, measuredFrames, skimmoValues);
    print(bench, "sfml", unit, measuredFrames, windowValues);
    return 0;
}
