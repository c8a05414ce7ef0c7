#pragma once

#include <cstddef>

// Four axis-aligned boxes held as lanes: centreX[i], centreY[i], centreZ[i] is box i's centre,
// likewise for the half extents.
struct BoxLanes
{
    float centreX[4];
    float centreY[4];
    float centreZ[4];
    float extentX[4];
    float extentY[4];
    float extentZ[4];
};

// True as soon as one box of `boxes` (six floats each: centre x, y, z, half extent x, y, z)
// overlaps one of the four lane boxes. Touching faces count as overlap; an empty list never does.
bool AnyBoxOverlapsLanes(const BoxLanes& lanes, const float* boxes, size_t boxCount);
