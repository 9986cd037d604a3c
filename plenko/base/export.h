#pragma once

/// \file
/// The markers in the engine's class declarations: what the library
/// exports, and what its tests may reach. A game writes neither.

/// Everything the engine declares. Game sources usually say
/// `using namespace plenko;` after their includes.
namespace plenko {

/// Marks a class or function as part of libPlenko's interface: the library
/// is built with hidden visibility, and only what carries this marker is
/// exported.
#define PLENKO_API __attribute__((visibility("default")))

// Tests reach private operations through specialisations of this template
// (PlenkoTestAccess<Scheduler>, ...) that the test programs define; the
// engine never defines any.
template <typename T>
struct PlenkoTestAccess;
/// Placed in a class's private part, lets the test programs reach its
/// private operations (through their own PlenkoTestAccess specialisation).
#define PLENKO_TEST_ACCESS                                                                                             \
    template <typename>                                                                                                \
    friend struct PlenkoTestAccess;

} // namespace plenko
