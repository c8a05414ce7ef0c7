// The engine's polygon tessellator beside the GLU tessellator on the same 1,000-vertex contours (non-zero rule,
// triangles out, every triangle's corners collected), and a 256 x 256 tight sprite made from its pixels.
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Tessellator/Tessellator.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// The values travel as integer benchmark arguments and are cast back, so both tessellators are
// registered with the same three.
enum TessBenchShape
{
    kTessBenchStar,      // one concave contour
    kTessBenchWithHoles, // a concave outer contour and four holes
    kTessBenchLoops,     // one contour winding three times round, crossing itself
};

using TessBenchContour = std::vector<float>; // x, y pairs

// 1,000 vertices in all.
std::vector<TessBenchContour> TessBenchContours(TessBenchShape shape)
{
    // Builds one contour around (cx, cy) whose points alternate between the full radius and depth
    // times it. The last point does not repeat the first, as the contour is closed implicitly.
    const auto star = [](float cx, float cy, float radius, int points, float depth, bool clockwise, float turns)
    {
        TessBenchContour contour;
        for (int i = 0; i < points; ++i)
        {
            const double angle = (clockwise ? -1.0 : 1.0) * turns * 2.0 * M_PI * i / points;
            // The ripple of up to 5% depends on the point index, not the angle, so the three turns
            // of the loop shape do not lie on top of each other. For radius 100 and depth 0.6,
            // point 0 lies at 100 and point 1 at about 61.1.
            const double r = radius * (i % 2 == 0 ? 1.0 : depth) * (1.0 + 0.05 * std::sin(i * 0.37));
            contour.push_back(float(cx + r * std::cos(angle)));
            contour.push_back(float(cy + r * std::sin(angle)));
        }
        return contour;
    };
    switch (shape)
    {
    case kTessBenchStar:
        return {star(0, 0, 100, 1000, 0.6f, false, 1.0f)};
    // 600 + 4 * 100 points. The holes run clockwise against the outer contour, so the winding
    // number inside them is 1 - 1 = 0 and the non-zero rule leaves them empty. Run the same way
    // round, they would reach 2 and be filled.
    case kTessBenchWithHoles:
        return {star(0, 0, 100, 600, 0.8f, false, 1.0f), star(-35, -35, 15, 100, 0.7f, true, 1.0f),
                star(35, -35, 15, 100, 0.7f, true, 1.0f), star(-35, 35, 15, 100, 0.7f, true, 1.0f),
                star(35, 35, 15, 100, 0.7f, true, 1.0f)};
    case kTessBenchLoops:
        return {star(0, 0, 100, 1000, 0.9f, false, 3.0f)};
    }
    // Reached only by a value outside the enum, which yields no contours.
    return {};
}

void BM_TessellateEngine(benchmark::State& state)
{
    const std::vector<TessBenchContour> contours = TessBenchContours(static_cast<TessBenchShape>(state.range(0)));
    std::vector<float> corners;
    for (auto _ : state)
    {
        // Creating and destroying the tessellator belongs to the measured work, as it does in the
        // GLU case.
        Tessellator* tessellator = Tessellator::Create(nullptr);
        for (const TessBenchContour& contour : contours)
            tessellator->AppendContour(2, contour.data(), 2 * sizeof(float), static_cast<int>(contour.size() / 2));
        benchmark::DoNotOptimize(tessellator->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr));
        corners.clear();
        // These arrays belong to the tessellator, so the corners are copied out before Destroy.
        // Each triangle is three vertex indices, and each vertex two floats, hence the index times
        // 2.
        const int* elements = tessellator->OutputElements();
        const float* vertices = tessellator->OutputVertices();
        for (int i = 0; i < tessellator->OutputElementCount() * 3; ++i)
        {
            corners.push_back(vertices[elements[i] * 2]);
            corners.push_back(vertices[elements[i] * 2 + 1]);
        }
        Tessellator::Destroy(tessellator);
        benchmark::DoNotOptimize(corners.data());
    }
    // Three corners of two floats make 6 values a triangle. The array still holds the last
    // iteration's output.
    state.counters["triangles"] = static_cast<double>(corners.size() / 6);
}

// Passed to GLU as the polygon's user pointer, through which the callbacks reach their output.
struct TessBenchGlu
{
    std::vector<double> combined; // vertices GLU makes where edges cross, three doubles each
    std::vector<float> corners;
};

// Called for each triangle corner. The pointer is either an input vertex or one made by the
// combine callback. Both are three doubles, and z is dropped.
void GLAPIENTRY TessBenchGluVertex(void* vertex, void* user)
{
    const double* coordinates = static_cast<const double*>(vertex);
    static_cast<TessBenchGlu*>(user)->corners.push_back(float(coordinates[0]));
    static_cast<TessBenchGlu*>(user)->corners.push_back(float(coordinates[1]));
}

// Called where edges cross or vertices merge. GLU's coords array is valid only during the call, so
// it is copied and the address of the copy handed back. The source vertices and their weights are
// ignored because a position is all a vertex carries here.
void GLAPIENTRY TessBenchGluCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user)
{
    std::vector<double>& combined = static_cast<TessBenchGlu*>(user)->combined;
    combined.insert(combined.end(), coords, coords + 3);
    *out = &combined[combined.size() - 3];
}

// Does nothing, but must be registered: with an edge flag callback set, GLU emits only separate
// triangles instead of fans and strips. Collecting corners in threes depends on that.
void GLAPIENTRY TessBenchGluEdgeFlag(GLboolean, void*) {}

template <typename F> _GLUfuncptr TessBenchCallback(F* function)
{
    return reinterpret_cast<_GLUfuncptr>(function);
}

void BM_TessellateGlu(benchmark::State& state)
{
    const std::vector<TessBenchContour> contours = TessBenchContours(static_cast<TessBenchShape>(state.range(0)));
    // GLU takes three doubles a vertex and keeps pointers to them until the polygon ends, so the
    // whole array is filled before any address is taken.
    std::vector<double> input;
    for (const TessBenchContour& contour : contours)
        for (size_t i = 0; i < contour.size(); i += 2)
            input.insert(input.end(), {double(contour[i]), double(contour[i + 1]), 0.0});
    TessBenchGlu output;
    for (auto _ : state)
    {
        output.corners.clear();
        output.combined.clear();
        // Combined vertices are handed back by address: they must not move.
        output.combined.reserve(3 * 200000);
        GLUtesselator* glu = gluNewTess();
        gluTessCallback(glu, GLU_TESS_VERTEX_DATA, TessBenchCallback(&TessBenchGluVertex));
        gluTessCallback(glu, GLU_TESS_COMBINE_DATA, TessBenchCallback(&TessBenchGluCombine));
        gluTessCallback(glu, GLU_TESS_EDGE_FLAG_DATA, TessBenchCallback(&TessBenchGluEdgeFlag));
        gluTessProperty(glu, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        // A zero normal makes GLU work out the plane of the polygon from the vertices.
        gluTessNormal(glu, 0.0, 0.0, 0.0);
        gluTessBeginPolygon(glu, &output);
        // Runs on across contours in steps of three doubles, because the input holds them end to
        // end.
        size_t at = 0;
        for (const TessBenchContour& contour : contours)
        {
            gluTessBeginContour(glu);
            // The same address is given as position and as vertex data, so the vertex callback
            // gets the coordinates back directly.
            for (size_t i = 0; i < contour.size() / 2; ++i, at += 3)
                gluTessVertex(glu, &input[at], &input[at]);
            gluTessEndContour(glu);
        }
        // The tessellation runs here and calls the callbacks, so input and output must both still
        // be alive.
        gluTessEndPolygon(glu);
        gluDeleteTess(glu);
        benchmark::DoNotOptimize(output.corners.data());
    }
    state.counters["triangles"] = static_cast<double>(output.corners.size() / 6);
}

BENCHMARK(BM_TessellateEngine)
    ->Arg(kTessBenchStar)
    ->Arg(kTessBenchWithHoles)
    ->Arg(kTessBenchLoops)
    ->ArgName("shape")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TessellateGlu)
    ->Arg(kTessBenchStar)
    ->Arg(kTessBenchWithHoles)
    ->Arg(kTessBenchLoops)
    ->ArgName("shape")
    ->Unit(benchmark::kMicrosecond);

// Outline to mesh for a 256 x 256 sprite of a ring and blobs, as a run-time tight sprite is made: the pixels
// read and cropped, traced, simplified automatically, tessellated and snapped.
void BM_SpriteOutlineMesh(benchmark::State& state)
{
    constexpr int kSide = 256;
    auto* texture =
        static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
    texture->InitTexture(kSide, kSide, kTexFormatRGBA32, 0, 1, 1);
    std::vector<ColorRGBA32> pixels(kSide * kSide, ColorRGBA32{0, 0, 0, 0});
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            const float dx = x - 128.0f, dy = y - 128.0f;
            // Distance from the centre, shifted by up to 6 pixels to make the ring's edges wavy.
            // The centre pixel stays below 40 and is left transparent.
            const float r = std::sqrt(dx * dx + dy * dy) + 6.0f * std::sin(x * 0.2f) * std::cos(y * 0.15f);
            // Fills 24-pixel tiles whose column and row add up to a multiple of 5, outside the
            // ring only. Pixel (0, 0) is in tile 0 + 0 at a distance of about 181, so it is
            // opaque.
            const bool blob = ((x / 24) + (y / 24)) % 5 == 0 && r > 110.0f;
            if ((r < 100.0f && r > 40.0f) || blob)
                pixels[size_t(y) * kSide + x] = ColorRGBA32{200, 100, 50, 255};
        }
    // The texture is filled once, before timing. Only making, meshing and destroying the sprite is
    // measured.
    texture->SetPixels32(0, pixels.data(), kSide * kSide);
    size_t triangles = 0;
    for (auto _ : state)
    {
        auto* sprite = static_cast<Sprite*>(Object::AssignNewInstanceID(VANTO_NEW(Sprite, kMemDefault)(kMemDefault)));
        sprite->Initialize(texture, Rectf(0, 0, kSide, kSide), Vector2f(0.5f, 0.5f), 100.0f, 0,
                           Sprite::kSpriteMeshOutline, Vector4f(), false, -1.0f);
        // Read before the sprite is destroyed, as the index array belongs to its render data.
        triangles = sprite->GetRenderData().GetSharedData()->indices.size() / 3;
        DestroyAndFreeObject(sprite);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    DestroyAndFreeObject(texture);
}
BENCHMARK(BM_SpriteOutlineMesh)->Unit(benchmark::kMillisecond);
} // namespace
