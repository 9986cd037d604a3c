// Plays one music file through the engine's sound for a few seconds and
// says how long starting it took: the memory of a long track against a
// short one is measured around it (bench/music/musicmemory.py).
//
//     bench_music FILE SECONDS
//
// One JSON object on standard output: {"start_ms": ...}.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "plenko/Plenko.h"

using namespace plenko;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_music FILE SECONDS\n");
        return 2;
    }
    AudioEngine* audio = AudioEngine::getInstance();
    // The device opens on a thread of its own: wait for it before timing.
    audio->stopBackgroundMusic();
    const auto start = std::chrono::steady_clock::now();
    audio->playBackgroundMusic(argv[1], false);
    const double startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[2])));
    std::printf("{\"start_ms\": %.3f}\n", startMs);
    return 0;
}
