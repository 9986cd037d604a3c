#include "plenko/base/internal/check.h"

#include <cstdlib>

#include "plenko/base/log.h"

namespace plenko {

void plenkoAssertFailed(const char* expression, const char* sourceFile)
{
    log("Assertion failed: %s, file %s", expression, sourceFile);
    std::abort();
}

} // namespace plenko
