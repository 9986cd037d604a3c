#pragma once

#include "plenko/base/application.h"
#include "plenko/base/export.h"

namespace plenko {

/// An application whose run() returns at once without running a frame.
class PLENKO_API Application_Linux : public Application {
public:
    /// The default window ("Plenko", 1300 x 600), opened at once.
    Application_Linux();

    /// Returns 0 at once.
    int run() override;
};

} // namespace plenko
