// Text labels: rebuilding a 32-character label at size 45 (every glyph
// rendered by FreeType and uploaded as its own texture), next to drawing the
// same label unchanged, which is what each rebuild also pays. Each pass ends
// with glFinish, so the renderer's work is inside the pass that caused it.
//
// The label writes one line per glyph to standard output on every rebuild;
// that goes to /dev/null here, and the report to the real standard output.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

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

BENCHMARK(BM_TextRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextDrawUnchanged)->Unit(benchmark::kMicrosecond);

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
