// Object churn: N Ref objects created, then destroyed in a random order;
// next to plain heap objects of the same size, which shows what the
// allocator and the caches cost by themselves. And N sprites added to a
// scene and removed from it in a random order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "plenko/Plenko.h"
#include "pngfile.h"
#include "scratchdir.h"

using namespace plenko;

namespace {

std::vector<std::size_t> shuffled(std::size_t count)
{
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    return order;
}

// A heap object as large as a Ref, with a virtual destructor, and no list.
struct PlainObject {
    virtual ~PlainObject() = default;
    char payload[sizeof(Ref) - sizeof(void*)];
};

template <typename T>
void churn(benchmark::State& state)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::size_t> order = shuffled(count);
    std::vector<T*> objects(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i)
            objects[i] = new T;
        for (std::size_t i : order)
            delete objects[i];
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RefChurn(benchmark::State& state)
{
    churn<Ref>(state);
}

void BM_PlainObjectChurn(benchmark::State& state)
{
    churn<PlainObject>(state);
}

std::string s_picture;

void BM_SpriteChurn(benchmark::State& state)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::size_t> order = shuffled(count);
    std::vector<Sprite*> sprites(count);
    Scene* scene = new Scene;
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            sprites[i] = Sprite::create(s_picture);
            scene->addChild(sprites[i]);
        }
        for (std::size_t i : order)
            scene->removeChild(sprites[i], true);
        AutoReleasePool::getInstance()->clear();
    }
    scene->release();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_RefChurn)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PlainObjectChurn)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SpriteChurn)->Arg(1000)->Arg(10000);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ScratchDir dir;
    s_picture = dir.file("picture.png");
    if (!writeTestPng(s_picture, 32, 0))
        return 1;
    // Sprites need the engine: the director, its window and the texture cache.
    new Application_Win32("bench", 360, 640);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
