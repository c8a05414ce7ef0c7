/*
 * Runs blending and convolution against a recording device and checks which quads come out, in
 * what order and with which level and weight. The fixture registers small shaders under the three
 * hidden names in its own script mapper, so that the material lookup finds them, and puts the
 * previous mapper and caps back afterwards. Quads are drawn face by face within a mip, so the
 * index of a recorded draw tells its mip.
 */
#include "Runtime/Graphics/CubemapUtilities.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"

using namespace ShaderSketch;

namespace
{
// Every quad drawn, with the blend weight and source level it was handed.
class CubeDrawDevice : public ShaderTestDevice
{
public:
    struct Draw
    {
        float value;
        float level;
    };
    // DrawCubeFace hands over the properties before it issues the quad, so the values wait here
    // until ImmediateEnd records them.
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override
    {
        m_Pending = {Float(properties, "_value"), Float(properties, "_Level")};
        ShaderTestDevice::SetShaderPropertiesCopied(properties);
    }
    void ImmediateEnd() override
    {
        draws.push_back(m_Pending);
        ShaderTestDevice::ImmediateEnd();
    }
    std::vector<Draw> draws;

private:
    static float Float(const ShaderPropertySheet& properties, const char* name)
    {
        // -100 marks a property that was not set; it cannot be confused with a level, as the
        // lowest one computed is -1.
        const int index = properties.FindPropertyIndex(FastPropertyName(name), kShaderPropFloat);
        return index < 0 ? -100.0f : properties.GetFloatAt(index);
    }
    Draw m_Pending{-100.0f, -100.0f};
};

class CubemapUtilitiesTest : public testing::Test
{
protected:
    // m_Caps is declared first, so it copies the caps before the device is constructed and before
    // the body changes them.
    CubemapUtilitiesTest() : m_Caps(GetGraphicsCaps())
    {
        AllowMipmappedCubeRenderTexturesForTests(GetGraphicsCaps());
        for (const char* name : {"Hidden/CubeBlend", "Hidden/CubeBlur", "Hidden/CubeCopy"})
        {
            Shader* shader = shaders.Add(Parsed(name, {SketchSubShader({SketchPass("P")})}));
            m_Mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
        }
        m_Mapper.GetShaders().RebuildNameIndex();
        m_Previous = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
    }
    ~CubemapUtilitiesTest() override
    {
        // No cube may be left active while the cubes are destroyed. The device is a member and
        // outlives this body.
        RenderTexture::SetActive(nullptr);
        for (RenderTexture* texture : m_Textures)
            DestroyAndFreeObject(texture);
        SetManagerByIndex(ManagerContext::kScriptMapper, m_Previous);
        GetGraphicsCaps() = m_Caps;
    }
    // The settings are in place before AwakeFromLoad. The fixture owns the cube, and as the vector
    // holds pointers, the returned reference stays valid when it grows.
    RenderTexture& Cube(int size, bool mipmaps, bool autoMips = false)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetDimension(kTexDimCube);
        texture->SetMipMap(mipmaps);
        texture->SetGenerateMips(autoMips);
        texture->AwakeFromLoad(0);
        m_Textures.push_back(texture);
        return *texture;
    }

    GraphicsCaps m_Caps;
    CubeDrawDevice device;
    Shaders shaders;
    ScriptMapper m_Mapper{kMemTest};
    Object* m_Previous = nullptr;
    std::vector<RenderTexture*> m_Textures;
};

TEST_F(CubemapUtilitiesTest, BlendClampsItsWeightAndDrawsEveryFaceOfEveryMipItOwns)
{
    RenderTexture& source = Cube(64, false);
    RenderTexture& chain = Cube(64, true); // 7 mips, not generated
    RenderTexture& generated = Cube(64, true, true);
    // 42 draws are 7 mips, widths 64 down to 1, of 6 faces. The destination that generates its
    // mips stops after mip 0, hence 6.
    struct Case
    {
        RenderTexture* destination;
        float weight, value;
        size_t draws;
    } cases[] = {{&chain, 1.5f, 1.0f, 42}, {&chain, -0.2f, 0.0f, 42}, {&generated, 0.25f, 0.25f, 6}};
    for (const Case& c : cases)
    {
        device.draws.clear();
        EXPECT_TRUE(CubemapBlend(&source, &source, c.destination, c.weight));
        ASSERT_EQ(c.draws, device.draws.size()) << c.weight;
        for (size_t i = 0; i < device.draws.size(); ++i)
        {
            EXPECT_EQ(c.value, device.draws[i].value) << c.weight;
            EXPECT_EQ(static_cast<float>(i / 6), device.draws[i].level) << i;
        }
    }
}

TEST_F(CubemapUtilitiesTest, WithoutItsShaderNothingIsDrawn)
{
    RenderTexture& a = Cube(16, true);
    RenderTexture& b = Cube(16, true);
    SetManagerByIndex(ManagerContext::kScriptMapper, m_Previous);
    ScriptMapper empty(kMemTest);
    SetManagerByIndex(ManagerContext::kScriptMapper, &empty);
    EXPECT_FALSE(CubemapBlend(&a, &a, &b, 1.0f));
    EXPECT_EQ(-1, ConvolveCubemap(&a, &b, true, 63, 1, 1, false));
    EXPECT_TRUE(device.draws.empty());
    // With the shaders found again, the null texture is the sole reason for the -1 below. This
    // also takes the local mapper out of the table before it is destroyed.
    SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
    EXPECT_EQ(-1, ConvolveCubemap(&a, nullptr, true, 63, 1, 1, false));
}

TEST_F(CubemapUtilitiesTest, ConvolutionOfOneTextureWithoutFinishOnlyBlurs)
{
    RenderTexture& a = Cube(128, true);
    // With one texture in both roles a != b is false and neither copying branch runs, which leaves
    // the 7 * 6 quads of the blur. The -1 wraps to the largest unsigned value, so no mip is cut
    // off.
    EXPECT_EQ(0, ConvolveCubemap(&a, &a, false, 63, 1, static_cast<uint32_t>(-1), false));
    // Mips 1 to 7, each face from the level above.
    ASSERT_EQ(42u, device.draws.size());
    for (size_t i = 0; i < device.draws.size(); ++i)
        EXPECT_EQ(static_cast<float>(i / 6), device.draws[i].level) << i;
    EXPECT_EQ(0, a.GetFilterMode());
}

TEST_F(CubemapUtilitiesTest, AFinishedChainOfAllFacesReturnsOneAndFiltersTrilinear)
{
    // 63 selects faces 0 to 5; 31 leaves out face 5, on which the result 1 depends. Either way 18
    // mip passes are drawn, giving 108 or 90 quads.
    for (const int mask : {63, 31})
    {
        RenderTexture& a = Cube(128, true);
        RenderTexture& b = Cube(128, true);
        device.draws.clear();
        const int faces = mask == 63 ? 6 : 5;
        EXPECT_EQ(mask == 63 ? 1 : 0, ConvolveCubemap(&a, &b, true, mask, 1, static_cast<uint32_t>(-1), true));
        // Blur of mips 1..7, copies of mips 0, 2, 4, 6 into B, and A's mips 1..7 rebuilt.
        ASSERT_EQ(static_cast<size_t>(faces * (7 + 4 + 7)), device.draws.size()) << mask;
        const float copiedLevels[4] = {0, 2, 4, 6};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(copiedLevels[k], device.draws[static_cast<size_t>(faces * (7 + k))].level) << mask;
        // The rebuilt mips read rising levels of B; the two smallest read level 7.
        const size_t rebuilt = static_cast<size_t>(faces * 11);
        // Starts below -1, the lowest level the rebuild can compute.
        float previous = -2.0f;
        for (int m = 0; m < 7; ++m)
        {
            // For a 128 cube the levels are about 2.06, 3.98, 5.07, 5.85, 6.41, 7 and 7.
            const float level = device.draws[rebuilt + static_cast<size_t>(faces * m)].level;
            EXPECT_GE(level, previous) << "mip " << m + 1;
            previous = level;
        }
        EXPECT_EQ(7.0f, device.draws.back().level);
        // A changes its filter mode only on result 1, while the finishing branch sets B's whatever
        // the mask.
        EXPECT_EQ(mask == 63 ? 2 : 0, a.GetFilterMode()) << mask;
        EXPECT_EQ(2, b.GetFilterMode());
    }
}
} // namespace
