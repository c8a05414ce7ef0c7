/*
 * Checks the exact bytes that ApplyShaderProperties and ApplyPropertySheetValues append to a
 * parameter block. Each test declares parameters, calls MakeReady after the last of them, fills
 * property sheets, applies them, and compares the block as 32-bit words with a list built by hand.
 * The first function writes a complete block from a local sheet, a fallback sheet and defaults,
 * and can report what to patch later; the second writes only what one sheet holds. The expected
 * lists therefore pin the layout: value records, 0xFFFF after each group of values, the resource
 * words and a closing 0xFFFFFFFF.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DefaultTextureIDs.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

namespace
{
// Copies the bytes out instead of casting the pointer, so the block's alignment does not matter.
// The division rounds down, so a tail shorter than four bytes would be dropped from the
// comparison.
std::vector<uint32_t> AppliedWords(const AppliedParameterBlock& block)
{
    std::vector<uint32_t> words(block.size() / 4);
    std::memcpy(words.data(), block.data(), words.size() * 4);
    return words;
}

uint32_t AppliedFloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

void AppendAppliedVector(std::vector<uint32_t>& words, float x, float y, float z, float w)
{
    for (float v : {x, y, z, w})
        words.push_back(AppliedFloatBits(v));
}

FastPropertyName AppliedName(const char* name)
{
    return FastPropertyName(name);
}
} // namespace

TEST(ApplyShaderProperties, AProgramWithoutParametersIsTwelveBytes)
{
    LoggingGfxDevice device;
    GpuProgramParameters params;
    params.MakeReady();
    AppliedParameterBlock block(kMemTempAlloc);
    ApplyShaderProperties(device, params, nullptr, nullptr, block, 0, nullptr, nullptr);
    // Even an empty program gets its end markers: 0xFFFF closes the values, 0 follows for no
    // resources, and 0xFFFFFFFF ends the block, which makes 3 * 4 = 12 bytes.
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFu, 0u, 0xFFFFFFFFu}), AppliedWords(block));
    // Both functions append to what the block already holds, so it is emptied before the second
    // one is checked.
    block.clear();
    ShaderPropertySheet sheet(kMemTempAlloc);
    ApplyPropertySheetValues(params, sheet, block);
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFu, 0u, 0xFFFFFFFFu}), AppliedWords(block));
}

TEST(ApplyShaderProperties, AnArrayIsZeroFilledToItsDeclaredSizeOnlyInTheCompleteBlock)
{
    LoggingGfxDevice device;
    GpuProgramParameters params;
    // The parameter has index 3 and is declared with 8 elements, while the sheet below supplies
    // only 3 of them.
    params.AddVectorParam("_AppliedArray", 3, 8, 0, 4, -1, nullptr);
    params.MakeReady();
    ShaderPropertySheet local(kMemTempAlloc);
    ShaderPropertySheet fallback(kMemTempAlloc);
    const Vector4f values[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    local.SetArrayProperty(AppliedName("_AppliedArray"), kShaderPropVector, values, sizeof(Vector4f), 3);

    AppliedParameterBlock block(kMemTempAlloc);
    ApplyShaderProperties(device, params, &local, &fallback, block, 0, nullptr, nullptr);
    // The upper half of a value header is the element count, here the declared 8. The lower half
    // is 0 although the parameter's index is 3, so it does not carry that index.
    std::vector<uint32_t> expected{8u << 16};
    for (int i = 0; i < 3; ++i)
        AppendAppliedVector(expected, values[i].x, values[i].y, values[i].z, values[i].w);
    // Elements 3 to 7 have no value in the sheet: 5 elements of 4 floats give 20 zero words.
    expected.insert(expected.end(), 5 * 4, 0u);
    expected.insert(expected.end(), {0xFFFFu, 0u, 0xFFFFFFFFu});
    EXPECT_EQ(expected, AppliedWords(block));

    block.clear();
    ApplyPropertySheetValues(params, local, block);
    // With a single sheet the header counts the 3 elements present and no zeros follow, so the
    // elements beyond them are not overwritten.
    expected = {3u << 16};
    for (int i = 0; i < 3; ++i)
        AppendAppliedVector(expected, values[i].x, values[i].y, values[i].z, values[i].w);
    expected.insert(expected.end(), {0xFFFFu, 0u, 0xFFFFFFFFu});
    EXPECT_EQ(expected, AppliedWords(block));
}

TEST(ApplyShaderProperties, MissingValuesTakeDefaultsAndFallbackValuesArePatched)
{
    LoggingGfxDevice device;
    GpuProgramParameters params;
    params.AddVectorParam("_AppliedMissingFloat", 0, 0, 0, 1, -1, nullptr);
    params.AddVectorParam("_AppliedFallbackColor", 1, 0, 0, 4, -1, nullptr);
    params.AddMatrixParam("_AppliedMissingMatrix", 2, 0, 0, 4, 4, -1, nullptr);
    params.AddTextureParam("_AppliedTex", 5, -1, kTexDim2D, nullptr);
    params.AddBufferParam("_AppliedBuffer", 0, nullptr, -1, -1);
    params.MakeReady();
    ShaderPropertySheet local(kMemTempAlloc);
    ShaderPropertySheet fallback(kMemTempAlloc);
    fallback.SetFloat(AppliedName("_AppliedOther"), 0, 1.0f);
    fallback.SetVector(AppliedName("_AppliedFallbackColor"), {0.5f, 0.25f, 1.0f, 1.0f}, 0);
    // A cube texture on a 2D parameter falls through to the default 2D texture.
    local.SetTextureProperty(AppliedName("_AppliedTex"), 7, kTexDimCube, 0);
    // The default texture ID is global state. 99 makes it recognisable in the block, and it is set
    // back to 0 after the call so that other tests do not see it.
    SetDefaultTextureID(kTexDim2D, 99);

    AppliedParameterBlock block(kMemTempAlloc);
    block.resize_initialized(8, 0xAB); // what the block held before: positions are absolute
    ParameterPatchInfo patches;
    bool usedDefault = false;
    ApplyShaderProperties(device, params, &local, &fallback, block, 1000, &patches, &usedDefault);
    SetDefaultTextureID(kTexDim2D, 0);

    // The two 0xABABABAB words are the earlier content, which must survive. The missing float
    // follows with the default 0, then the header of the colour that only the fallback sheet has.
    std::vector<uint32_t> expected{0xABABABABu, 0xABABABABu, 1u << 16, 0u, (1u << 16) | 1u};
    AppendAppliedVector(expected, 0.5f, 0.25f, 1.0f, 1.0f);
    expected.push_back((1u << 16) | 2u);
    // The default matrix is the identity: in 16 consecutive floats the diagonal lies at 0, 5, 10
    // and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        expected.push_back(AppliedFloatBits(i % 5 == 0 ? 1.0f : 0.0f));
    // After the end of the values come one texture, its index 5, its sampler -1 as 0xFFFFFFFF and
    // the default ID 99.
    expected.insert(expected.end(), {0xFFFFu, 1u, 5u, 0xFFFFFFFFu, 99u, 0u, 0u, 0xFFFFFFFFu});
    EXPECT_EQ(expected, AppliedWords(block));
    EXPECT_TRUE(usedDefault);

    ASSERT_EQ(1u, patches.floats.size());
    // A source index of -1 marks a value that the fallback sheet does not hold either.
    EXPECT_EQ(-1, patches.floats[0].sourceIndex);
    // Patch offsets are the base of 1000 plus the byte position in the whole block: 8 bytes of
    // earlier content and a 4-byte header put the float at 12. The float ends at 16, and the next
    // header moves the vector to 20.
    EXPECT_EQ(1000 + 12, patches.floats[0].offset);
    ASSERT_EQ(1u, patches.vectors.size());
    EXPECT_EQ(0, patches.vectors[0].sourceIndex);
    EXPECT_EQ(1000 + 20, patches.vectors[0].offset);
    ASSERT_EQ(1u, patches.matrices.size());
    EXPECT_EQ(1, patches.matrices[0].count);
    EXPECT_EQ(1, patches.floatElements);
    EXPECT_EQ(1, patches.vectorElements);
    EXPECT_EQ(1, patches.matrixElements);
    // The local sheet does have an entry for this texture, so the fallback sheet is not asked and
    // no patch is recorded, even though the default is used.
    EXPECT_EQ(0u, patches.textures.size());
    ASSERT_EQ(1u, patches.buffers.size());
    EXPECT_EQ(-1, patches.buffers[0].sourceIndex);
}

TEST(ApplyShaderProperties, OnlyOrdinaryConstantBuffersAreFilled)
{
    LoggingGfxDevice device;
    GpuProgramParameters params;
    const int ordinary = params.AddConstantBuffer("AppliedBlock", 16, 0, kConstantBufferOrdinary, nullptr);
    const int instancing = params.AddConstantBuffer("AppliedInstancing", 16, 1, kConstantBufferInstancing, nullptr);
    params.AddVectorParam("_AppliedInBlock", 0, 0, 0, 1, ordinary, nullptr);
    params.AddVectorParam("_AppliedInInstancing", 0, 0, 0, 1, instancing, nullptr);
    params.MakeReady();
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetFloat(AppliedName("_AppliedInBlock"), 0, 2.0f);
    sheet.SetFloat(AppliedName("_AppliedInInstancing"), 0, 3.0f);

    AppliedParameterBlock block(kMemTempAlloc);
    // The same sheet serves as local and fallback, so a value left out of the block cannot be
    // explained by a missing property.
    ApplyShaderProperties(device, params, &sheet, &sheet, block, 0, nullptr, nullptr);
    // Each constant buffer has its own group after the one for loose values. The first 0xFFFF
    // closes the empty loose group, the next closes the ordinary buffer, and the third directly
    // after it shows that the instancing buffer keeps its place but stays empty.
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFu, 1u << 16, AppliedFloatBits(2.0f), 0xFFFFu, 0xFFFFu, 0u, 0xFFFFFFFFu}),
              AppliedWords(block));
    // Applying one sheet's values fills instancing buffers like the others.
    block.clear();
    ApplyPropertySheetValues(params, sheet, block);
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFu, 1u << 16, AppliedFloatBits(2.0f), 0xFFFFu, 1u << 16,
                                     AppliedFloatBits(3.0f), 0xFFFFu, 0u, 0xFFFFFFFFu}),
              AppliedWords(block));
}
