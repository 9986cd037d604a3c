/*
 * Tracks the engine's phase and counts its starts, so late service creation stops the process and
 * nodes can tell whether their own engine's frame services remain.
 */
#include "plenko/base/internal/enginelifetime.h"

#include "plenko/base/internal/check.h"
#include "plenko/base/internal/engineoptions.h"

namespace plenko {

namespace {

enum class Phase { Idle, Running, Ending, Ended };

Phase s_phase = Phase::Idle;
unsigned int s_generation = 0;
bool s_frameServices = true;

} // namespace

void EngineLifetime::start()
{
    // A second start while running must not raise the generation, or existing nodes would seem to
    // belong to an ended engine.
    if (s_phase == Phase::Running)
        return;
    s_phase = Phase::Running;
    s_frameServices = true;
    EngineOptions::readAtStart();
    ++s_generation;
}

void EngineLifetime::beginEnd()
{
    s_phase = Phase::Ending;
}

void EngineLifetime::endFrameServices()
{
    s_frameServices = false;
}

void EngineLifetime::finishEnd()
{
    s_phase = Phase::Ended;
}

void EngineLifetime::checkCreation(const char* service)
{
    if (s_phase == Phase::Ending || s_phase == Phase::Ended)
        plenkoMisuse("%s::getInstance() called after the engine ended (the director was released): construct a new "
                     "Application to start the engine again",
                     service);
}

unsigned int EngineLifetime::generation()
{
    return s_generation;
}

bool EngineLifetime::hasFrameServices(unsigned int generation)
{
    // A node from engine 1 asking while engine 2 runs gets false, since 1 != 2.
    return generation == s_generation && s_frameServices;
}

} // namespace plenko
