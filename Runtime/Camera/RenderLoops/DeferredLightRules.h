#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/DeviceStateDescs.h"

struct ActiveLight;
class ActiveLights;

// Blend factors as the deferred shaders' blend properties take them.
constexpr float kDeferredBlendZero = 0.0f;
constexpr float kDeferredBlendOne = 1.0f;
constexpr float kDeferredBlendDstColor = 2.0f;
constexpr float kDeferredBlendSrcAlpha = 5.0f;
constexpr float kDeferredBlendOneMinusSrcAlpha = 10.0f;
// A screen quad's view depth over the near plane, so that the near plane does not clip it.
constexpr float kDeferredQuadDepthFactor = 1.001f;

// Which layers carry a stencil bit in the G-buffer: the layers some light leaves out, the first four of them (in
// layer order) taking bits 3, 2, 1 and 0. The fifth and later excluded layers get no bit, so no light can leave
// them out: the lights draw over them.
struct LayerStencilTable
{
    int32_t excludedLayers = 0;
    int32_t stencilBit[32];
    int32_t count = 0; // every excluded layer, also past four
};

void BuildLayerStencilTable(LayerStencilTable& table, uint32_t excludedLayers);

// The layers some light excludes: the complement of the AND of every non-zero culling mask; no lights give 0.
uint32_t ExcludedLightLayers(const ActiveLights& lights);

// The bits of the G-buffer stencil a light needs zero: one per layer outside `cullingMask` that holds a bit. A layer
// without one (the fifth excluded and later) is lit whatever the mask says.
uint8_t LightLayerStencilMask(const LayerStencilTable& table, uint32_t cullingMask);

// The G-buffer's stencil value bits.
enum GBufferStencilBits : uint8_t
{
    kGBufferStencilObject = 0x80,         // a G-buffer object covers the pixel
    kGBufferStencilNotLightmapped = 0x40, // no baked lightmap and not lit by probes
    kGBufferStencilBeyondShadows = 0x20,  // entirely beyond the shadow distance
    kGBufferStencilVolumeMark = 0x10,     // never written by the G-buffer; marks a light's volume
};

// 0: drawn once, lighting everything its layers allow; 1 (mixed): drawn once, lighting only unlightmapped objects;
// 2: drawn twice (fading in and out over the shadow distance).
int DeferredLightPassMode(int lightType, int bakedIndex, int lightmappingMode);

enum class LightVolumeShape : uint8_t
{
    kQuad,
    kCoarseSphere,
    kFineSphere,
    kPyramid,
};

// What a light is drawn as: a screen quad for directional and area lights and for a volume through both planes;
// a point light as a sphere, fine when its first viewport rectangle is taller than a quarter of the view.
LightVolumeShape ChooseLightVolume(int lightType, bool crossesNear, bool crossesFar, float firstRectHeight);

// Stencil, raster and depth state of one pass of one light.
struct DeferredLightPassState
{
    StencilStateDesc stencil;
    int stencilRef = 0;
    RasterStateDesc raster;
    DepthStateDesc depth;
};

// Volume marking: a spot or point light inside the view (through neither plane) of mode 0 first marks the
// surfaces inside its volume in bit 4, and its pass lights and clears exactly those.
bool UsesVolumeMark(int lightType, int passMode, bool crossesNear, bool crossesFar);

DeferredLightPassState MakeDeferredLightPassState(int lightType, int passMode, int passIndex, uint8_t layerMask,
                                                  bool crossesNear, bool crossesFar);

// The states of the marking draw (both faces, no colour writes): every fragment behind a scene surface inverts bit 4,
// so bit 4 ends set exactly where the surface lies inside the volume. A non-zero `compareValue` (a light's layer
// mask) leaves pixels of excluded layers unmarked.
struct VolumeMarkState
{
    StencilStateDesc stencil;
    int stencilRef = 0;
    RasterStateDesc raster;
    DepthStateDesc depth;
};
VolumeMarkState MakeVolumeMarkState(uint8_t compareValue, int reference);

// How a reflection probe's box is drawn, from its bounding sphere against the camera's planes.
enum class ProbeVolumeCase : uint8_t
{
    kQuad,   // the sphere reaches both planes: a full-screen quad
    kInside, // through the near plane only: the box's back faces behind the surfaces, depth test greater
    kBeyond, // through the far plane only: the box once, without marking
    kMarked, // between the planes: marked in bit 4 first, then lit where marked
};

// `depth` is the box centre's view depth, `radius` the length of its half-size widened by the blend distance.
ProbeVolumeCase ClassifyProbeVolume(float depth, float radius, float nearPlane, float farPlane);

// Stencil, raster and depth state of a probe's lit draw (the quad keeps its pass's own state).
DeferredLightPassState MakeProbePassState(ProbeVolumeCase volumeCase);

// Draw order of the probes: lower importance first; of equal importance the one whose box extents are longer
// first, so that smaller probes are blended over larger ones.
bool ProbeDrawsBefore(int importanceA, float extentsSquaredA, int importanceB, float extentsSquaredB);

// The blend distance the shader divides by: never below 0.001.
float ProbeShaderBlendDistance(float blendDistance);
