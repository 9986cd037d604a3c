#pragma once

#include <cstdint>

#include "plenko/node/node.h"

struct FrameSeries;

// A node that notes the time when it is drawn. As the scene's last child it
// marks the engine's last draw call of the frame.
class IssueMark : public plenko::Node {
public:
    static IssueMark* create();
    void draw() override;

    std::int64_t wallNs = 0;
    std::int64_t cpuNs = 0;
};

/// One engine frame (Director::mainLoop, then glFinish), added to series
/// when it is given: the whole frame's wall time, and the CPU and wall time
/// up to the mark's draw.
void timedEngineFrame(const IssueMark& mark, FrameSeries* series);
