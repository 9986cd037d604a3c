// Text labels: rebuilding a 32-character label at size 45 (its glyph objects
// made again; pictures it did not show before rendered by FreeType and
// uploaded), next to drawing the same label unchanged, which is what each
// rebuild also pays. Each pass ends with glFinish, so the renderer's work is
// inside the pass that caused it.
//
// Then labels of 64 KiB, 256 KiB and 1 MiB strings, each made and shown in
// one real frame of the director (its layout and draw, then the swap and
// glFinish); the time of that frame, the process's resident set before it
// and its peak while it ran (VmHWM, reset before each label once the heap's
// free pages went back) and the time to take the label down again. The
// engine's log level is Info there, as a game's would be: the per-glyph
// lines are Debug.
//
// Then measuring a label before its first draw (getContentSize right after
// the label is made, as a game centring it does) for the same strings.
//
// The label writes one line per glyph to standard output on every rebuild;
// that goes to /dev/null here, and the report to the real standard output.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "access/director_access.h"
#include "plenko/Plenko.h"
#include "scratchdir.h"

using namespace plenko;

namespace {

const char* const kStrings[2] = {"Score 0123456789 best 9876543210", "Level 5 of 9: the pipes get close"};

Text* s_label = nullptr;

void BM_TextRebuild(benchmark::State& state)
{
    int next = 0;
    for (auto _ : state) {
        s_label->setString(kStrings[next]);
        s_label->draw();
        glFinish();
        next ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TextDrawUnchanged(benchmark::State& state)
{
    s_label->setString(kStrings[0]);
    s_label->draw();
    for (auto _ : state) {
        s_label->draw();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
}

// Printable ASCII in a scattered order, so that neighbouring glyphs differ
// (each change of texture is a draw call of its own) while the label has
// only 95 distinct characters.
std::string longString(std::size_t bytes)
{
    std::string text(bytes, ' ');
    for (std::size_t i = 0; i < bytes; ++i)
        text[i] = static_cast<char>(32 + (i * 37) % 95);
    return text;
}

// A field of /proc/self/status in MiB: VmHWM (the peak resident set since
// the last resetPeakRss()) or VmRSS (now).
double statusMb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(field.size())) / 1024.0;
    }
    return 0.0;
}

// Hands the heap's free pages back first, so that what an earlier, larger
// label left free does not count as this one's.
void resetPeakRss()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TextLongStringFrame(benchmark::State& state)
{
    const std::string text = longString(static_cast<std::size_t>(state.range(0)));
    const LogLevel level = getLogLevel();
    setLogLevel(LogLevel::Info);
    Scene* scene = Director::getInstance()->getRunningScene();
    double peak = 0.0;
    double before = 0.0;
    double teardown = 0.0;
    for (auto _ : state) {
        resetPeakRss();
        before = std::max(before, statusMb("VmRSS:"));
        const auto start = std::chrono::steady_clock::now();
        Text* label = Text::create(text);
        label->setPosition(180.0f, 320.0f);
        scene->addChild(label);
        PlenkoTestAccess<Director>::mainLoop(Director::getInstance());
        glFinish();
        state.SetIterationTime(secondsSince(start));
        peak = std::max(peak, statusMb("VmHWM:"));

        const auto down = std::chrono::steady_clock::now();
        scene->removeChild(label, true);
        PlenkoTestAccess<Director>::mainLoop(Director::getInstance());
        teardown = std::max(teardown, secondsSince(down));
    }
    setLogLevel(level);
    state.counters["peak_rss_mb"] = peak;
    state.counters["rss_before_mb"] = before;
    state.counters["teardown_ms"] = teardown * 1e3;
    state.counters["glyphs"] = static_cast<double>(text.size());
}

// The label is made afresh each time, so nothing of an earlier measure is
// in the label itself; what the font's widths cost the first time is in
// the first repetition.
void BM_TextMeasureBeforeDraw(benchmark::State& state)
{
    const std::string text = longString(static_cast<std::size_t>(state.range(0)));
    float width = 0.0f;
    for (auto _ : state) {
        Text* label = Text::create(text);
        const auto start = std::chrono::steady_clock::now();
        width = label->getContentSize().x;
        state.SetIterationTime(secondsSince(start));
        AutoReleasePool::getInstance()->clear();
    }
    benchmark::DoNotOptimize(width);
    state.counters["glyphs"] = static_cast<double>(text.size());
}

BENCHMARK(BM_TextRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextDrawUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLongStringFrame)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextMeasureBeforeDraw)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

std::string fontFile()
{
    const char* configured = std::getenv("PLENKO_FONT_FILE");
    return configured ? configured : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ScratchDir dir;
    std::error_code failed;
    std::filesystem::copy_file(fontFile(), dir.file("3.ttf"), failed);
    if (failed) {
        std::fprintf(stderr, "no font at %s\n", fontFile().c_str());
        return 1;
    }

    // Keep the report on the real standard output; the labels' lines go away.
    std::fflush(stdout);
    const int report = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    std::ofstream reportStream("/dev/fd/" + std::to_string(report));

    new Application_Win32("bench", 360, 640);
    Director::getInstance()->setShowDisplayStatus(false);
    Director::getInstance()->runWithScene(new Scene);
    s_label = Text::create(kStrings[0]);
    s_label->retain();
    s_label->setFontSize(45);
    s_label->setPosition(180.0f, 320.0f);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::ConsoleReporter console;
    console.SetOutputStream(&reportStream);
    console.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    return 0;
}
