/*
 * Computes two-dimensional gradient noise by fading between the gradients at the four corners of
 * the lattice cell around a point. Each corner's gradient is picked by chained NoisePermutation
 * lookups of the cell's wrapped coordinates, so adjacent cells agree on the corners they share.
 */
#include "Runtime/Terrain/TerrainRandom.h"

#include <cmath>

#include "Runtime/Core/Math/NoisePermutation.h"

namespace
{

float PerlinFade(float t)
{
    // Rises from 0 at t = 0 to 1 at t = 1 with zero slope at both ends, so neighbouring cells join
    // without creases.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float PerlinLerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// The twelve edge directions of the cube, four of them twice.
float PerlinGradient(int hash, float x, float y, float z)
{
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}
} // namespace

float PerlinNoise2D(float x, float y)
{
    x = std::fabs(x);
    y = std::fabs(y);
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // The wrap comes before the cast so that a large coordinate still fits an int: 300.5 gives
    // cell 44.
    const int X = static_cast<int>(std::fmod(fx, 256.0f));
    const int Y = static_cast<int>(std::fmod(fy, 256.0f));
    x = std::fmin(x - fx, 1.0f);
    y = std::fmin(y - fy, 1.0f);
    const float u = PerlinFade(x);
    const float v = PerlinFade(y);
    const int A = NoisePermutation(X) + Y;
    const int AA = NoisePermutation(A);
    const int AB = NoisePermutation(A + 1);
    const int B = NoisePermutation(X + 1) + Y;
    const int BA = NoisePermutation(B);
    const int BB = NoisePermutation(B + 1);
    // At z = 0 the cube's upper face has weight fade(0) = 0: the lower face alone is the value.
    const float lower = PerlinLerp(v,
                                   PerlinLerp(u, PerlinGradient(NoisePermutation(AA), x, y, 0.0f),
                                              PerlinGradient(NoisePermutation(BA), x - 1.0f, y, 0.0f)),
                                   PerlinLerp(u, PerlinGradient(NoisePermutation(AB), x, y - 1.0f, 0.0f),
                                              PerlinGradient(NoisePermutation(BB), x - 1.0f, y - 1.0f, 0.0f)));
    return lower;
}
