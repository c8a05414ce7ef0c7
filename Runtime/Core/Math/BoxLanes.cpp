/*
 * Tests each listed box against the four lanes, comparing centre distances with summed half
 * extents.
 */
#include "Runtime/Core/Math/BoxLanes.h"

#include <cmath>

bool AnyBoxOverlapsLanes(const BoxLanes& lanes, const float* boxes, size_t boxCount)
{
    for (size_t b = 0; b < boxCount; ++b)
    {
        const float* box = boxes + b * 6;
        for (int i = 0; i < 4; ++i)
        {
            // A gap on one axis separates the pair; equality means touching faces.
            if (std::fabs(box[0] - lanes.centreX[i]) <= box[3] + lanes.extentX[i] &&
                std::fabs(box[1] - lanes.centreY[i]) <= box[4] + lanes.extentY[i] &&
                std::fabs(box[2] - lanes.centreZ[i]) <= box[5] + lanes.extentZ[i])
                return true;
        }
    }
    return false;
}
