#pragma once

#include <cstdint>

#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector4f.h"

class LightProbes;
class Shader;
class SharedLightmapSettingsData;
struct LightProbeSample;
struct RenderNode;
struct ShaderPassContext;
class SharedMaterialData;

// Lightmap index values of a node: 0xFFFF none; 0xFFFE none for the probe test and no static lightmap for the
// texture set-up, while a dynamic index of 0xFFFE is bound like any index past the table.
constexpr uint16_t kLightmapIndexNone = 0xFFFF;
constexpr uint16_t kLightmapIndexNoStatic = 0xFFFE;

// Samples light probes: its usage asks for them (or it has a fixed probe) while they are on, and it has no
// lightmap of either kind.
bool UsesLightProbes(const RenderNode& node, bool probesEnabled, bool fixedProbesEnabled);

// The scene's ambient probe as the loops light with it (zero without render settings). Main thread.
SphericalHarmonicsL2 SceneAmbientProbe();

// The probe lighting at a sample (its ambient not added): the corners' baked (and, when installed, realtime)
// coefficients blended by the sample's weights; a fixed probe counts its one probe whole. A sample that found no
// cell, or no probes at all, gives `ambient`.
SphericalHarmonicsL2 BlendLightProbeSample(const LightProbes* probes, const LightProbeSample* sample, bool fixedProbe,
                                           const SphericalHarmonicsL2& ambient);
// A node's ambient probe: its probes' blend when it is lit by them, else the scene's ambient probe.
SphericalHarmonicsL2 NodeAmbientProbe(const RenderNode& node, bool probeLit, const LightProbes* probes,
                                      const SphericalHarmonicsL2& ambient);

// The node's lightmap keywords and textures: the static pair for the static index and the dynamic triple for the
// dynamic one, as far as the lightmaps mode uses them. Indices past the snapshot's tables bind a default set.
void SetupLightmapTextures(const SharedLightmapSettingsData& lightmaps, uint16_t staticIndex, uint16_t dynamicIndex,
                           ShaderPassContext& pass);
void SetLightmapDecodeValues(const Vector4f& staticDecode, const Vector4f& dynamicDecode, ShaderPassContext& pass);

// The sub-shader of `replacement` that draws a node whose own shader is `shader`: the first whose tag `tag` has
// `value` (when `value` is below 0, the value `shader`'s active sub-shader has). Without a replacement, the
// shader's active sub-shader; with no tag (below 0), the first one; -1 when nothing matches.
int GetReplacementSubShaderIndex(const Shader* shader, const Shader* replacement, int32_t tag, int32_t value);
// The same with the value from the material's cache of tag values (-1 when the tag is not cached).
int GetReplacementSubShaderIndexCached(const Shader* shader, const Shader* replacement, int32_t tag,
                                       const SharedMaterialData& material);
