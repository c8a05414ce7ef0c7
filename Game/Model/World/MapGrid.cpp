#include "Game/Model/World/MapGrid.h"

#include <cmath>
#include <utility>

namespace Game
{
namespace
{
// A corner on the grid's lattice: x in quarter cells from the west edge (wrapped), z in sixths of a row
// from the north edge.
struct GridCorner
{
    int32_t x = 0;
    int32_t z = 0;
    bool operator<(const GridCorner& other) const { return x != other.x ? x < other.x : z < other.z; }
};

// The six corners clockwise from the north one, relative to the centre's lattice point.
constexpr int32_t kCornerX[6] = {0, 2, 2, 0, -2, -2};
constexpr int32_t kCornerZ[6] = {-4, -2, 2, 4, 2, -2};
// How far a corner moves (shares of the cell's width and of the row's depth) and a side bends (share of
// its length): small enough that the outline stays star-shaped around the centre.
constexpr float kCornerShiftX = 0.14f;
constexpr float kCornerShiftZ = 0.12f;
constexpr float kSideBend = 0.16f;

uint64_t GridMix(uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// A value in [-1, 1] from the seed and up to four numbers.
float GridDraw(uint32_t seed, int32_t a, int32_t b, int32_t c, int32_t d)
{
    uint64_t h = GridMix(seed);
    for (const int32_t part : {a, b, c, d})
        h = GridMix(h ^ static_cast<uint32_t>(part));
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}
} // namespace

std::vector<MapPoint> MapGrid::Outline(MapPlace place) const
{
    const int32_t wrap = 4 * columns;
    const int32_t centreX = 4 * place.column + 2 + (place.row % 2 == 0 ? -1 : 1);
    const int32_t centreZ = 6 * place.row + 3;
    const float quarter = cellWidth / 4.0f;
    const float sixth = rowDepth / 6.0f;
    GridCorner corners[6];
    MapPoint points[6];
    for (int32_t i = 0; i < 6; ++i)
    {
        const int32_t x = centreX + kCornerX[i];
        const int32_t z = centreZ + kCornerZ[i];
        corners[i] = {((x % wrap) + wrap) % wrap, z};
        points[i] = {westX + static_cast<float>(x) * quarter +
                         GridDraw(seed, 0, corners[i].x, corners[i].z, 0) * kCornerShiftX * cellWidth,
                     northZ - static_cast<float>(z) * sixth +
                         GridDraw(seed, 1, corners[i].x, corners[i].z, 0) * kCornerShiftZ * rowDepth};
    }
    std::vector<MapPoint> outline;
    outline.reserve(kOutlinePoints);
    for (int32_t i = 0; i < 6; ++i)
    {
        outline.push_back(points[i]);
        // The side is bent from its lower corner to its higher one, whichever cell traces it.
        const int32_t j = (i + 1) % 6;
        const bool reversed = corners[j] < corners[i];
        const GridCorner low = reversed ? corners[j] : corners[i];
        const GridCorner high = reversed ? corners[i] : corners[j];
        const MapPoint from = reversed ? points[j] : points[i];
        const MapPoint to = reversed ? points[i] : points[j];
        const float dx = to.x - from.x;
        const float dz = to.z - from.z;
        MapPoint side[kSidePoints];
        for (int32_t k = 0; k < kSidePoints; ++k)
        {
            const float t = static_cast<float>(k + 1) / static_cast<float>(kSidePoints + 1);
            const float bend = GridDraw(seed, 2 + k, low.x * 4096 + low.z, high.x * 4096 + high.z, 1) * kSideBend;
            // Across the side: (dz, -dx) is its normal, as long as the side.
            side[k] = {from.x + dx * t + dz * bend, from.z + dz * t - dx * bend};
        }
        for (int32_t k = 0; k < kSidePoints; ++k)
            outline.push_back(side[reversed ? kSidePoints - 1 - k : k]);
    }
    return outline;
}
} // namespace Game
