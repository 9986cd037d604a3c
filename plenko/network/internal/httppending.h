#pragma once

namespace plenko {

// HTTP requests sent and not yet called back, for the frame counters. Sends
// and callbacks both happen on the frame-loop thread, so a plain count does.
class HttpPending {
public:
    static void sent() { ++s_count; }
    static void answered() { --s_count; }
    // The client stopped: what it held goes without a callback.
    static void dropAll() { s_count = 0; }
    static int count() { return s_count; }

private:
    static int s_count;
};

} // namespace plenko
