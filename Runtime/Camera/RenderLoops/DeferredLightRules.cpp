/*
 * Works out how deferred lights and reflection probes are drawn: stencil, raster and depth states,
 * pass modes, volume shapes and draw order. For layers, the result of ExcludedLightLayers feeds
 * BuildLayerStencilTable, and LightLayerStencilMask then turns that table and a light's culling
 * mask into the layer bits a pass state tests. The pass mode and the plane crossings steer the
 * other choices. Volume marking ties two states together: the marking draw sets bit 4, and the lit
 * draw that follows tests and clears it. No state is kept between calls; results depend on the
 * arguments alone.
 */
#include "Runtime/Camera/RenderLoops/DeferredLightRules.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"

namespace
{
// Four bits fill the low nibble, just below kGBufferStencilVolumeMark (0x10), so a layer bit never
// collides with the named G-buffer bits.
constexpr int kMaxLayerStencilBits = 4;
constexpr float kFineSphereMinHeight = 0.25f;

// Base state of the lit draws. The full write mask changes nothing while every operation is keep;
// callers that switch to zero operations must narrow it first.
StencilStateDesc EqualKeepStencil(uint8_t readMask)
{
    StencilStateDesc desc;
    desc.stencilEnable = 1;
    desc.readMask = readMask;
    desc.writeMask = 0xFF;
    desc.stencilFuncFront = desc.stencilFuncBack = kFuncEqual;
    desc.stencilPassOpFront = desc.stencilPassOpBack = kStencilOpKeep;
    desc.stencilFailOpFront = desc.stencilFailOpBack = kStencilOpKeep;
    desc.stencilZFailOpFront = desc.stencilZFailOpBack = kStencilOpKeep;
    return desc;
}

bool IsLocalVolume(int lightType)
{
    return lightType == kLightSpot || lightType == kLightPoint;
}
} // namespace

void BuildLayerStencilTable(LayerStencilTable& table, uint32_t excludedLayers)
{
    table.excludedLayers = static_cast<int32_t>(excludedLayers);
    table.count = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        // Written for every layer, since stencilBit has no initialiser and a reused table would
        // otherwise keep old bits.
        table.stencilBit[layer] = -1;
        if ((excludedLayers >> layer & 1u) == 0)
            continue;
        // With layers 1, 3, 4, 8 and 9 excluded, layer 1 finds count 0 and takes bit 3, layer 8
        // finds 3 and takes bit 0, and layer 9 finds 4 and keeps -1.
        if (table.count < kMaxLayerStencilBits)
            table.stencilBit[layer] = kMaxLayerStencilBits - 1 - table.count;
        ++table.count;
    }
}

uint32_t ExcludedLightLayers(const ActiveLights& lights)
{
    uint32_t all = 0xFFFFFFFFu;
    // A zero mask is skipped because it would turn the AND into 0, making all 32 layers excluded
    // and spending the four bits on layers 0 to 3.
    for (const ActiveLight& light : lights.lights)
        if (light.cullingMask != 0)
            all &= light.cullingMask;
    return ~all;
}

uint8_t LightLayerStencilMask(const LayerStencilTable& table, uint32_t cullingMask)
{
    if (cullingMask == 0xFFFFFFFFu)
        return 0;
    uint8_t mask = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((cullingMask >> layer & 1u) == 0 && table.stencilBit[layer] >= 0)
            mask |= static_cast<uint8_t>(1u << table.stencilBit[layer]);
    return mask;
}

int DeferredLightPassMode(int lightType, int bakedIndex, int lightmappingMode)
{
    // Tested before the baked index, so an area light gets mode 2 even when its index is negative.
    if (lightType == kLightArea)
        return 2;
    if (bakedIndex < 0)
        return 0;
    return lightmappingMode == 1 ? 1 : 2;
}

LightVolumeShape ChooseLightVolume(int lightType, bool crossesNear, bool crossesFar, float firstRectHeight)
{
    // Crossing a single plane still leaves a sphere or pyramid. Area lights match neither branch
    // below and reach the final quad.
    const bool quad = (crossesNear && crossesFar) || lightType == kLightDirectional;
    if (!quad && lightType == kLightPoint)
        return firstRectHeight > kFineSphereMinHeight ? LightVolumeShape::kFineSphere : LightVolumeShape::kCoarseSphere;
    if (!quad && lightType == kLightSpot)
        return LightVolumeShape::kPyramid;
    return LightVolumeShape::kQuad;
}

bool UsesVolumeMark(int lightType, int passMode, bool crossesNear, bool crossesFar)
{
    // Marking needs the volume's back faces: were they clipped by the far plane, surfaces inside
    // would get no inversion and stay unlit.
    return !crossesNear && !crossesFar && passMode == 0 && IsLocalVolume(lightType);
}

DeferredLightPassState MakeDeferredLightPassState(int lightType, int passMode, int passIndex, uint8_t layerMask,
                                                  bool crossesNear, bool crossesFar)
{
    DeferredLightPassState state;
    // The layer bits are read but stay out of the reference, so the equal test demands them zero:
    // with layerMask 0x04 a pixel holding 0x84 fails against 0x80.
    uint8_t readMask = kGBufferStencilObject | layerMask;
    if (passMode == 1)
        readMask |= kGBufferStencilNotLightmapped;
    state.stencil = EqualKeepStencil(readMask);
    state.stencilRef = kGBufferStencilObject;
    // In mode 2 bit 6 enters the reference but not the read mask. The test masks both sides, so
    // both passes accept the same pixels.
    if (passMode == 1 || (passMode == 2 && passIndex == 0))
        state.stencilRef += kGBufferStencilNotLightmapped;
    if (UsesVolumeMark(lightType, passMode, crossesNear, crossesFar))
    {
        // Only the marked pixels are lit, and their mark goes with the draw, ready for the next volume.
        state.stencil.readMask |= kGBufferStencilVolumeMark;
        state.stencilRef |= kGBufferStencilVolumeMark;
        // Narrowed so that the zero operations clear bit 4 alone and leave the object, lightmap
        // and layer bits for later lights.
        state.stencil.writeMask = kGBufferStencilVolumeMark;
        state.stencil.stencilPassOpFront = state.stencil.stencilPassOpBack = kStencilOpZero;
        state.stencil.stencilFailOpFront = state.stencil.stencilFailOpBack = kStencilOpZero;
        state.stencil.stencilZFailOpFront = state.stencil.stencilZFailOpBack = kStencilOpZero;
    }
    // The camera inside a local volume sees only its back faces: those behind the surfaces are drawn.
    const bool inside = IsLocalVolume(lightType) && crossesNear && !crossesFar;
    state.raster.cullMode = inside ? kCullFront : kCullBack;
    state.depth.depthWrite = 0;
    state.depth.depthFunc = inside ? kFuncGreater : kFuncLEqual;
    return state;
}

VolumeMarkState MakeVolumeMarkState(uint8_t compareValue, int reference)
{
    VolumeMarkState state;
    state.stencil.stencilEnable = 1;
    state.stencil.readMask = 0xFF;
    state.stencil.writeMask = kGBufferStencilVolumeMark;
    const uint8_t func = compareValue != 0 ? kFuncNotEqual : kFuncAlways;
    state.stencil.stencilFuncFront = state.stencil.stencilFuncBack = func;
    state.stencil.stencilPassOpFront = state.stencil.stencilPassOpBack = kStencilOpKeep;
    state.stencil.stencilFailOpFront = state.stencil.stencilFailOpBack = kStencilOpKeep;
    // Counts faces behind the surface: none when the surface lies beyond the volume, one (the
    // back) when it is inside, two when it is in front, which cancel out. This needs culling off
    // and bit 4 zero at the start.
    state.stencil.stencilZFailOpFront = state.stencil.stencilZFailOpBack = kStencilOpInvert;
    state.stencilRef = compareValue | reference;
    state.raster.cullMode = kCullOff;
    state.depth.depthWrite = 0;
    state.depth.depthFunc = kFuncLEqual;
    return state;
}

ProbeVolumeCase ClassifyProbeVolume(float depth, float radius, float nearPlane, float farPlane)
{
    // The factors widen both tests slightly, so a sphere just short of a plane counts as crossing.
    // With near 0.5 and far 50 the limits are 0.5005 and 49.95.
    const bool crossesFar = 0.999f * farPlane <= depth + radius;
    const bool crossesNear = 1.001f * nearPlane >= depth - radius;
    if (crossesNear && crossesFar)
        return ProbeVolumeCase::kQuad;
    if (crossesNear)
        return ProbeVolumeCase::kInside;
    return crossesFar ? ProbeVolumeCase::kBeyond : ProbeVolumeCase::kMarked;
}

DeferredLightPassState MakeProbePassState(ProbeVolumeCase volumeCase)
{
    DeferredLightPassState state;
    state.stencil = EqualKeepStencil(kGBufferStencilObject);
    state.stencilRef = kGBufferStencilObject;
    if (volumeCase == ProbeVolumeCase::kMarked)
    {
        // Lights exactly the marked pixels and clears their mark, ready for the next volume.
        state.stencil.readMask = kGBufferStencilObject | kGBufferStencilVolumeMark;
        state.stencil.writeMask = kGBufferStencilVolumeMark;
        state.stencil.stencilPassOpFront = state.stencil.stencilPassOpBack = kStencilOpZero;
        state.stencil.stencilFailOpFront = state.stencil.stencilFailOpBack = kStencilOpZero;
        state.stencil.stencilZFailOpFront = state.stencil.stencilZFailOpBack = kStencilOpZero;
        state.stencilRef = kGBufferStencilObject | kGBufferStencilVolumeMark;
    }
    const bool inside = volumeCase == ProbeVolumeCase::kInside;
    state.raster.cullMode = inside ? kCullFront : kCullBack;
    state.depth.depthWrite = 0;
    state.depth.depthFunc = inside ? kFuncGreater : kFuncLEqual;
    return state;
}

bool ProbeDrawsBefore(int importanceA, float extentsSquaredA, int importanceB, float extentsSquaredB)
{
    if (importanceA != importanceB)
        return importanceA < importanceB;
    // Strict, so equal probes come before each other in neither direction, as a sort's comparison
    // requires.
    return extentsSquaredA > extentsSquaredB;
}

float ProbeShaderBlendDistance(float blendDistance)
{
    // Zero, negative and NaN distances all fail the comparison and give 0.001.
    return blendDistance > 0.001f ? blendDistance : 0.001f;
}
