/*
 * Each draw overwrites both stamps, so a reader sees only the latest ones.
 */
#include "issuemark.h"

#include "benchclock.h"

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
