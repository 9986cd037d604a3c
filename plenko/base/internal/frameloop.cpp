#include "plenko/base/internal/frameloop.h"

#include <cstdint>
#include <memory>

#include "plenko/audio/internal/audioengine_sdlmixer.h"
#include "plenko/base/director.h"
#include "plenko/base/internal/clock.h"
#include "plenko/base/internal/startuplog.h"
#include "plenko/base/internal/wakemargin.h"
#include "plenko/devtools/internal/framelog.h"

namespace plenko {

int runFrameLoop()
{
    StartupLog::mark("run");
    Director* director = Director::getInstance();
    const std::int64_t frequency = Clock::frequency();
    const std::int64_t interval = static_cast<std::int64_t>(static_cast<double>(frequency) * 0.016666666666666666);
    director->setCounterFrequency(frequency, interval);

    // Until the first sleeps have been measured, wake a millisecond early;
    // never poll more than a quarter of a frame, so a frame with up to three
    // quarters of work still rests and keeps the margin up to date.
    WakeMargin margin(frequency / 1000, interval / 4);
    std::unique_ptr<FrameLog> frameLog = FrameLog::fromEnvironment();
    std::int64_t last = Clock::counter();
    // The first frame is due one interval from now: what it would start
    // with is done in that wait instead of delaying the frame.
    director->prepareFirstFrame();
    bool firstFrame = true;
    while (!director->isEnd()) {
        const std::int64_t now = Clock::counter();
        // A frame starts only once strictly more than one interval has passed
        // since the previous frame started. Most of the wait is one timed
        // sleep that ends a margin before that moment; the rest polls the
        // counter, so the frame starts as precisely as polling alone would.
        if (now - last <= interval && !director->isUnpaced()) {
            const std::int64_t due = last + interval + 1;
            const std::int64_t wake = due - margin.margin();
            if (!Clock::canSleepUntil()) {
                Clock::sleepZero();
            } else if (wake > now) {
                Clock::sleepUntil(wake);
                margin.record(wake, Clock::counter());
            } else {
                // The margin is polled without yielding: on a busy machine a
                // yield puts the loop behind every other runnable thread, and
                // the frame then starts a whole time slice late (milliseconds),
                // which is what the margin is there to prevent.
                Clock::spinPause();
            }
            continue;
        }
        director->mainLoop();
        if (firstFrame) {
            // A game that has not played a sound yet gets its device now,
            // without slowing its first frame.
            AudioEngineSDLMixer::releaseOpening();
            firstFrame = false;
        }
        if (frameLog)
            frameLog->record(last, now, Clock::counter(), frequency);
        const float elapsed = static_cast<float>(now - last) / static_cast<float>(frequency);
        director->setFPS(1.0f / elapsed);
        last = now;
    }
    director->endInputSession();
    return director->getExitStatus();
}

} // namespace plenko
