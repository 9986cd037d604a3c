#pragma once

/// For programs that report their own first swap to bench_launch: writes
/// "1 <CLOCK_MONOTONIC ns>" to the descriptor named by PLENKO_PROBE_FD, as
/// the preloaded probe does for engine programs. Does nothing without it;
/// ends the process (status 3) when the line cannot be written.
void reportFirstSwap();
