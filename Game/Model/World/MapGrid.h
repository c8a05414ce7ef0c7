#pragma once

// The map's places: rows of six-sided cells, the odd rows half a cell east of the even ones, row 0 in
// the north, the columns wrapping from east to west. A place a province does not take is sea. Each cell's
// outline is its hexagon with the corners moved and the sides bent by amounts drawn from the seed and
// the corner or side itself, so that two cells sharing a side trace the very same points and the map
// tiles without gaps, also across the seam; the cell's centre stays inside its outline, and every
// outline point is seen from it (the outline is star-shaped around it).

#include <cstdint>
#include <vector>

namespace Game
{
struct MapPoint
{
    float x = 0.0f;
    float z = 0.0f;
    bool operator==(const MapPoint& other) const = default;
};

struct MapPlace
{
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const MapPlace& other) const = default;
};

struct MapGrid
{
    // Points on each side between its two corners.
    static constexpr int32_t kSidePoints = 2;
    static constexpr int32_t kOutlinePoints = 6 * (kSidePoints + 1);

    int32_t columns = 0;
    int32_t rows = 0;
    float cellWidth = 2.0f; // centre to centre along a row
    float rowDepth = 2.0f;  // centre to centre from row to row
    float westX = 0.0f;     // the west edge; the east edge lies columns × cellWidth east of it
    float northZ = 0.0f;    // the north edge; the south edge lies rows × rowDepth south of it
    uint32_t seed = 0;

    float Width() const { return static_cast<float>(columns) * cellWidth; }
    float Depth() const { return static_cast<float>(rows) * rowDepth; }
    bool Contains(MapPlace place) const
    {
        return place.column >= 0 && place.column < columns && place.row >= 0 && place.row < rows;
    }
    // The centre of the cell before its outline is bent: even rows a quarter cell west of the column's
    // middle, odd rows a quarter cell east.
    MapPoint Centre(MapPlace place) const
    {
        const float shift = (place.row % 2 == 0) ? -0.25f : 0.25f;
        return {westX + (static_cast<float>(place.column) + 0.5f + shift) * cellWidth,
                northZ - (static_cast<float>(place.row) + 0.5f) * rowDepth};
    }
    // The places sharing a side with `place`: east, west, then the two to the north and the two to the
    // south where the grid has those rows; columns wrapped. Six inside, four on the north and south rows;
    // fewer only on a grid of fewer than three columns, where the sides meet the same place twice.
    std::vector<MapPlace> Neighbours(MapPlace place) const
    {
        std::vector<MapPlace> out;
        const auto add = [&](int32_t column, int32_t row)
        {
            const MapPlace other{((column % columns) + columns) % columns, row};
            if (row < 0 || row >= rows || other == place)
                return;
            for (const MapPlace& listed : out)
                if (listed == other)
                    return;
            out.push_back(other);
        };
        add(place.column + 1, place.row);
        add(place.column - 1, place.row);
        const int32_t west = place.row % 2 == 0 ? place.column - 1 : place.column;
        for (const int32_t row : {place.row - 1, place.row + 1})
        {
            add(west, row);
            add(west + 1, row);
        }
        return out;
    }

    // The cell's outline, kOutlinePoints points clockwise seen from above (x east, z north), starting at
    // the northern corner; the side points between corners. Depends on the grid and the seed only.
    std::vector<MapPoint> Outline(MapPlace place) const;
};
} // namespace Game
