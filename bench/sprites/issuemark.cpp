/*
 * Times one engine frame: the clocks are read before the main loop, the mark stores its own
 * readings when the loop draws it, and the differences join the series after glFinish.
 */
#include "issuemark.h"

#include <GL/gl.h>

#include "access/director_access.h"
#include "benchclock.h"
#include "frameseries.h"
#include "plenko/base/director.h"

using namespace plenko;

IssueMark* IssueMark::create()
{
    IssueMark* mark = new IssueMark;
    mark->autorelease();
    return mark;
}

void IssueMark::draw()
{
    cpuNs = benchclock::threadCpuNs();
    wallNs = benchclock::wallNs();
}

void timedEngineFrame(const IssueMark& mark, FrameSeries* series)
{
    const std::int64_t wall = benchclock::wallNs();
    const std::int64_t cpu = benchclock::threadCpuNs();
    PlenkoTestAccess<Director>::mainLoop(Director::getInstance());
    glFinish();
    const std::int64_t end = benchclock::wallNs();
    // During warm-up the series is null: the frame runs unrecorded.
    if (series)
        series->add(benchclock::ms(end - wall), benchclock::ms(mark.cpuNs - cpu), benchclock::ms(mark.wallNs - wall));
}
