// Start-up time and peak memory of engine programs next to SFML programs,
// each started as a fresh process, in turn.
//
//   bench_launch startup   --skimmo DIR --probe LIB --peer PROGRAM [--runs 10]
//   bench_launch onesprite --engine PROGRAM --probe LIB --peer PROGRAM --picture FILE [--floor PROGRAM] [--runs 10]
//   bench_launch memory    --skimmo DIR --probe LIB --peer PROGRAM [--frames 600] [--runs 3]
//
// Start-up: from just before the process is spawned to the end of its first
// buffer swap (reported through a pipe by the preloaded probe for engine
// programs, by the program itself for the peer). "startup" compares Skimmo
// with an SFML window that only clears; "onesprite" compares the engine's
// one-sprite program with the same on SFML (both load the same picture) and,
// with --floor, a bare GLFW program doing the same with no engine: what the
// window library and the driver cost before the engine adds anything.
// The engine program also writes its start-up log (PLENKO_STARTUP_LOG), and
// the medians of its steps follow the timings: one JSON line on standard
// output, a table on standard error. The two programs take turns, the order
// flipping every round.
//
// Memory: the peak resident set of the process (wait4's ru_maxrss) after the
// given number of frames; Skimmo plays a scripted round meanwhile. The same
// runs give the CPU time a frame of play costs: each program also runs for
// one frame only, and the difference in CPU time (user + system, wait4) over
// the difference in run time leaves the start out.
//
// Every program runs from a scratch folder that links Skimmo's "res/" and
// "3.ttf", after one unmeasured run that leaves "sin.dat" and the save file
// there, as a second start finds them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchclock.h"
#include "options.h"
#include "scratchdir.h"
#include "startupbreakdown.h"
#include "stats.h"

extern char** environ;

namespace {

struct Outcome {
    bool ok = false;
    std::int64_t spawnNs = 0;
    std::int64_t firstSwapNs = 0;
    double firstSwapMs = 0.0;
    double peakRssMb = 0.0;
    double cpuSeconds = 0.0;
    std::int64_t endNs = 0;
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
    outcome.endNs = benchclock::wallNs();
    outcome.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1.0e6;
    outcome.ok = firstSwap > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.spawnNs = start;
    outcome.firstSwapNs = firstSwap;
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

// Runs the engine program with its start-up log in the scratch folder and
// adds the log to breakdown; a run without a log is a failed run.
Outcome runLogged(const Launch& launch, const ScratchDir& dir, StartupBreakdown& breakdown)
{
    const std::string logFile = dir.file("startup.log");
    std::filesystem::remove(logFile);
    Launch logged = launch;
    logged.extraEnvironment.push_back("PLENKO_STARTUP_LOG=" + logFile);
    Outcome outcome = run(logged);
    if (outcome.ok && !breakdown.addRun(logFile, outcome.spawnNs, outcome.firstSwapNs)) {
        std::fprintf(stderr, "%s wrote no start-up log\n", launch.argv[0].c_str());
        outcome.ok = false;
    }
    return outcome;
}

// Start-up of an engine program against its peer, interleaved; prints both
// timings and the engine's breakdown.
// A floor program, when given, runs in the same rounds after the pair.
int compareStartup(const char* bench, const char* impl, const Launch& engine, const Launch& peer, int runs,
                   const ScratchDir& dir, const Launch* floor = nullptr)
{
    // Unmeasured first runs: "sin.dat", the save file and the page cache.
    if (!run(engine).ok || !run(peer).ok || (floor && !run(*floor).ok))
        return 1;
    StartupBreakdown breakdown;
    std::vector<double> engineValues;
    std::vector<double> peerValues;
    std::vector<double> floorValues;
    for (int i = 0; i < runs; ++i) {
        Outcome a;
        Outcome b;
        if (i % 2 == 0) {
            a = runLogged(engine, dir, breakdown);
            b = run(peer);
        } else {
            b = run(peer);
            a = runLogged(engine, dir, breakdown);
        }
        if (!a.ok || !b.ok)
            return 1;
        engineValues.push_back(a.firstSwapMs);
        peerValues.push_back(b.firstSwapMs);
        if (floor) {
            const Outcome c = run(*floor);
            if (!c.ok)
                return 1;
            floorValues.push_back(c.firstSwapMs);
        }
    }
    print(bench, impl, "first_swap_ms", 1, engineValues);
    print(bench, "sfml", "first_swap_ms", 1, peerValues);
    if (floor)
        print(bench, "glfw", "first_swap_ms", 1, floorValues);
    std::printf("%s\n", breakdown.json(std::string(bench) + "_breakdown", impl).c_str());
    std::fprintf(stderr, "%s", breakdown.table(std::string(bench) + ", " + impl).c_str());
    return 0;
}

// CPU seconds per second of the frames a long run has beyond a one-frame run.
double cpuPerSecond(const Outcome& full, const Outcome& oneFrame)
{
    const double seconds =
        static_cast<double>((full.endNs - full.spawnNs) - (oneFrame.endNs - oneFrame.spawnNs)) / 1.0e9;
    return seconds > 0.0 ? (full.cpuSeconds - oneFrame.cpuSeconds) / seconds : 0.0;
}

// Peak memory and CPU per second of Skimmo playing against the peer window,
// interleaved.
int compareMemory(const Launch& skimmo, const Launch& skimmoOneFrame, const Launch& peer, const Launch& peerOneFrame,
                  int runs, int frames)
{
    if (!run(skimmo).ok || !run(peer).ok)
        return 1;
    std::vector<double> skimmoValues;
    std::vector<double> peerValues;
    std::vector<double> skimmoCpu;
    std::vector<double> peerCpu;
    for (int i = 0; i < runs; ++i) {
        const Outcome a = run(skimmo);
        const Outcome aOne = run(skimmoOneFrame);
        const Outcome b = run(peer);
        const Outcome bOne = run(peerOneFrame);
        if (!a.ok || !aOne.ok || !b.ok || !bOne.ok)
            return 1;
        skimmoValues.push_back(a.peakRssMb);
        peerValues.push_back(b.peakRssMb);
        skimmoCpu.push_back(cpuPerSecond(a, aOne));
        peerCpu.push_back(cpuPerSecond(b, bOne));
    }
    print("memory", "skimmo", "peak_rss_mb", frames, skimmoValues);
    print("memory", "sfml", "peak_rss_mb", frames, peerValues);
    print("playcpu", "skimmo", "cpu_per_second", frames, skimmoCpu);
    print("playcpu", "sfml", "cpu_per_second", frames, peerCpu);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool memory = mode == "memory";
    const std::string skimmoDir = std::filesystem::absolute(options.text("--skimmo", ".")).string();
    const std::string probe = std::filesystem::absolute(options.text("--probe", "libskimmoprobe.so")).string();
    const std::string peer = std::filesystem::absolute(options.text("--peer", "bench_sfml_window")).string();
    const int runs = options.integer("--runs", memory ? 3 : 10);
    const int frames = options.integer("--frames", 600);
    const std::string picture =
        std::filesystem::absolute(options.text("--picture", skimmoDir + "/res/bg_day.png")).string();
    const std::string engineProgram = std::filesystem::absolute(options.text("--engine", "bench_onesprite")).string();
    const std::string floorOption = options.text("--floor", "");
    const std::string floorProgram = floorOption.empty() ? "" : std::filesystem::absolute(floorOption).string();

    ScratchDir dir;
    prepareRunFolder(dir, skimmoDir);
    const std::string preload = "LD_PRELOAD=" + probe;
    if (mode == "onesprite") {
        const Launch engine{{engineProgram, "--picture", picture}, {preload, "PLENKO_PROBE_FRAMES=1"}};
        const Launch sfml{{peer, "--picture", picture, "--frames", "1"}, {}};
        if (floorProgram.empty())
            return compareStartup("onesprite", "engine", engine, sfml, runs, dir);
        const Launch floor{{floorProgram, "--picture", picture}, {}};
        return compareStartup("onesprite", "engine", engine, sfml, runs, dir, &floor);
    }
    if (mode == "startup") {
        const Launch skimmo{{skimmoDir + "/Skimmo"}, {preload, "PLENKO_PROBE_FRAMES=1"}};
        const Launch window{{peer, "--frames", "1"}, {}};
        return compareStartup("startup", "skimmo", skimmo, window, runs, dir);
    }
    if (memory) {
        const Launch skimmo{{skimmoDir + "/Skimmo"},
                            {preload, "PLENKO_PROBE_FRAMES=" + std::to_string(frames), "PLENKO_PROBE_PLAY=1"}};
        const Launch skimmoOneFrame{{skimmoDir + "/Skimmo"}, {preload, "PLENKO_PROBE_FRAMES=1", "PLENKO_PROBE_PLAY=1"}};
        const Launch window{{peer, "--frames", std::to_string(frames)}, {}};
        const Launch windowOneFrame{{peer, "--frames", "1"}, {}};
        return compareMemory(skimmo, skimmoOneFrame, window, windowOneFrame, runs, frames);
    }
    std::fprintf(stderr, "usage: bench_launch startup|onesprite|memory [options]\n");
    return 2;
}
