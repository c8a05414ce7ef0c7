#pragma once

#include <cstdint>

#include "Runtime/Core/Utilities/Hash128.h"

class RenderSettings;

// The state of the environment the realtime GI lights with: zero while the environment is not realtime
// (realtime lightmaps off, or baked environment lighting with baked lightmaps on), else the hash of the
// active render settings' ambient.
Hash128 GetEnvironmentHash();
// The chained hash of the ambient: its colours in linear space as the mode uses them, then the mode.
Hash128 HashEnvironment(const RenderSettings& settings);

// Fills the six faces (+X, −X, +Y, −Y, +Z, −Z) of `resolution`² texels of four floats from the ambient;
// false when it cannot (a skybox ambient, which the GI does not render).
bool RenderEnvironmentCube(const RenderSettings& settings, int32_t resolution, float* texels);
