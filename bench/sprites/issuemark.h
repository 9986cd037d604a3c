#pragma once

#include <cstdint>

#include "plenko/node/node.h"

// A node that notes the time when it is drawn. As the scene's last child it
// marks the engine's last draw call of the frame.
class IssueMark : public plenko::Node {
public:
    static IssueMark* create();
    void draw() override;

    std::int64_t wallNs = 0;
    std::int64_t cpuNs = 0;
};
