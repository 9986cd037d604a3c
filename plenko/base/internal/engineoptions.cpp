/*
 * Turns environment variables into typed switches, with one reader per kind of value. On/off
 * switches and the seed keep their defaults when unset, while a path is always assigned. stored()
 * holds the one shared copy, and readAtStart() overwrites it in place, so a reference from
 * current() stays valid but shows the new values.
 */
#include "plenko/base/internal/engineoptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "plenko/base/internal/clockseed.h"
#include "plenko/base/internal/logat.h"

namespace plenko {

namespace {

// Once per variable and value in a process: the library's load reads the
// switches, and so does the first engine's start.
void warnBad(const char* name, const char* value, const char* expected, const char* instead)
{
    // Allocated and not deleted, so it outlives static destruction.
    static std::set<std::string>* warned = new std::set<std::string>;
    if (!warned->insert(std::string(name) + "=" + value).second)
        return;
    logAt(LogLevel::Warning, "%s=\"%s\" is not %s: using %s", name, value, expected, instead);
}

void readOnOff(const char* name, bool& field)
{
    const char* value = std::getenv(name);
    if (!value)
        return;
    for (const char* on : {"1", "on", "true"})
        if (std::strcmp(value, on) == 0) {
            field = true;
            return;
        }
    for (const char* off : {"0", "off", "false"})
        if (std::strcmp(value, off) == 0) {
            field = false;
            return;
        }
    // The field is still untouched here, so the warning names the setting that stays in force.
    warnBad(name, value, "1, 0, on, off, true or false", field ? "on" : "off");
}

// Decimal digits only: strtoull alone would take a sign, blanks and a
// number's prefix, and wrap "-1" to the largest value.
bool parseNumber(const char* text, std::uint64_t& number)
{
    if (*text == '\0')
        return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    // strtoull leaves errno alone on success, so an old ERANGE would reject a good number.
    // 18446744073709551616, one past the largest value, sets it.
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE)
        return false;
    number = value;
    return true;
}

void readSeed(const char* name, std::optional<std::uint64_t>& field)
{
    const char* value = std::getenv(name);
    if (!value)
        return;
    std::uint64_t number = 0;
    if (parseNumber(value, number)) {
        field = number;
        return;
    }
    // The replacement is stored before it is reported, so the number in the warning is the seed in
    // use and can be set again to repeat the run.
    field = clockSeed();
    const std::string instead = "the clock's seed " + std::to_string(*field);
    warnBad(name, value, "a whole number from 0 to 18446744073709551615", instead.c_str());
}

void readPath(const char* name, std::string& field)
{
    const char* value = std::getenv(name);
    field = value ? value : "";
}

EngineOptions& stored()
{
    static EngineOptions options = EngineOptions::fromEnvironment();
    return options;
}

} // namespace

EngineOptions EngineOptions::fromEnvironment()
{
    EngineOptions options;
    readOnOff("PLENKO_ATLAS", options.atlas);
    readOnOff("PLENKO_FILL_SAVING", options.fillSaving);
    readOnOff("PLENKO_WATCH", options.watch);
    readPath("PLENKO_RECORD", options.record);
    readPath("PLENKO_REPLAY", options.replay);
    readOnOff("PLENKO_REPLAY_FAST", options.replayFast);
    readSeed("PLENKO_SEED", options.seed);
    readPath("PLENKO_FRAME_LOG", options.frameLog);
    readPath("PLENKO_STARTUP_LOG", options.startupLog);
    return options;
}

const EngineOptions& EngineOptions::current()
{
    return stored();
}

void EngineOptions::readAtStart()
{
    // If this is the first use, the environment is read twice, once to initialise the static and
    // once here; warnBad() keeps the warnings single.
    stored() = fromEnvironment();
}

} // namespace plenko
