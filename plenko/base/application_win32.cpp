#include "plenko/base/application_win32.h"

#include <cstdint>

#include "plenko/base/clock.h"
#include "plenko/base/director.h"

namespace plenko {

Application_Win32::Application_Win32(const std::string& title, int width, int height)
    : Application(title, width, height)
{
}

Application_Win32::Application_Win32() : Application()
{
}

int Application_Win32::run()
{
    Director* director = Director::getInstance();
    const std::int64_t frequency = Clock::frequency();
    const std::int64_t interval = static_cast<std::int64_t>(static_cast<double>(frequency) * 0.016666666666666666);
    director->setCounterFrequency(frequency, interval);

    std::int64_t last = Clock::counter();
    while (!director->isEnd()) {
        const std::int64_t now = Clock::counter();
        // A frame starts only once strictly more than one interval has passed
        // since the previous frame started; the wait polls the counter.
        if (now - last <= interval) {
            Clock::sleepZero();
            continue;
        }
        director->mainLoop();
        const float elapsed = static_cast<float>(now - last) / static_cast<float>(frequency);
        director->setFPS(1.0f / elapsed);
        last = now;
    }
    return 0;
}

void Application_Win32::init()
{
}

} // namespace plenko
