/*
 * Checks the shading inputs of a node against small hand-built data: lightmap bindings, decode
 * vectors, the light probe test and the choice of a replacement sub-shader. The lightmap and probe
 * tests run tables of cases and label failures with the case's values. The replacement tests share
 * a fixture of three sketched shaders, and the last test swaps a local QualitySettings into the
 * manager table while it checks which passes are allowed. Helpers turn the pass state into plain
 * ids and strings, so expectations can be written as literals.
 */
#include "Runtime/Camera/RenderLoops/RenderNodeShadingInputs.h"

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Shaders/SoftVegetation.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"

using namespace ShaderSketch;

namespace
{
// The texture a lightmap slot was given, 0 when it was not bound.
int32_t Bound(const ShaderPassContext& pass, const char* name)
{
    // An unbound slot and one bound to the default set both read as 0, which is why the lightmap
    // test also checks whether the slots exist.
    const int offset = pass.properties.FindTexture(FastPropertyName(name));
    return offset < 0 ? 0 : pass.properties.GetTextureValueAt(offset).textureID;
}

// Spells the enabled lightmap keywords as letters in the fixed order L, C, S, D, so the order in
// which they were enabled does not affect the comparison. A static lightmap in mode 1 reads "LC".
std::string Keywords(const ShaderPassContext& pass)
{
    std::string text;
    const std::pair<int, const char*> names[] = {{kShaderKeywordLightmapOn, "L"},
                                                 {kShaderKeywordDirLightmapCombined, "C"},
                                                 {kShaderKeywordDirLightmapSeparate, "S"},
                                                 {kShaderKeywordDynamicLightmapOn, "D"}};
    for (const auto& [index, letter] : names)
        if (pass.keywords.IsEnabled(index))
            text += letter;
    return text;
}

TEST(RenderNodeShadingInputs, LightmapKeywordsAndTexturesFollowTheIndicesAndTheMode)
{
    SharedLightmapSettingsData lightmaps(kMemTest);
    lightmaps.m_Baked.push_back({101, 102});
    lightmaps.m_Baked.push_back({111, 112});
    // Ids encode their place: entry i holds 201, 202 and 203 plus 10 * i, so index 3 gives 231,
    // 232 and 233. A wrong entry or a swapped slot then shows up in the number.
    for (int i = 0; i < 4; ++i)
        lightmaps.m_Realtime.push_back({TextureID(201 + 10 * i), TextureID(202 + 10 * i), TextureID(203 + 10 * i)});
    struct Case
    {
        // The first three fields are the input; the rest are the expected keyword letters and
        // texture ids, with 0 for a slot that is unbound or bound to the default.
        uint16_t staticIndex, dynamicIndex;
        int32_t mode;
        const char* keywords;
        int32_t lightmap, indirect, dynamic, directionality, normal;
    } cases[] = {
        // No lightmap at all: nothing set, nothing bound, whatever the mode.
        {0xFFFE, 0xFFFF, 2, "", 0, 0, 0, 0, 0},
        {0xFFFF, 0xFFFF, 1, "", 0, 0, 0, 0, 0},
        // A static lightmap in each mode.
        {1, 0xFFFF, 0, "L", 111, 112, 0, 0, 0},
        {1, 0xFFFF, 1, "LC", 111, 112, 0, 0, 0},
        {0, 0xFFFF, 2, "LS", 101, 102, 0, 0, 0},
        // Past the snapshot's pairs: the default pair, still lightmapped.
        {7, 0xFFFF, 1, "LC", 0, 0, 0, 0, 0},
        // Dynamic only: the colour in mode 0, with directionality in mode 1, and the normal too in mode 2.
        {0xFFFF, 3, 0, "D", 0, 0, 231, 0, 0},
        {0xFFFF, 3, 1, "CD", 0, 0, 231, 232, 0},
        {0xFFFE, 2, 2, "SD", 0, 0, 221, 222, 223},
        // A dynamic 0xFFFE is an index like any other: past the table, the default triple.
        {0xFFFF, 0xFFFE, 2, "SD", 0, 0, 0, 0, 0},
        // Both kinds.
        {0, 1, 2, "LSD", 101, 102, 211, 212, 213},
    };
    for (const Case& c : cases)
    {
        lightmaps.m_LightmapsMode = c.mode;
        // A new pass for each case keeps textures bound by an earlier case out of this one's
        // results.
        ShaderPassContext pass;
        // Keywords left by the previous node go when this one has none.
        for (int keyword = kShaderKeywordLightmapOn; keyword <= kShaderKeywordDynamicLightmapOn; ++keyword)
            pass.keywords.Enable(keyword);
        SetupLightmapTextures(lightmaps, c.staticIndex, c.dynamicIndex, pass);
        const std::string label =
            std::to_string(c.staticIndex) + "/" + std::to_string(c.dynamicIndex) + " mode " + std::to_string(c.mode);
        // One side is a std::string, so the text is compared and not the pointers.
        EXPECT_EQ(c.keywords, Keywords(pass)) << label;
        EXPECT_EQ(c.lightmap, Bound(pass, "vanto_Lightmap")) << label;
        EXPECT_EQ(c.indirect, Bound(pass, "vanto_LightmapInd")) << label;
        EXPECT_EQ(c.dynamic, Bound(pass, "vanto_DynamicLightmap")) << label;
        EXPECT_EQ(c.directionality, Bound(pass, "vanto_DynamicDirectionality")) << label;
        EXPECT_EQ(c.normal, Bound(pass, "vanto_DynamicNormal")) << label;
        // Which slots were bound at all, for the cases that bind the default (id 0) set.
        const bool staticBound = c.staticIndex < 0xFFFE;
        EXPECT_EQ(staticBound, pass.properties.FindTexture(FastPropertyName("vanto_Lightmap")) >= 0) << label;
        const bool dynamicBound = c.dynamicIndex != 0xFFFF;
        EXPECT_EQ(dynamicBound, pass.properties.FindTexture(FastPropertyName("vanto_DynamicLightmap")) >= 0) << label;
        // The normal slot exists only with a dynamic index in mode 2. For 0xFFFF/0xFFFE in mode 2
        // it is present with id 0, which the id check above could not tell from unbound.
        EXPECT_EQ(dynamicBound && c.mode == 2,
                  pass.properties.FindTexture(FastPropertyName("vanto_DynamicNormal")) >= 0)
            << label;
    }
}

TEST(RenderNodeShadingInputs, DecodeValuesGoIntoThePassSheet)
{
    ShaderPassContext pass;
    // The two vectors differ, so writing either one under the other's name would fail the test.
    SetLightmapDecodeValues(Vector4f(2, 1, 0, 0), Vector4f(4, 2.2f, 0, 1), pass);
    const int staticOffset = pass.properties.FindVector(FastPropertyName("vanto_Lightmap_HDR"));
    const int dynamicOffset = pass.properties.FindVector(FastPropertyName("vanto_DynamicLightmap_HDR"));
    // Asserts rather than expects, since a negative offset must not reach GetVectorValueAt below.
    ASSERT_GE(staticOffset, 0);
    ASSERT_GE(dynamicOffset, 0);
    EXPECT_EQ(Vector4f(2, 1, 0, 0), pass.properties.GetVectorValueAt(staticOffset));
    EXPECT_EQ(Vector4f(4, 2.2f, 0, 1), pass.properties.GetVectorValueAt(dynamicOffset));
}

TEST(RenderNodeShadingInputs, LightProbesAreSampledOnlyWithoutLightmaps)
{
    // The rows cover both no-lightmap values in either index, each probe kind with its own switch
    // off, and a real index of either kind. In the last row dynamic index 3 rules out probes
    // although usage, fixed bit and both switches are on.
    struct Case
    {
        int usage;
        bool fixed;
        uint16_t staticIndex, dynamicIndex;
        bool probes, fixedProbes, expected;
    } cases[] = {
        {1, false, 0xFFFE, 0xFFFF, true, false, true}, {1, false, 0xFFFF, 0xFFFE, true, false, true},
        {2, false, 0xFFFF, 0xFFFF, true, false, true}, {1, false, 0xFFFF, 0xFFFF, false, true, false},
        {0, false, 0xFFFF, 0xFFFF, true, true, false}, {0, true, 0xFFFF, 0xFFFF, false, true, true},
        {0, true, 0xFFFF, 0xFFFF, true, false, false}, {1, false, 0, 0xFFFF, true, true, false},
        {1, true, 0xFFFF, 3, true, true, false},
    };
    for (const Case& c : cases)
    {
        RenderNode node;
        // Usage and the fixed bit share one flags word, so the usage is shifted into its field and
        // the bit is added beside it.
        node.settings.flags = (static_cast<uint32_t>(c.usage) << BaseRenderer::kLightProbeUsageShift) |
                              (c.fixed ? BaseRenderer::kFixedLightProbeBit : 0u);
        node.settings.lightmapIndex = c.staticIndex;
        node.settings.dynamicLightmapIndex = c.dynamicIndex;
        EXPECT_EQ(c.expected, UsesLightProbes(node, c.probes, c.fixedProbes))
            << c.usage << " " << c.fixed << " " << c.staticIndex << "/" << c.dynamicIndex;
    }
}

// Holds the shaders that the replacement tests choose between. Member order matters: members are
// initialised from top to bottom, so `shaders` must exist before the initialisers that call Add,
// and `device` outlives `shaders` on destruction.
class ReplacementSubShaderTest : public testing::Test
{
protected:
    const int32_t renderType = GetShaderTagID("RenderType");
    const int32_t opaqueValue = GetShaderTagID("Opaque");
    const int32_t transparentValue = GetShaderTagID("Transparent");
    ShaderTestDevice device;
    Shaders shaders;
    // Transparent comes first and Opaque second, so a match on Opaque gives 1 and cannot be
    // confused with the 0 returned when there is no tag.
    Shader* replacement = shaders.Add(
        Parsed("ShadingInputs/Replacement", {SketchSubShader({SketchPass("T")}, {{"RenderType", "Transparent"}}),
                                             SketchSubShader({SketchPass("O")}, {{"RenderType", "Opaque"}})}));
    Shader* opaque =
        shaders.Add(Parsed("ShadingInputs/Opaque", {SketchSubShader({SketchPass("P")}, {{"RenderType", "Opaque"}})}));
    Shader* untagged = shaders.Add(Parsed("ShadingInputs/Untagged", {SketchSubShader({SketchPass("P")})}));
};

TEST_F(ReplacementSubShaderTest, TheTagValueChoosesTheSubShader)
{
    // No replacement: the node's own active sub-shader.
    EXPECT_EQ(opaque->GetActiveSubShaderIndex(), GetReplacementSubShaderIndex(opaque, nullptr, renderType, -1));
    // An empty tag draws every node with the replacement's first sub-shader, tagged or not.
    EXPECT_EQ(0, GetReplacementSubShaderIndex(opaque, replacement, -1, -1));
    EXPECT_EQ(0, GetReplacementSubShaderIndex(untagged, replacement, -1, -1));
    // The value from the node's shader, or the one given.
    EXPECT_EQ(1, GetReplacementSubShaderIndex(opaque, replacement, renderType, -1));
    // The given value wins over the shader's own: `opaque` is tagged Opaque, which would give 1,
    // but Transparent is asked for and gives 0.
    EXPECT_EQ(0, GetReplacementSubShaderIndex(opaque, replacement, renderType, transparentValue));
    // A shader without the tag is not drawn with the replacement; nor is a value no sub-shader has.
    EXPECT_EQ(-1, GetReplacementSubShaderIndex(untagged, replacement, renderType, -1));
    EXPECT_EQ(-1, GetReplacementSubShaderIndex(opaque, replacement, renderType, GetShaderTagID("Cutout")));
}

TEST_F(ReplacementSubShaderTest, TheMaterialsCachedValueComesBeforeItsShaders)
{
    // Allocated on the heap because it is given up through Release() at the end. The checks in
    // between use EXPECT, so a failing one still lets the test reach that call.
    SharedMaterialData& material = *VANTO_NEW(SharedMaterialData, kMemMaterialData)();
    material.shader = untagged;
    // Nothing is cached yet, so the lookup falls back to the shader, which has no such tag either.
    EXPECT_EQ(-1, GetReplacementSubShaderIndexCached(untagged, replacement, renderType, material));
    material.GetOrInsertTag(renderType) = opaqueValue;
    // The cached value alone makes an untagged shader match the Opaque sub-shader.
    EXPECT_EQ(1, GetReplacementSubShaderIndexCached(untagged, replacement, renderType, material));
    material.GetOrInsertTag(renderType) = transparentValue;
    // Here the two sources disagree: the shader says Opaque (1) and the cache says Transparent
    // (0), and the cache wins. The shader used is the argument, not the one stored in the
    // material.
    EXPECT_EQ(0, GetReplacementSubShaderIndexCached(opaque, replacement, renderType, material));
    // Without a replacement the cached tag plays no part.
    EXPECT_EQ(untagged->GetActiveSubShaderIndex(),
              GetReplacementSubShaderIndexCached(untagged, nullptr, renderType, material));
    material.Release();
}

// Pass 0 has no required option and pass 1 requires SoftVegetation, so flipping the quality flag
// should change the answer for pass 1 alone.
TEST(RenderNodeShadingInputs, SoftVegetationPassesFollowTheQualityLevel)
{
    ShaderTestDevice device;
    Shaders shaders;
    Shader* shader = shaders.Add(Parsed(
        "ShadingInputs/Trees",
        {SketchSubShader({SketchPass("plain", {{"LightMode", "ForwardBase"}}),
                          SketchPass("soft", {{"LightMode", "ForwardBase"}, {"RequireOptions", "SoftVegetation"}})})}));
    Material* material = Material::NewRuntimeMaterial();
    material->SetShader(shader);
    QualitySettings quality(kMemTest);
    quality.Reset();
    // The old manager is kept so that it can be put back. `quality` is a local, and the table must
    // not point at it once the test returns.
    Object* previous = GetManagerByIndex(ManagerContext::kQualitySettings);
    SetManagerByIndex(ManagerContext::kQualitySettings, &quality);
    for (const bool soft : {false, true})
    {
        // Changed in place with no further call, so the checks below also show that the flag is
        // read afresh on each query.
        quality.GetCurrent().softVegetation = soft;
        EXPECT_EQ(soft, GetSoftVegetation());
        EXPECT_TRUE(IsPassAllowedBySoftVegetation(0, *material));
        EXPECT_EQ(soft, IsPassAllowedBySoftVegetation(1, *material));
    }
    SetManagerByIndex(ManagerContext::kQualitySettings, previous);
    // Destroyed by hand while `shaders` and `device`, which are locals, still exist.
    DestroyAndFreeObject(material);
}
} // namespace
