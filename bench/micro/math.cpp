// Table sine through the library against the C library's sine, ns per call
// over random angles (degrees for Math::sin, the same angles in radians for
// std::sin). Each call's result feeds a running sum, as in a transform.
//
// Two angle sets: 1 M angles, read once per pass (a branch predictor cannot
// learn them), and 4 K angles read over and over (it can: this favours code
// with data-dependent branches, such as the C library's range reduction).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "plenko/base/math.h"
#include "scratchdir.h"

using namespace plenko;

namespace {

enum Range { kTurn = 0, kThreeTurnsEitherWay = 1 };

std::vector<float> degrees(Range range, std::size_t count)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> pick(range == kTurn ? 0.0f : -1080.0f, range == kTurn ? 360.0f : 1080.0f);
    std::vector<float> angles(count);
    for (float& angle : angles)
        angle = pick(generator);
    return angles;
}

std::vector<float> radians(const std::vector<float>& angles)
{
    std::vector<float> result;
    for (float angle : angles)
        result.push_back(angle * 0.017453292519943295f);
    return result;
}

void label(benchmark::State& state)
{
    state.SetLabel(std::string(state.range(0) == kTurn ? "[0,360)" : "[-1080,1080)") +
                   (state.range(1) > 100000 ? " 1M" : " 4K"));
}

void BM_MathSin(benchmark::State& state)
{
    const std::vector<float> angles =
        degrees(static_cast<Range>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    Math::sin(0.0f); // the first call loads the table: not what is measured
    for (auto _ : state) {
        float sum = 0.0f;
        for (float angle : angles)
            sum += Math::sin(angle);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
    label(state);
}

void BM_StdSinFloat(benchmark::State& state)
{
    const std::vector<float> angles =
        radians(degrees(static_cast<Range>(state.range(0)), static_cast<std::size_t>(state.range(1))));
    for (auto _ : state) {
        float sum = 0.0f;
        for (float angle : angles)
            sum += std::sin(angle);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
    label(state);
}

void BM_StdSinDouble(benchmark::State& state)
{
    const std::vector<float> single =
        radians(degrees(static_cast<Range>(state.range(0)), static_cast<std::size_t>(state.range(1))));
    const std::vector<double> angles(single.begin(), single.end());
    for (auto _ : state) {
        double sum = 0.0;
        for (double angle : angles)
            sum += std::sin(angle);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
    label(state);
}

void angleSets(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgsProduct({{kTurn, kThreeTurnsEitherWay}, {1 << 20, 1 << 12}});
}

BENCHMARK(BM_MathSin)->Apply(angleSets);
BENCHMARK(BM_StdSinFloat)->Apply(angleSets);
BENCHMARK(BM_StdSinDouble)->Apply(angleSets);

} // namespace

int main(int argc, char** argv)
{
    // The table's first load writes "sin.dat" into the working directory.
    ScratchDir dir;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
