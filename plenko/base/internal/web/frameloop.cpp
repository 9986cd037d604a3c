#include "plenko/base/internal/frameloop.h"

#include <emscripten.h>

#include <cstdint>
#include <memory>

#include "plenko/audio/internal/audioengine_sdlmixer.h"
#include "plenko/base/director.h"
#include "plenko/base/internal/clock.h"
#include "plenko/base/internal/logat.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/devtools/internal/framelog.h"

namespace plenko {

namespace {

// The browser calls back once per animation frame: the page cannot block.
// Animation frames come at the display's rate, a little early or late, so
// the desktop's rule (strictly more than 1/60 s since the last frame began)
// would skip every other one of a 60 Hz display's. A frame runs instead on
// the first animation frame at least 1/60 s less this slack after the last
// one began: a 60 Hz display runs every one, a 120 Hz display every other.
constexpr double kSlackSeconds = 0.002;

struct LoopState {
    Director* director = nullptr;
    std::int64_t frequency = 0;
    std::int64_t interval = 0;
    std::int64_t slack = 0;
    std::int64_t last = 0;
    bool firstFrame = true;
    std::unique_ptr<FrameLog> frameLog;
};

LoopState s_loop;

} // namespace

int runFrameLoop()
{
    StartupLog::mark("run");
    LoopState& loop = s_loop;
    loop.director = Director::getInstance();
    loop.frequency = Clock::frequency();
    loop.interval = static_cast<std::int64_t>(static_cast<double>(loop.frequency) * 0.016666666666666666);
    loop.slack = static_cast<std::int64_t>(static_cast<double>(loop.frequency) * kSlackSeconds);
    loop.director->setCounterFrequency(loop.frequency, loop.interval);
    loop.frameLog = FrameLog::fromEnvironment();
    loop.director->prepareFirstFrame();
    loop.last = Clock::counter();
    // Lambdas of this function share its access to the director.
    static void (*const stop)() = [] {
        emscripten_cancel_main_loop();
        s_loop.director->endInputSession();
        logAt(LogLevel::Info, "Director: the game has ended; the page keeps its last frame");
    };
    static void (*const animationFrame)() = [] {
        LoopState& loop = s_loop;
        if (loop.director->isEnd()) {
            stop();
            return;
        }
        const std::int64_t now = Clock::counter();
        if (now - loop.last < loop.interval - loop.slack && !loop.director->isUnpaced())
            return;
        loop.director->mainLoop();
        if (loop.firstFrame) {
            AudioEngineSDLMixer::releaseOpening();
            loop.firstFrame = false;
        }
        if (loop.frameLog)
            loop.frameLog->record(loop.last, now, Clock::counter(), loop.frequency);
        const float elapsed = static_cast<float>(now - loop.last) / static_cast<float>(loop.frequency);
        loop.director->setFPS(1.0f / elapsed);
        loop.last = now;
        if (loop.director->isEnd())
            stop();
    };
    // Never returns: the page's event loop takes over, and what main() does
    // after run() never happens (the page keeps the engine until it closes).
    emscripten_set_main_loop(animationFrame, 0, 1);
    return 0;
}

} // namespace plenko
