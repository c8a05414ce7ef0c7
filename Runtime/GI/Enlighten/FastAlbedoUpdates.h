#pragma once

#include "Runtime/Core/Utilities/Hash128.h"

struct RadiosityData;

// Changes one material's emissive colour in the system's emissive buffer without rendering again: the colour
// (red, green, blue, alpha; gamma space, above 1 for HDR) becomes linear, the material turns dynamic in the
// kit's workspace and the buffer is rebuilt from the system's emissive texels. True when the kit took it.
bool UpdateMaterialEmissiveFast(const Hash128& materialGuid, RadiosityData& data, const float colour[4]);
