#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Utilities/Hash128.h"

class Material;
class RenderSettings;

// The state of the environment the realtime GI lights with: zero while the environment is not realtime
// (realtime lightmaps off, or baked environment lighting with baked lightmaps on), else the hash of the
// active render settings' ambient.
Hash128 GetEnvironmentHash();
// The chained hash of the ambient: its colours in linear space as the mode uses them, then the mode.
Hash128 HashEnvironment(const RenderSettings& settings);

// The pieces a skybox ambient adds: the quantised sun direction chained onto the skybox material's hash,
// then the ambient intensity.
void HashSkybox(const RenderSettings& settings, const Material& skybox, uint64_t& first, uint64_t& second);
// The direction the skybox is lit from: (0, 0, -1), turned by the render settings' sun when there is one.
Vector3f GetSkyboxSunDirection(const RenderSettings& settings);
// What a render of the material depends on: its texture, float and colour properties as name-and-value
// records in hash order, its lightmap flags and keywords. Zero for none.
Hash128 HashMaterialProperties(const Material* material);

// Fills the six faces (+X, −X, +Y, −Y, +Z, −Z) of `resolution`² texels of four linear floats from the ambient:
// a skybox ambient is drawn into each face on the device (scaled by the ambient intensity), false when the
// device cannot draw it.
bool RenderEnvironmentCube(const RenderSettings& settings, int32_t resolution, float* texels);
