/*
 * Works out the inputs that vary per node when a pass is drawn: lightmap keywords and textures,
 * ambient or probe lighting, and the replacement sub-shader. The functions keep no state between
 * calls; lightmap results go into the caller's ShaderPassContext and the rest are returned.
 * UsesLightProbes gives the answer that NodeAmbientProbe takes as `probeLit`, and
 * SceneAmbientProbe can supply the ambient it falls back to. The lightmap snapshot is passed in,
 * so texture set-up reads no global settings.
 */
#include "Runtime/Camera/RenderLoops/RenderNodeShadingInputs.h"

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace
{
const struct LightmapNames
{
    FastPropertyName lightmap{"vanto_Lightmap"};
    FastPropertyName indirect{"vanto_LightmapInd"};
    FastPropertyName dynamic{"vanto_DynamicLightmap"};
    FastPropertyName directionality{"vanto_DynamicDirectionality"};
    FastPropertyName normal{"vanto_DynamicNormal"};
    FastPropertyName decode{"vanto_Lightmap_HDR"};
    FastPropertyName dynamicDecode{"vanto_DynamicLightmap_HDR"};
} kLightmapNames;

// What an index past the tables binds: no texture, so the pass samples its default.
const BakedLightmapTextureIds kDefaultBakedLightmap{};
const RealtimeLightmapTextureIds kDefaultRealtimeLightmap{};

void BindLightmapTexture(ShaderPassContext& pass, FastPropertyName name, TextureID id)
{
    // The braces give the fields not set below their default values instead of leaving them
    // indeterminate.
    TextureBinding binding{};
    binding.textureID = static_cast<int32_t>(id);
    binding.dimension = kTexDim2D;
    pass.properties.SetTextureFromID(name, &binding);
}

// Writes the off state too, because the pass may still carry keywords that the previous node
// enabled.
void SetKeyword(ShaderPassContext& pass, int keyword, bool on)
{
    if (on)
        pass.keywords.Enable(keyword);
    else
        pass.keywords.Disable(keyword);
}

bool IsNoLightmap(uint16_t index)
{
    return index == kLightmapIndexNone || index == kLightmapIndexNoStatic;
}
} // namespace

bool UsesLightProbes(const RenderNode& node, bool probesEnabled, bool fixedProbesEnabled)
{
    const bool fixed = (node.settings.flags & BaseRenderer::kFixedLightProbeBit) != 0;
    // Each kind of probe has its own switch: a node with usage 0 and the fixed bit is still lit
    // when only `fixedProbesEnabled` is true.
    return ((node.GetLightProbeUsage() != 0 && probesEnabled) || (fixed && fixedProbesEnabled)) &&
           IsNoLightmap(node.settings.lightmapIndex) && IsNoLightmap(node.settings.dynamicLightmapIndex);
}

void SetupLightmapTextures(const SharedLightmapSettingsData& lightmaps, uint16_t staticIndex, uint16_t dynamicIndex,
                           ShaderPassContext& pass)
{
    const int32_t mode = lightmaps.m_LightmapsMode;
    // The static test covers both 0xFFFE and 0xFFFF, the dynamic one just 0xFFFF. With
    // 0xFFFE/0xFFFF both directional keywords are cleared whatever the mode.
    const bool none = staticIndex >= kLightmapIndexNoStatic && dynamicIndex == kLightmapIndexNone;
    SetKeyword(pass, kShaderKeywordDirLightmapSeparate, !none && mode == kLightmapsModeDirectionalSpecular);
    SetKeyword(pass, kShaderKeywordDirLightmapCombined, !none && mode == kLightmapsModeDirectional);

    SetKeyword(pass, kShaderKeywordLightmapOn, staticIndex < kLightmapIndexNoStatic);
    if (staticIndex < kLightmapIndexNoStatic)
    {
        // With two baked pairs, index 7 takes the default pair while the lightmap keyword stays
        // on, so the keyword depends on the index value and not on the table size.
        const BakedLightmapTextureIds& pair =
            staticIndex < lightmaps.m_Baked.size() ? lightmaps.m_Baked[staticIndex] : kDefaultBakedLightmap;
        BindLightmapTexture(pass, kLightmapNames.lightmap, pair.lightmap);
        BindLightmapTexture(pass, kLightmapNames.indirect, pair.indirect);
    }

    SetKeyword(pass, kShaderKeywordDynamicLightmapOn, dynamicIndex != kLightmapIndexNone);
    if (dynamicIndex != kLightmapIndexNone)
    {
        const RealtimeLightmapTextureIds& triple =
            dynamicIndex < lightmaps.m_Realtime.size() ? lightmaps.m_Realtime[dynamicIndex] : kDefaultRealtimeLightmap;
        BindLightmapTexture(pass, kLightmapNames.dynamic, triple.lightmap);
        // Slots the mode does not use are left as they are, not cleared: non-directional binds the
        // colour alone, directional adds directionality, and directional specular adds the normal
        // as well.
        if (mode != kLightmapsModeNonDirectional)
            BindLightmapTexture(pass, kLightmapNames.directionality, triple.directionality);
        if (mode == kLightmapsModeDirectionalSpecular)
            BindLightmapTexture(pass, kLightmapNames.normal, triple.normal);
    }
}

void SetLightmapDecodeValues(const Vector4f& staticDecode, const Vector4f& dynamicDecode, ShaderPassContext& pass)
{
    pass.properties.SetVector(kLightmapNames.decode, staticDecode, 0);
    pass.properties.SetVector(kLightmapNames.dynamicDecode, dynamicDecode, 0);
}

int GetReplacementSubShaderIndex(const Shader* shader, const Shader* replacement, int32_t tag, int32_t value)
{
    if (replacement == nullptr)
        return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    // Tested before `value`, so without a tag any value passed in is ignored.
    if (tag < 0)
        return 0;
    if (value < 0)
    {
        const ShaderLab::IntShader* form = shader != nullptr ? shader->GetIntShader() : nullptr;
        value = form != nullptr ? form->GetTag(tag, true) : -1;
        // Ends the search here, so a node whose shader lacks the tag never reaches the replacement
        // with a negative value.
        if (value < 0)
            return -1;
    }
    return replacement->FindSubShaderWithTag(tag, value);
}

int GetReplacementSubShaderIndexCached(const Shader* shader, const Shader* replacement, int32_t tag,
                                       const SharedMaterialData& material)
{
    if (replacement == nullptr)
        return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    // A negative tag skips the cache but is still passed on, giving sub-shader 0. An uncached tag
    // passes -1, which makes the called function read the tag from `shader`.
    const MaterialTagPair* cached = tag >= 0 ? material.FindTag(tag) : nullptr;
    return GetReplacementSubShaderIndex(shader, replacement, tag, cached != nullptr ? cached->value : -1);
}

SphericalHarmonicsL2 SceneAmbientProbe()
{
    SphericalHarmonicsL2 ambient;
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        ambient = settings->GetAmbientProbeForRendering();
    return ambient;
}

SphericalHarmonicsL2 BlendLightProbeSample(const LightProbes* probes, const LightProbeSample* sample, bool fixedProbe,
                                           const SphericalHarmonicsL2& ambient)
{
    if (probes == nullptr || sample == nullptr || sample->tetrahedronIndex < 0)
        return ambient;
    // Starts from zero, so probe lighting replaces the ambient and is not added to it.
    SphericalHarmonicsL2 lighting;
    const dynamic_array<SphericalHarmonicsL2>* realtime = probes->GetRealtimeCoefficients();
    for (int i = 0; i < 4; ++i)
    {
        const int32_t probe = sample->probeIndices[i];
        // A fixed probe's sample carries no weights: its one probe counts whole.
        const float weight = fixedProbe ? (i == 0 ? 1.0f : 0.0f) : sample->weights[i];
        // The remaining weights are not rescaled after a skip. For a fixed probe, slots 1 to 3
        // have weight 0 and drop out here.
        if (probe < 0 || weight == 0.0f)
            continue;
        // The negative case is gone by now, so the cast cannot wrap to a huge index.
        const size_t index = static_cast<size_t>(probe);
        if (index < probes->m_BakedCoefficients.size())
            lighting.AddWeighted(probes->m_BakedCoefficients[index], weight);
        // The realtime table is checked against its own size, so a probe found in just one table
        // still contributes that part. Where both have it, the two are summed at the same weight.
        if (realtime != nullptr && index < realtime->size())
            lighting.AddWeighted((*realtime)[index], weight);
    }
    return lighting;
}

SphericalHarmonicsL2 NodeAmbientProbe(const RenderNode& node, bool probeLit, const LightProbes* probes,
                                      const SphericalHarmonicsL2& ambient)
{
    if (!probeLit)
        return ambient;
    // The fixed bit alone picks whole-probe weighting, even when the node's usage also asks for
    // probes.
    const bool fixedProbe = (node.settings.flags & BaseRenderer::kFixedLightProbeBit) != 0;
    return BlendLightProbeSample(probes, &node.lightProbeSample, fixedProbe, ambient);
}
