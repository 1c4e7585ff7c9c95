#pragma once

// What the benchmark programs share: a widget application on the offscreen platform (unless
// another is asked for), the peak memory of the process, and an optional --peak run instead of
// the benchmarks.

#include <functional>

// The largest resident size the process has had, in KiB.
long PeakKiB();

// Starts the application, then runs `peak` when the first argument is --peak (its result is
// the exit status), or else the benchmarks registered with BENCHMARK.
int RunBenchmarks(int argc, char** argv, const std::function<int()>& peak = {});
