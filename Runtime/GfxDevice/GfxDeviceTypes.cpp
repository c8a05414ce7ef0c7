/*
 * Mirrors a rectangle's rows in place, cutting off what reaches past the target height.
 */
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <algorithm>

void FlipRectVertically(RectInt& rect, int targetHeight)
{
    const int32_t flippedY = std::max(targetHeight - rect.y - rect.height, 0);
    rect.height = std::max(targetHeight - rect.y - flippedY, 0);
    rect.y = flippedY;
}
