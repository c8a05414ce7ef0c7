// A colour change on a 256 x 128 flag template: the template's pixels, read once into the key colour
// each stands for (FlagTemplateMask), painted with the three colours in one pass and one upload, beside
// the plain per-pixel loop (every pixel read, its distance to the three key colours measured and the
// chosen colour written pixel by pixel, then the upload). Both give the same pixels (checked once).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "Benchmarks/GameNationsBenchEngine.h"
#include "Game/Model/Nations/FlagTemplateMask.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace
{
constexpr int32_t kFlagBenchWidth = 256;
constexpr int32_t kFlagBenchHeight = 128;
constexpr float kFlagBenchTolerance = 0.3f;

// Blue, green and red bands with a black outline and some off-key shading.
VantoEngine::Texture2D* FlagBenchTemplate()
{
    VantoEngine::Texture2D* image = VantoEngine::Texture2D::New(kFlagBenchWidth, kFlagBenchHeight);
    for (int32_t x = 0; x < kFlagBenchWidth; ++x)
        for (int32_t y = 0; y < kFlagBenchHeight; ++y)
        {
            const int32_t band = x * 3 / kFlagBenchWidth;
            const float shade = static_cast<float>((x * 7 + y * 3) % 10) / 100.0f;
            VantoEngine::Color colour = band == 0   ? VantoEngine::Color(shade, shade, 1.0f - shade, 1.0f)
                                        : band == 1 ? VantoEngine::Color(shade, 1.0f - shade, shade, 1.0f)
                                                    : VantoEngine::Color(1.0f - shade, shade, shade, 1.0f);
            if (y == 0 || y == kFlagBenchHeight - 1 || (x + y) % 37 == 0)
                colour = VantoEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
            image->SetPixel(x, y, colour);
        }
    image->Apply();
    return image;
}

Game::FlagTemplateMask::Colours FlagBenchColours(int64_t step)
{
    const float t = static_cast<float>(step % 16) / 16.0f;
    return {VantoEngine::Color(t, 0.2f, 0.4f, 1.0f), VantoEngine::Color(0.9f, t, 0.1f, 1.0f),
            VantoEngine::Color(0.3f, 0.6f, t, 1.0f)};
}

bool FlagBenchWithin(const VantoEngine::Color& p, float r, float g, float b)
{
    const float dr = p.r - r, dg = p.g - g, db = p.b - b;
    return std::sqrt(dr * dr + dg * dg + db * db) <= kFlagBenchTolerance;
}

void FlagBenchPlainRecolour(VantoEngine::Texture2D& source, VantoEngine::Texture2D& target,
                            const Game::FlagTemplateMask::Colours& colours)
{
    for (int32_t x = 0; x < kFlagBenchWidth; ++x)
        for (int32_t y = 0; y < kFlagBenchHeight; ++y)
        {
            const VantoEngine::Color p = source.GetPixel(x, y);
            const VantoEngine::Color& chosen = FlagBenchWithin(p, 0.0f, 0.0f, 1.0f)   ? colours[0]
                                               : FlagBenchWithin(p, 0.0f, 1.0f, 0.0f) ? colours[1]
                                               : FlagBenchWithin(p, 1.0f, 0.0f, 0.0f) ? colours[2]
                                                                                      : colours[0];
            target.SetPixel(x, y, chosen);
        }
    target.Apply();
}

bool FlagBenchSamePixels(VantoEngine::Texture2D& a, VantoEngine::Texture2D& b)
{
    for (int32_t x = 0; x < kFlagBenchWidth; ++x)
        for (int32_t y = 0; y < kFlagBenchHeight; ++y)
            if (!(a.GetPixel(x, y) == b.GetPixel(x, y)))
                return false;
    return true;
}

void BM_FlagRecolourFromMask(benchmark::State& state)
{
    GameBoundEngine engine;
    VantoEngine::Texture2D* source = FlagBenchTemplate();
    VantoEngine::Texture2D* target = VantoEngine::Texture2D::New(kFlagBenchWidth, kFlagBenchHeight);
    VantoEngine::Texture2D* plain = VantoEngine::Texture2D::New(kFlagBenchWidth, kFlagBenchHeight);
    Game::FlagTemplateMask mask;
    mask.Read(source, kFlagBenchWidth, kFlagBenchHeight, kFlagBenchTolerance);
    mask.Paint(*target, FlagBenchColours(3));
    FlagBenchPlainRecolour(*source, *plain, FlagBenchColours(3));
    if (!FlagBenchSamePixels(*target, *plain))
    {
        state.SkipWithError("the mask paints other pixels than the plain loop");
        return;
    }
    int64_t step = 0;
    for (auto _ : state)
    {
        // The window reads the template again on every change: a repeat keeps the mask.
        mask.Read(source, kFlagBenchWidth, kFlagBenchHeight, kFlagBenchTolerance);
        mask.Paint(*target, FlagBenchColours(++step));
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_FlagRecolourFromMask)->Unit(benchmark::kMicrosecond);

void BM_FlagRecolourPlainPerPixelLoop(benchmark::State& state)
{
    GameBoundEngine engine;
    VantoEngine::Texture2D* source = FlagBenchTemplate();
    VantoEngine::Texture2D* target = VantoEngine::Texture2D::New(kFlagBenchWidth, kFlagBenchHeight);
    int64_t step = 0;
    for (auto _ : state)
    {
        FlagBenchPlainRecolour(*source, *target, FlagBenchColours(++step));
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_FlagRecolourPlainPerPixelLoop)->Unit(benchmark::kMicrosecond);
} // namespace
