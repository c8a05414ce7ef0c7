#pragma once

#include <cstdint>

struct GraphicsCaps;

// The render-texture format "none": no usable format for the map.
constexpr int32_t kShadowMapFormatNone = 23;

// The render-texture format of a light's shadow map. A point light's cube holds distances in colour: the first
// float format the device renders to (RFloat, RGFloat, RHalf), else none. Every other light draws depth only:
// into a native shadow map (3) where the device compares depth in the sampler, else into a depth texture (1),
// which a device without depth textures keeps as colour (the caster passes pack depth into RGBA8 for it).
int32_t ChooseShadowMapFormat(const GraphicsCaps& caps, int32_t lightType);
