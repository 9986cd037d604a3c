// The texture cache: lookups of cached names (XXH32 of the name and a hash
// map), and the first load of a 512 x 512 picture as PNG, JPEG and BMP:
// the engine's decode alone, its decode plus GL upload (Texture2D::create),
// and the same decode through SDL2_image as the peer.
//
// Then atlas pages over a game's life: 3,000 rounds of loading seven small
// pictures, dropping them and keeping one sprite of the last, with pages on
// and off; the texture bytes held at the end and the resident set.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plenko/Plenko.h"
#include "pngfile.h"
#include "scratchdir.h"

using namespace plenko;

namespace {

// Entry i names one format in both kFormats and s_pictures, and DenseRange(0, 2) passes that i as
// the benchmark argument, so a new format means changing all of these and writePictures.
const char* const kFormats[] = {"png", "jpg", "bmp"};
std::string s_pictures[3];
std::vector<std::string> s_cachedNames;

// A picture with smooth areas, edges and some noise, so that neither PNG nor
// JPEG gets an unusually easy or hard file.
SDL_Surface* makePicture()
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    // The fixed start value makes the same picture on every run; the unsigned product below wraps
    // modulo 2^32 by definition.
    unsigned int noise = 12345u;
    for (int y = 0; y < 512; ++y) {
        // Rows lie pitch bytes apart, which may be more than 512 * 4.
        Uint8* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < 512; ++x) {
            noise = noise * 1103515245u + 12345u;
            // Bits 16 to 19, so 0 to 15: the lowest bits of such a generator repeat after a few
            // steps.
            const int grain = static_cast<int>((noise >> 16) & 15u);
            const bool disc = (x - 256) * (x - 256) + (y - 200) * (y - 200) < 120 * 120;
            row[x * 4 + 0] = static_cast<Uint8>(disc ? 230 - grain : x / 2 + grain);
            row[x * 4 + 1] = static_cast<Uint8>(disc ? 180 - grain : y / 2 + grain);
            row[x * 4 + 2] = static_cast<Uint8>((x + y) / 4 + grain);
            // Outside the disc alpha runs from 160 to 255 in bands 96 pixels wide, so the PNG has
            // a real alpha channel to decode.
            row[x * 4 + 3] = static_cast<Uint8>(disc ? 255 : 160 + (x % 96));
        }
    }
    return surface;
}

bool writePictures(const ScratchDir& dir)
{
    SDL_Surface* rgba = makePicture();
    // JPEG and BMP are saved from a copy without alpha; only the PNG keeps it.
    SDL_Surface* rgb = rgba ? SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    for (int i = 0; i < 3; ++i)
        s_pictures[i] = dir.file(std::string("picture.") + kFormats[i]);
    // A failed surface leaves rgb null, which skips the saves, and the first failed save skips the
    // rest.
    const bool written = rgb && IMG_SavePNG(rgba, s_pictures[0].c_str()) == 0 &&
                         IMG_SaveJPG(rgb, s_pictures[1].c_str(), 90) == 0 &&
                         SDL_SaveBMP(rgb, s_pictures[2].c_str()) == 0;
    // Either pointer may be null here; SDL_FreeSurface ignores null.
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(rgba);
    return written;
}

bool cacheSmallPictures(const ScratchDir& dir)
{
    // The count is tied to the mask 15u in BM_CacheLookup, which indexes these names.
    for (int i = 0; i < 16; ++i) {
        s_cachedNames.push_back(dir.file("res_" + std::to_string(i) + "_pipe_down.png"));
        if (!writeTestPng(s_cachedNames.back(), 2, i))
            return false;
        // The extra reference is never given back, so these textures outlive the pool clearing
        // done by BM_EngineDecodeAndUpload.
        TextureCache::getInstance()->addFile(s_cachedNames.back())->retain();
    }
    return true;
}

void BM_CacheLookup(benchmark::State& state)
{
    TextureCache* cache = TextureCache::getInstance();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache->addFile(s_cachedNames[next]));
        // Steps through the 16 names in turn, 15 being followed by 0, without a division in the
        // timed loop.
        next = (next + 1) & 15u;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_EngineDecode(benchmark::State& state)
{
    const std::string& file = s_pictures[state.range(0)];
    for (auto _ : state) {
        // A new Image each pass, released at its end, so every pass decodes the file again and
        // memory does not grow.
        Image* image = new Image;
        image->initWithFile(file);
        benchmark::DoNotOptimize(image->getData());
        image->release();
    }
    state.SetLabel(kFormats[state.range(0)]);
}

void BM_EngineDecodeAndUpload(benchmark::State& state)
{
    const std::string& file = s_pictures[state.range(0)];
    for (auto _ : state) {
        Texture2D* texture = Texture2D::create(file);
        benchmark::DoNotOptimize(texture->getTextureID());
        // No director frame runs between passes, so the autorelease pool is emptied by hand; this
        // is inside the timed loop.
        AutoReleasePool::getInstance()->clear();
    }
    state.SetLabel(kFormats[state.range(0)]);
}

void BM_SdlImageDecode(benchmark::State& state)
{
    const std::string& file = s_pictures[state.range(0)];
    for (auto _ : state) {
        SDL_Surface* surface = IMG_Load(file.c_str());
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
    state.SetLabel(kFormats[state.range(0)]);
}

// The seven pictures of every round, 60 to 100 texels a side.
std::vector<std::string> s_roundPictures;

bool writeRoundPictures(const ScratchDir& dir)
{
    const int sides[7] = {90, 70, 100, 60, 80, 96, 74};
    for (int i = 0; i < 7; ++i) {
        s_roundPictures.push_back(dir.file("round_" + std::to_string(i) + ".png"));
        if (!writeTestPng(s_roundPictures.back(), sides[i], i % 4))
            return false;
    }
    return true;
}

double residentMb()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    double mb = 0.0;
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            mb = std::atof(line + 6) / 1024.0;
    }
    if (status)
        std::fclose(status);
    return mb;
}

void BM_AtlasLoadDropKeep(benchmark::State& state)
{
    const bool atlas = state.range(0) != 0;
    TextureCache* cache = TextureCache::getInstance();
    std::vector<Sprite*> kept;
    for (auto _ : state) {
        cache->setAtlasEnabled(atlas);
        for (int round = 0; round < 3000; ++round) {
            for (const std::string& picture : s_roundPictures)
                cache->addFile(picture);
            kept.push_back(Sprite::create(s_roundPictures.back()));
            kept.back()->retain();
            cache->removeAllTextures();
            AutoReleasePool::getInstance()->clear();
        }
        state.counters["texture_mb"] = Director::getInstance()->getFrameCounters().textureBytes / 1048576.0;
        state.counters["pages"] = cache->getAtlasPageCount();
        state.counters["rss_mb"] = residentMb();
        for (Sprite* sprite : kept)
            sprite->release();
        kept.clear();
    }
    cache->setAtlasEnabled(false);
    state.SetLabel(atlas ? "atlas on" : "atlas off");
}

BENCHMARK(BM_CacheLookup);
BENCHMARK(BM_EngineDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineDecodeAndUpload)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlImageDecode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtlasLoadDropKeep)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ScratchDir dir;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!writePictures(dir) || !writeRoundPictures(dir)) {
        std::fprintf(stderr, "cannot write the test pictures: %s\n", SDL_GetError());
        return 1;
    }
    // Uploads need the engine's window and GL context.
    new Application_Win32("bench", 360, 640);
    if (!cacheSmallPictures(dir))
        return 1;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
