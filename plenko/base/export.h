#pragma once

namespace plenko {

// libPlenko is built with hidden visibility: only declarations marked
// PLENKO_API are part of its interface.
#define PLENKO_API __attribute__((visibility("default")))

// Tests reach private operations through specialisations of this template
// (PlenkoTestAccess<Scheduler>, ...) that the test programs define; the
// engine never defines any.
template <typename T>
struct PlenkoTestAccess;
#define PLENKO_TEST_ACCESS                                                                                             \
    template <typename>                                                                                                \
    friend struct PlenkoTestAccess;

} // namespace plenko
