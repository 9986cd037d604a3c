/*
 * Storage for the one count that the HttpPending functions share.
 */
#include "plenko/network/internal/httppending.h"

namespace plenko {

int HttpPending::s_count = 0;

} // namespace plenko
