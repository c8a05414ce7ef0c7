#pragma once

#include <cstdint>

namespace Vanto
{
class Component;
}

// A legacy curve on a material property, as its binding word holds it: the kind in the low 4 bits, the shader
// property identifier in bits 4 to 27 and the component in bits 28 to 31.
enum LegacyMaterialBindingKind : uint32_t
{
    kLegacyMaterialFloat = 10,
    // One component (0 to 3) of a colour or vector property.
    kLegacyMaterialVectorComponent = 11,
    // One component of a texture's scale and offset: 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    kLegacyMaterialScaleOffsetComponent = 12,
};
constexpr uint32_t LegacyMaterialBindingKindOf(uint32_t binding)
{
    return binding & 0xFu;
}
constexpr int32_t LegacyMaterialPropertyOf(uint32_t binding)
{
    return int32_t((binding >> 4) & 0xFFFFFFu);
}
constexpr int32_t LegacyMaterialComponentOf(uint32_t binding)
{
    return int32_t(binding >> 28);
}

// Writes the value to the renderer's own instance of its material at `materialIndex` (made on first use);
// nothing for an index past the renderer's materials. The shaders area installs it.
using LegacyMaterialWriter = void (*)(Vanto::Component& renderer, int32_t materialIndex, uint32_t binding, float value);
void SetLegacyMaterialWriter(LegacyMaterialWriter writer);
LegacyMaterialWriter GetLegacyMaterialWriter();
