/*
 * Checks on a real GLES context that each face, slice and mip level of a texture reaches the
 * shader as the element it was filled as. A test fills a texture's memory with SamplingColor
 * values, uploads it with Apply, and puts its texture ID into a ShaderPropertySheet. SamplingDraw
 * then draws with a shader that looks up a different element in each 8-pixel band, and the test
 * reads one pixel per band back. The test device has to exist before the textures and draws that
 * use it, and outlive them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DefaultTextureIDs.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/CubemapArray.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// The colour of element i (cube face, slice): distinct in every channel.
uint32_t SamplingColor(int i)
{
    // Red is the lowest byte and alpha the highest: i = 2 gives red 80, green 150 and blue 17,
    // that is 0xFF119650. Up to i = 7 each term fits its own byte.
    return uint32_t(20 + 30 * i) | uint32_t(200 - 25 * i) << 8 | uint32_t(7 * i + 3) << 16 | 255u << 24;
}

// Draws one triangle over the 64 × 64 target with a program whose fragment stage picks element
// int(gl_FragCoord.x) / 8, so column 8i + 4 shows what element i sampled.
class SamplingDraw
{
public:
    // samplerDeclaration and lookup are pasted into the fragment stage as they are. lookup must be
    // a vec4 expression and may use the int variable element. Call Valid() before drawing, since
    // the program may have failed to build.
    SamplingDraw(GfxDeviceGLES& gfx, const char* samplerDeclaration, const char* lookup) : m_Gfx(gfx)
    {
        gfx.SetProjectionMatrix(Matrix4x4f::identity);
        gfx.SetViewMatrix(Matrix4x4f::identity);
        gfx.SetWorldMatrix(Matrix4x4f::identity);
        // Both stages share one text and are picked by the VERTEX and FRAGMENT macros. The
        // #version line has to stay first, ahead of any #ifdef, and the fragment stage needs its
        // float precision stated because GLSL ES has no default for it.
        m_Text =
            std::string("#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\n"
                        "void main() { gl_Position = in_POSITION0; }\n#endif\n"
                        "#ifdef FRAGMENT\nprecision highp float;\nprecision highp int;\n") +
            samplerDeclaration +
            "\nout vec4 outColor;\nvoid main() {\n  int element = int(gl_FragCoord.x) / 8;\n  outColor = " + lookup +
            ";\n}\n#endif\n";
        // Only points into m_Text, so the string must stay unchanged while the source is in use.
        const GpuProgramSource source{m_Text.c_str(), m_Text.size()};
        m_Program = static_cast<GlslGpuProgramGLES*>(gfx.CreateGpuProgram(4, &source, &m_Output));
        // The corners (-1,-1), (-1,3) and (3,-1) make one triangle whose long edge passes through
        // (1,1), so it covers the whole clip square without an inner seam. The shader reads a vec4
        // from three floats, and GL sets the missing w to 1.
        const float vertices[9] = {-1, -1, 0, -1, 3, 0, 3, -1, 0};
        m_Buffer = gfx.CreateVertexBuffer();
        gfx.UpdateBuffer(m_Buffer, 0, 0, sizeof vertices, vertices, false);
        ChannelInfoArray layout{};
        layout[kVertexChannelPosition] = {0, 0, 0, 3};
        m_Declaration = gfx.GetVertexDeclaration(layout);
    }
    // Uses m_Gfx, so a SamplingDraw must be destroyed before its device; declaring it after the
    // GLESTestDevice ensures that.
    ~SamplingDraw()
    {
        m_Gfx.DeleteBuffer(m_Buffer);
        m_Gfx.DestroyGpuProgram(m_Program);
        ReleaseCreateGpuProgramOutput(m_Output);
    }
    // A copy would delete the same buffer and program a second time.
    SamplingDraw(const SamplingDraw&) = delete;
    SamplingDraw& operator=(const SamplingDraw&) = delete;

    bool Valid() const { return m_Program != nullptr && m_Program->IsSupported(); }

    // Can be called repeatedly with different sheets. The block is cleared first, so values from
    // the previous sheet do not carry over, and its data pointer is taken only after
    // ApplyShaderProperties has run.
    void Draw(const ShaderPropertySheet& sheet)
    {
        m_Block.clear();
        GpuProgramParameters& params = m_Output.GetOrCreateParams();
        ApplyShaderProperties(m_Gfx, params, &sheet, &sheet, m_Block, 0, nullptr, nullptr);
        // Program, parameters and data are matched by stage index, so all three must sit in the
        // same slot. One slot is enough here, as the single program text holds both stages.
        GpuProgram* programs[kShaderStageCount] = {nullptr, m_Program};
        const GpuProgramParameters* allParams[kShaderStageCount] = {nullptr, &params};
        const uint8_t* data[kShaderStageCount] = {nullptr, m_Block.data()};
        m_Gfx.SetShadersThreadable(programs, allParams, data);
        // The stride of 12 bytes is the three floats of one vertex.
        VertexStreamSource stream{m_Buffer, 12};
        DrawBuffersRange range;
        range.vertexCount = 3;
        m_Gfx.DrawBuffers(nullptr, &stream, 1, &range, 1, m_Declaration, nullptr);
    }

private:
    GfxDeviceGLES& m_Gfx;
    std::string m_Text;
    CreateGpuProgramOutput m_Output;
    GlslGpuProgramGLES* m_Program = nullptr;
    GfxBuffer* m_Buffer = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
    AppliedParameterBlock m_Block{kMemTempAlloc};
};

// The caller owns the result and ends it with DestroyAndFreeObject. Filter mode 0 is point
// sampling, so a lookup returns one stored texel and never a blend of two slices.
template <typename T> T* NewSamplingTexture()
{
    auto* texture = static_cast<T*>(Object::AssignNewInstanceID(VANTO_NEW(T, kMemTest)(kMemTest)));
    texture->Reset();
    texture->SetFilterMode(0);
    return texture;
}

// Expects the elements packed one after another, elementSize bytes apart, with 4-byte texels. A 4
// × 2 slice has 32 bytes and gets its colour 8 times.
void FillSamplingElements(uint8_t* data, size_t elementSize, int elements)
{
    for (int i = 0; i < elements; ++i)
    {
        const uint32_t color = SamplingColor(i);
        for (size_t offset = 0; offset + 4 <= elementSize; offset += 4)
            std::memcpy(data + i * elementSize + offset, &color, 4);
    }
}

// Reads the middle of each band: element 5 is read at x = 44, where int(44.5) / 8 is 5 again. The
// row does not matter because the lookups ignore y. The 64-pixel target has room for 8 elements at
// most.
void ExpectSampledElements(GLESTestDevice& device, int elements)
{
    for (int i = 0; i < elements; ++i)
        EXPECT_EQ(device.ReadPixel(8 * i + 4, 20), SamplingColor(i)) << "element " << i;
}

// An ES 3.0 context: the programs are "#version 300 es".
constexpr int kTextureSamplingApi = 3;
} // namespace

TEST(TextureSamplingGLES, EachCubeFaceSampledAlongItsAxisGivesItsColour)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(kTextureSamplingApi);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // The directions follow GL's face order +X, -X, +Y, -Y, +Z, -Z, which is also the order in
    // which the faces lie in the image memory.
    SamplingDraw draw(device.Device(), "uniform samplerCube uSamplingCube;",
                      "texture(uSamplingCube, element == 0 ? vec3(1, 0, 0) : element == 1 ? vec3(-1, 0, 0) : "
                      "element == 2 ? vec3(0, 1, 0) : element == 3 ? vec3(0, -1, 0) : "
                      "element == 4 ? vec3(0, 0, 1) : vec3(0, 0, -1))");
    ASSERT_TRUE(draw.Valid());
    auto* cube = NewSamplingTexture<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32));
    FillSamplingElements(cube->GetImage()->GetBytes(), cube->GetImage()->GetImageSize(), 6);
    // Repeat is requested on purpose: after Apply the cube map must report clamp (1).
    cube->SetWrapMode(0);
    cube->Apply(false, false);
    EXPECT_EQ(cube->GetWrapMode(), 1);

    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetTextureProperty(FastPropertyName("uSamplingCube"), static_cast<int32_t>(cube->GetTextureID()), kTexDimCube,
                             0);
    draw.Draw(sheet);
    ExpectSampledElements(device, 6);
    DestroyAndFreeObject(cube);
}

TEST(TextureSamplingGLES, EachArraySliceAnd3DSliceGivesItsColourWithNearestSampling)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(kTextureSamplingApi);
    VANTO_REQUIRE_GLES_DEVICE(device);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // What Mesa's ES 3 contexts offer (cube arrays only from desktop levels).
    EXPECT_TRUE(caps.supports3DTextures);
    EXPECT_TRUE(caps.supports2DArrayTextures);
    EXPECT_FALSE(caps.supportsCubeArrayTextures);
    constexpr int kSlices = 5;
    constexpr int kVolumeSlices = 8;

    {
        // The layer coordinate of an array is not normalised, so float(element) names the slice
        // directly. highp is required, since GLSL ES 3.00 has no default precision for
        // sampler2DArray or sampler3D.
        SamplingDraw draw(device.Device(), "uniform highp sampler2DArray uSamplingArray;",
                          "texture(uSamplingArray, vec3(0.3, 0.6, float(element)))");
        ASSERT_TRUE(draw.Valid());
        auto* array = NewSamplingTexture<Texture2DArray>();
        ASSERT_TRUE(array->InitTexture(4, 2, kSlices, kTexFormatRGBA32, false));
        FillSamplingElements(array->GetData(), array->GetElementSize(), kSlices);
        array->Apply(false);
        ASSERT_TRUE(array->IsUploaded());
        ShaderPropertySheet sheet(kMemTempAlloc);
        sheet.SetTextureProperty(FastPropertyName("uSamplingArray"), static_cast<int32_t>(array->GetTextureID()),
                                 kTexDim2DArray, 0);
        draw.Draw(sheet);
        ExpectSampledElements(device, kSlices);
        DestroyAndFreeObject(array);
    }
    {
        // Depth is normalised in a 3D texture, so the lookup aims at slice centres: element 3 of 8
        // gives 3.5 / 8 = 0.4375. The 8 slices use every band of the target.
        SamplingDraw draw(device.Device(), "uniform highp sampler3D uSampling3D;",
                          "texture(uSampling3D, vec3(0.3, 0.6, (float(element) + 0.5) / 8.0))");
        ASSERT_TRUE(draw.Valid());
        auto* volume = NewSamplingTexture<Texture3D>();
        ASSERT_TRUE(volume->InitTexture(2, 2, kVolumeSlices, kTexFormatRGBA32, false));
        // One slice is 2 × 2 texels of 4 bytes, 16 bytes in all.
        FillSamplingElements(volume->GetData(), 2 * 2 * 4, kVolumeSlices);
        volume->Apply(false);
        ShaderPropertySheet sheet(kMemTempAlloc);
        sheet.SetTextureProperty(FastPropertyName("uSampling3D"), static_cast<int32_t>(volume->GetTextureID()),
                                 kTexDim3D, 0);
        draw.Draw(sheet);
        ExpectSampledElements(device, kVolumeSlices);
        DestroyAndFreeObject(volume);
    }
}

TEST(TextureSamplingGLES, EachCubeOfACubeArrayGivesItsFaceColours)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(kTextureSamplingApi);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // Has to come before the SamplingDraw, whose samplerCubeArray is not part of plain "#version
    // 300 es".
    if (!GetGraphicsCaps().supportsCubeArrayTextures)
        GTEST_SKIP() << "the device offers cube map arrays only at desktop levels; this is an ES 3.0 context";
    // Even elements look along +X and odd ones along -X, and element / 2 is the cube: element 3 is
    // the -X face of cube 1, stored as face 6 * 1 + 1 = 7.
    SamplingDraw draw(device.Device(), "uniform highp samplerCubeArray uSamplingCubes;",
                      "texture(uSamplingCubes, vec4(element % 2 == 0 ? 1.0 : -1.0, 0, 0, float(element / 2)))");
    ASSERT_TRUE(draw.Valid());
    auto* cubes = NewSamplingTexture<CubemapArray>();
    ASSERT_TRUE(cubes->InitTexture(2, 2, 2, kTexFormatRGBA32, false));
    // Two cubes of six faces each; a cube array's element is one face.
    FillSamplingElements(cubes->GetData(), cubes->GetElementSize(), 12);
    cubes->Apply(false);
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetTextureProperty(FastPropertyName("uSamplingCubes"), static_cast<int32_t>(cubes->GetTextureID()),
                             kTexDimCubeArray, 0);
    draw.Draw(sheet);
    // +X and -X faces of cube 0 and cube 1: elements 0, 1, 6, 7.
    for (const auto& [column, face] : {std::pair{0, 0}, {1, 1}, {2, 6}, {3, 7}})
        EXPECT_EQ(device.ReadPixel(8 * column + 4, 20), SamplingColor(face)) << column;
    DestroyAndFreeObject(cubes);
}

TEST(TextureSamplingGLES, AnUnsetTexturePropertySamplesWhiteThroughItsDefault)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(kTextureSamplingApi);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // The default textures are process-wide. They are saved here and put back only after the block
    // below has ended, so later tests do not get IDs of textures that belonged to builtins.
    TextureID savedDefaults[BuiltinTextures::kDimensionCount];
    for (int dimension = 0; dimension < BuiltinTextures::kDimensionCount; ++dimension)
        savedDefaults[dimension] = GetDefaultTextureID(dimension);
    {
        BuiltinTextures builtins;
        builtins.Create();
        // What Mesa's ES 3 contexts make: the 3D and 2D-array defaults, no cube-array one.
        EXPECT_NE(builtins.GetDefaultTextureID(3), 0);
        EXPECT_NE(builtins.GetDefaultTextureID(5), 0);
        EXPECT_EQ(builtins.GetDefaultTextureID(6), 0);

        // Adding zero times element leaves the sampled colour as it is.
        SamplingDraw draw(device.Device(), "uniform sampler2D _MainTex;",
                          "texture(_MainTex, vec2(0.5)) + vec4(0.0 * float(element))");
        ASSERT_TRUE(draw.Valid());
        ShaderPropertySheet sheet(kMemTempAlloc);
        const ShaderTextureDefault white{kTexDim2D, FastPropertyName("white").index};
        // The property is added with a default name but never given a texture, so the draw has to
        // find the texture through that name.
        ASSERT_GE(sheet.AddTextureProperty(FastPropertyName("_MainTex"), &white), 0);
        draw.Draw(sheet);
        EXPECT_EQ(device.ReadPixel(20, 20), 0xFFFFFFFFu) << "white, not black";

        // The neutral grey default answers a property without a default name.
        ShaderPropertySheet plain(kMemTempAlloc);
        const ShaderTextureDefault none{kTexDim2D, kShaderPropertyNoName};
        ASSERT_GE(plain.AddTextureProperty(FastPropertyName("_MainTex"), &none), 0);
        draw.Draw(plain);
        // Every channel is 128, alpha included, which tells this default from the white one.
        EXPECT_EQ(device.ReadPixel(20, 20), 0x80808080u);
    }
    for (int dimension = 0; dimension < BuiltinTextures::kDimensionCount; ++dimension)
        SetDefaultTextureID(dimension, savedDefaults[dimension]);
}

// Each slice (face) holds its mip chain after level 0: every level of every element gives its own colour.
TEST(TextureSamplingGLES, EachMipLevelOfAnArraySliceOrCubeFaceGivesItsColour)
{
    EnsureAllTypesInitialized();
    GLESTestDevice device(kTextureSamplingApi);
    VANTO_REQUIRE_GLES_DEVICE(device);
    // A 4 × 4 chain has 16 + 4 + 1 = 21 texels, or 84 bytes per element, with its levels at byte
    // offsets 0, 64 and 80.
    constexpr int kSlices = 3;
    // Level l of element i holds SamplingColor(i + 3 l).
    auto fillLevels = [](uint8_t* element, int i)
    {
        // The offset runs on across the levels, which packs them without gaps. Level 1 of element
        // 2 gets SamplingColor(5).
        int offset = 0;
        for (int level = 0, texels = 16; level < 3; ++level, texels /= 4)
        {
            const uint32_t color = SamplingColor(i + 3 * level);
            for (int t = 0; t < texels; ++t, offset += 4)
                std::memcpy(element + offset, &color, 4);
        }
    };
    for (int level = 0; level < 3; ++level)
    {
        SCOPED_TRACE(level);
        // textureLod names the level outright, so the size on screen has no say in it. The ".0"
        // makes the number a float, because GLSL ES does not convert int to float by itself.
        const std::string lookup =
            "textureLod(uSamplingArray, vec3(0.3, 0.6, float(element)), " + std::to_string(level) + ".0)";
        SamplingDraw draw(device.Device(), "uniform highp sampler2DArray uSamplingArray;", lookup.c_str());
        ASSERT_TRUE(draw.Valid());
        auto* array = NewSamplingTexture<Texture2DArray>();
        ASSERT_TRUE(array->InitTexture(4, 4, kSlices, kTexFormatRGBA32, true));
        // Checked before filling, since the loop below steps by 84 and would write to wrong places
        // if the element size differed.
        ASSERT_EQ(array->GetElementSize(), 84u);
        for (int i = 0; i < kSlices; ++i)
            fillLevels(array->GetData() + i * 84, i);
        array->Apply(false);
        ShaderPropertySheet sheet(kMemTempAlloc);
        sheet.SetTextureProperty(FastPropertyName("uSamplingArray"), static_cast<int32_t>(array->GetTextureID()),
                                 kTexDim2DArray, 0);
        draw.Draw(sheet);
        for (int i = 0; i < kSlices; ++i)
            EXPECT_EQ(device.ReadPixel(8 * i + 4, 20), SamplingColor(i + 3 * level)) << "slice " << i;
        DestroyAndFreeObject(array);
    }
    for (int level = 0; level < 3; ++level)
    {
        SCOPED_TRACE(level);
        // Only the faces +X, -X and +Y are sampled, though all six are filled.
        const std::string lookup =
            "textureLod(uSamplingCube, element == 0 ? vec3(1, 0, 0) : element == 1 ? vec3(-1, 0, 0) : "
            "vec3(0, 1, 0), " +
            std::to_string(level) + ".0)";
        SamplingDraw draw(device.Device(), "uniform samplerCube uSamplingCube;", lookup.c_str());
        ASSERT_TRUE(draw.Valid());
        auto* cube = NewSamplingTexture<Cubemap>();
        ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipMaps));
        ASSERT_EQ(cube->GetImage()->GetImageSize(), 84);
        for (int i = 0; i < 6; ++i)
            fillLevels(cube->GetImage()->GetBytes() + i * 84, i);
        cube->Apply(false, false);
        ShaderPropertySheet sheet(kMemTempAlloc);
        sheet.SetTextureProperty(FastPropertyName("uSamplingCube"), static_cast<int32_t>(cube->GetTextureID()),
                                 kTexDimCube, 0);
        draw.Draw(sheet);
        // i + 3 * level runs from 0 to 8 without repeats, so a wrong level is noticed just like a
        // wrong face.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(device.ReadPixel(8 * i + 4, 20), SamplingColor(i + 3 * level)) << "face " << i;
        DestroyAndFreeObject(cube);
    }
}
