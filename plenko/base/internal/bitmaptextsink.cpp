/*
 * Keeps one process-wide sink pointer, null until a sink registers; the sink isn't owned.
 */
#include "plenko/base/internal/bitmaptextsink.h"

namespace plenko {

namespace {

BitmapTextSink* s_current = nullptr;

} // namespace

BitmapTextSink* BitmapTextSink::current()
{
    return s_current;
}

void BitmapTextSink::setCurrent(BitmapTextSink* sink)
{
    s_current = sink;
}

} // namespace plenko
