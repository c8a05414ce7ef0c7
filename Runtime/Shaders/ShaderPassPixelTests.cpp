/*
 * Draws quads through shader passes on an OpenGL ES test device and compares single pixels read
 * back from it. PixelPass holds a pass with its programs and state, and its Apply collects the
 * state properties, prepares the cached state objects and applies the pass for a context;
 * PixelQuad then draws with whatever was applied last. Each test therefore sets variants and state
 * first, then clears, applies, draws and reads back, in that order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Shaders/ProgramBlob.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Tools/ShaderBaker/ProgramBlobWriter.h"
#include "Tools/ShaderBaker/ShaderAssetWriter.h"

namespace ShaderLab
{
namespace
{
// Positions are clip coordinates; the colour comes from "_Color", or from the text for keyword variants.
const char* const kPixelUnlitText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
void main() { gl_Position = in_POSITION0; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
)";

std::string PixelFixedColourText(const char* colour)
{
    return std::string(R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
void main() { gl_Position = in_POSITION0; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4()") +
           colour + R"(); }
#endif
)";
}

// Packs red into the lowest byte and alpha into the highest, so (51, 102, 153) gives 0xFF996633.
// Each component must lie in 0 to 255, as a larger one would spill into the next channel.
uint32_t PixelColour(int r, int g, int b, int a = 255)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

bool PixelNear(uint32_t actual, uint32_t expected, int tolerance)
{
    // Channels are compared one at a time because in the packed word a step of one in alpha is
    // already 1 << 24. The tolerance is inclusive: with 1, an expected 128 accepts 127 to 129.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance)
            return false;
    }
    return true;
}

// The OpenGL ES GLSL program type the device's level lists.
int PixelGlslType(GfxDeviceGLES& gfx)
{
    return gfx.GetBackendLevel() == 1 ? 5 : 4;
}

// A rectangle at depth z as two triangles of positions, drawn whole.
class PixelQuad
{
public:
    PixelQuad(GfxDeviceGLES& gfx, float x0, float y0, float x1, float y1, float z) : m_Gfx(gfx)
    {
        // Both triangles share the diagonal from (x0, y0) to (x1, y1) and wind the same way,
        // clockwise when x0 < x1 and y0 < y1, so face culling and two-sided stencil treat the
        // rectangle as one.
        const float vertices[] = {x0, y0, z, x1, y1, z, x1, y0, z, x0, y0, z, x0, y1, z, x1, y1, z};
        m_Buffer = gfx.CreateVertexBuffer();
        gfx.UpdateBuffer(m_Buffer, 0, 0, sizeof vertices, vertices, false);
        ChannelInfoArray layout{};
        layout[kVertexChannelPosition] = {0, 0, 0, 3};
        m_Declaration = gfx.GetVertexDeclaration(layout);
        m_Stream = {m_Buffer, 3 * sizeof(float)};
        m_Range.vertexCount = 6;
    }
    // The buffer goes back to the device it came from, so a quad has to be destroyed before its
    // device; the tests declare the device first, which gives that order.
    ~PixelQuad() { m_Gfx.DeleteBuffer(m_Buffer); }
    PixelQuad(const PixelQuad&) = delete;
    PixelQuad& operator=(const PixelQuad&) = delete;
    void Draw() { m_Gfx.DrawBuffers(nullptr, &m_Stream, 1, &m_Range, 1, m_Declaration, nullptr); }

private:
    GfxDeviceGLES& m_Gfx;
    GfxBuffer* m_Buffer;
    VertexDeclaration* m_Declaration;
    VertexStreamSource m_Stream;
    DrawBuffersRange m_Range;
};

// A normal pass whose vertex program holds the GLSL texts and whose fragment program holds empty texts
// of the same type, drawing opaque with depth and stencil off unless a test changes its state.
class PixelPass
{
public:
    explicit PixelPass(GfxDeviceGLES& gfx) : m_Type(PixelGlslType(gfx))
    {
        PassState& state = pass.GetState();
        // A -1 in second place marks a plain number, in contrast to the tests that put a
        // property's index there.
        state.blend[0][kShaderBlendSrc] = {1, -1};
        state.blend[0][kShaderBlendSrcAlpha] = {1, -1};
        state.blend[0][kShaderBlendWriteMask] = {15, -1};
        state.zTest = {kFuncAlways, -1};
    }
    ~PixelPass()
    {
        // Drops the references from the programs' creation. The pass state took its own in
        // SetProgram and gives them up in its destructor, which runs after this body, so the
        // programs stay valid for the pass until then.
        for (Program* program : m_Programs)
            program->Release();
    }
    PixelPass(const PixelPass&) = delete;
    PixelPass& operator=(const PixelPass&) = delete;

    // Adds the variants (keyword sets with their texts) and hands the programs to the pass.
    void SetVariants(const std::vector<std::pair<ShaderKeywordSet, std::string>>& variants)
    {
        // Both programs get the same keyword sets in the same order, so a variant selected in one
        // has its counterpart in the other.
        Program* vertex = VANTO_NEW(Program, kMemShader)(variants.size(), kProgramKindVertex);
        Program* fragment = VANTO_NEW(Program, kMemShader)(variants.size(), kProgramKindFragment);
        for (const auto& [keywords, text] : variants)
        {
            vertex->AddSubProgram(MakeSubProgram(keywords, text));
            fragment->AddSubProgram(MakeSubProgram(keywords, ""));
        }
        // Comes after the variants are added, since PassState::SetProgram refuses a program
        // without subprograms and marks the pass unsupported.
        SetPrograms(vertex, fragment);
    }
    void SetPrograms(Program* vertex, Program* fragment)
    {
        m_Programs = {vertex, fragment};
        pass.GetState().SetProgram(kProgramKindVertex, vertex);
        pass.GetState().SetProgram(kProgramKindFragment, fragment);
    }
    SubProgram* MakeSubProgram(const ShaderKeywordSet& keywords, const std::string& text)
    {
        return new SubProgram("Test/Pixels", m_Type, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                              &m_Properties, keywords);
    }
    // Applies the pass for the context with `sheet` and the state key of its values, as a material would;
    // false when no vertex variant was chosen.
    bool Apply(const ShaderPropertySheet* sheet, ShaderPassContext& context)
    {
        PassState& state = pass.GetState();
        dynamic_array<int32_t> shaderStateProperties(kMemTempAlloc);
        // Has to run first: it fills the property list that ComputeStateKey hashes below and
        // compares it with `defaults` to decide whether cached state objects may be used.
        state.CollectStateProperties(defaults, shaderStateProperties);
        // On the first Apply this caches the state for key 0 before any other, which makes it the
        // entry PickStateObjects falls back to. With no bound properties the key below is 0 as
        // well, and the second call builds nothing.
        state.PrepareStateObjects(0, nullptr, &context.properties);
        const uint32_t key = ComputeStateKey(state.GetStateProperties(), sheet, &context.properties);
        state.PrepareStateObjects(key, sheet, &context.properties);
        SubProgram* chosen[kProgramKindCount] = {};
        pass.Apply(key, sheet, context, 0, chosen);
        return chosen[kProgramKindVertex] != nullptr;
    }

    // The shader's declared properties.
    ShaderPropertySheet defaults{kMemTempAlloc};
    Pass pass{kSerializedPassNormal};

private:
    int m_Type;
    ProgramPropertyList m_Properties;
    std::vector<Program*> m_Programs;
};

void PixelClear(GfxDeviceGLES& gfx, float r, float g, float b)
{
    const ColorRGBAf colour{r, g, b, 1.0f};
    // Depth starts at 1.0, so that kFuncLess passes for the first quad drawn, and stencil at 0, so
    // that a test for reference 3 fails wherever nothing was written.
    gfx.Clear(7, &colour, 1.0f, 0);
}

class ShaderPassPixels : public testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(Levels, ShaderPassPixels, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Api" + std::to_string(info.param); });

// The whole way from a stored asset: the platform entry of the device's kind, its two variants (the GLSL text
// in the vertex one, an empty text of the same type in the fragment one), and the pass drawing "_Color".
TEST_P(ShaderPassPixels, AStoredUnlitPassDrawsItsColour)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();

    // Entry 0 of the blob is the vertex program and entry 1 the fragment program, whose code stays
    // empty; the loop below relies on this order.
    const auto entryOfType = [](uint32_t type)
    {
        BlobSubProgramDesc vertex;
        vertex.gpuProgramType = type;
        vertex.code.assign(kPixelUnlitText, kPixelUnlitText + std::char_traits<char>::length(kPixelUnlitText));
        BlobSubProgramDesc fragment;
        fragment.gpuProgramType = type;
        return WriteProgramBlob({WriteBlobSubProgramEntry(vertex), WriteBlobSubProgramEntry(fragment)});
    };
    SerializedShader parsed;
    // Both platform entries hold the same text and differ in program type, so the type check in
    // the loop shows which of the two the shader picked for this device.
    const std::vector<uint8_t> stored = WriteShaderAsset(
        "Unlit", parsed, CompressShaderPlatformEntries({{5, entryOfType(5)}, {9, entryOfType(4)}}), true);
    Shader shader(kMemShader);
    struct Reading
    {
        Shader& target;
        void Transfer(StreamReader& transfer) { target.TransferRead(transfer); }
    } reading{shader};
    ASSERT_TRUE(ReadShaderRecord<StreamReader>(stored, reading));
    const ProgramBlob blob(shader.GetProgramBlob().data(), shader.GetProgramBlob().size());
    ASSERT_EQ(2u, blob.GetEntryCount());

    PixelPass pixels(gfx);
    Program* programs[2] = {};
    for (uint32_t entry = 0; entry < 2; ++entry)
    {
        const std::unique_ptr<SerializedSubProgram> stored = LoadBlobSubProgram(blob, entry, "Unlit");
        ASSERT_NE(nullptr, stored);
        EXPECT_EQ(PixelGlslType(gfx), stored->m_GpuProgramType) << "the entry of the device's platform";
        programs[entry] = VANTO_NEW(Program, kMemShader)(1, kProgramKindVertex + static_cast<int>(entry));
        programs[entry]->AddSubProgram(new SubProgram("Unlit", stored->m_GpuProgramType, stored->m_Code.data(),
                                                      stored->m_Code.size(), nullptr, stored->m_KeywordSet));
    }
    pixels.SetPrograms(programs[0], programs[1]);

    ShaderPassContext context;
    ShaderPropertySheet sheet(kMemTempAlloc);
    // These components times 255 are whole numbers, 51, 102 and 153, so the pixel can be compared
    // exactly.
    sheet.SetVector(FastPropertyName("_Color"), {0.2f, 0.4f, 0.6f, 1.0f}, 0);
    PixelClear(gfx, 0, 0, 0);
    ASSERT_TRUE(pixels.Apply(&sheet, context));
    PixelQuad quad(gfx, -0.5f, -0.5f, 0.5f, 0.5f, 0);
    quad.Draw();
    EXPECT_EQ(PixelColour(51, 102, 153), device.ReadPixel(32, 32));
    EXPECT_EQ(PixelColour(0, 0, 0), device.ReadPixel(4, 4));
}

TEST_P(ShaderPassPixels, HalfAlphaBlendsOverTheClearColour)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    PixelPass pixels(gfx);
    pixels.SetVariants({{{}, kPixelUnlitText}});
    PassState& state = pixels.pass.GetState();
    state.blend[0][kShaderBlendSrc] = {0, FastPropertyName("_PixelSrcBlend").index};
    state.blend[0][kShaderBlendDst] = {kBlendOneMinusSrcAlpha, -1};
    // Declares the property as a shader default. Otherwise CollectStateProperties would set
    // m_StateNeedsGlobals, and PickStateObjects would build objects anew instead of using the
    // cache.
    pixels.defaults.SetFloat(FastPropertyName("_PixelSrcBlend"), 0, kBlendOne);

    ShaderPassContext context;
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetVector(FastPropertyName("_Color"), {1.0f, 0.0f, 0.0f, 0.5f}, 0);
    sheet.SetFloat(FastPropertyName("_PixelSrcBlend"), 0, kBlendSrcAlpha);
    PixelClear(gfx, 0.2f, 0.4f, 0.6f);
    ASSERT_TRUE(pixels.Apply(&sheet, context));
    PixelQuad quad(gfx, -1, -1, 1, 1, 0);
    quad.Draw();
    // With a source factor of 0.5, red is 1.0 * 0.5 + 0.2 * 0.5 = 0.6 or 153, green 0.4 * 0.5 =
    // 0.2 or 51, and blue 0.6 * 0.5 = 0.3 or 76.5, which may round either way, hence the tolerance
    // of 1. A source factor of one would saturate red at 255.
    const uint32_t actual = device.ReadPixel(32, 32);
    // Alpha: source one, destination zero.
    EXPECT_TRUE(PixelNear(actual, PixelColour(153, 51, 77, 128), 1)) << std::hex << actual;
}

TEST_P(ShaderPassPixels, WithoutDepthWritesALaterFartherQuadGetsThrough)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    for (const bool writeDepth : {false, true})
    {
        // New passes each round, because a pass without bound state properties caches its objects
        // under key 0 and would keep the zWrite of the first round.
        PixelPass near(gfx);
        near.SetVariants({{{}, PixelFixedColourText("1.0, 0.0, 0.0, 1.0")}});
        PixelPass far(gfx);
        far.SetVariants({{{}, PixelFixedColourText("0.0, 1.0, 0.0, 1.0")}});
        for (PixelPass* pixels : {&near, &far})
        {
            pixels->pass.GetState().zTest = {kFuncLess, -1};
            pixels->pass.GetState().zWrite = {writeDepth ? 1.0f : 0.0f, -1};
        }
        ShaderPassContext context;
        PixelClear(gfx, 0, 0, 0);
        // With the default depth range, z of -0.5 and 0.5 become depths 0.25 and 0.75. The near
        // quad passes against 1.0; the far one fails against a written 0.25 and passes against 1.0
        // when nothing was written.
        PixelQuad nearQuad(gfx, -1, -1, 1, 1, -0.5f);
        PixelQuad farQuad(gfx, -1, -1, 1, 1, 0.5f);
        ASSERT_TRUE(near.Apply(nullptr, context));
        nearQuad.Draw();
        ASSERT_TRUE(far.Apply(nullptr, context));
        farQuad.Draw();
        EXPECT_EQ(writeDepth ? PixelColour(255, 0, 0) : PixelColour(0, 255, 0), device.ReadPixel(32, 32))
            << "depth writes " << writeDepth;
    }
}

TEST_P(ShaderPassPixels, AStencilWrittenByOnePassMasksTheNext)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    PixelPass writer(gfx);
    writer.SetVariants({{{}, PixelFixedColourText("1.0, 1.0, 1.0, 1.0")}});
    PassState& writes = writer.pass.GetState();
    writes.blend[0][kShaderBlendWriteMask] = {0, -1};
    writes.stencilOp.compare = {kFuncAlways, -1};
    writes.stencilOp.pass = {kStencilOpReplace, -1};
    // The reference is no part of the state key; SetRenderStates looks it up in the sheet each
    // time it sets the states.
    writes.stencilRef = {0, FastPropertyName("_PixelStencilRef").index};
    PixelPass masked(gfx);
    masked.SetVariants({{{}, PixelFixedColourText("0.0, 0.0, 1.0, 1.0")}});
    PassState& tests = masked.pass.GetState();
    tests.stencilOp.compare = {kFuncEqual, -1};
    tests.stencilRef = {3, -1};

    ShaderPassContext context;
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetFloat(FastPropertyName("_PixelStencilRef"), 0, 3);
    PixelClear(gfx, 0, 0, 0);
    PixelQuad left(gfx, -1, -1, 0, 1, 0);
    PixelQuad whole(gfx, -1, -1, 1, 1, 0);
    ASSERT_TRUE(writer.Apply(&sheet, context));
    left.Draw();
    // Read before the second draw, which paints this pixel blue and would hide a colour write by
    // the first.
    EXPECT_EQ(PixelColour(0, 0, 0), device.ReadPixel(16, 32)) << "the writer writes no colour";
    ASSERT_TRUE(masked.Apply(nullptr, context));
    whole.Draw();
    // Clip x of 0 falls between columns 31 and 32, so those two columns check the edge of the mask
    // to the pixel.
    for (int y : {2, 32, 61})
    {
        EXPECT_EQ(PixelColour(0, 0, 255), device.ReadPixel(2, y)) << y;
        EXPECT_EQ(PixelColour(0, 0, 255), device.ReadPixel(31, y)) << y;
        EXPECT_EQ(PixelColour(0, 0, 0), device.ReadPixel(32, y)) << y;
        EXPECT_EQ(PixelColour(0, 0, 0), device.ReadPixel(61, y)) << y;
    }
}

TEST_P(ShaderPassPixels, AKeywordSwitchDrawsTheOtherVariant)
{
    GLESTestDevice device(GetParam());
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    constexpr int kPixelKeyword = 70;
    ShaderKeywordSet switched;
    switched.Enable(kPixelKeyword);
    PixelPass pixels(gfx);
    pixels.SetVariants(
        {{{}, PixelFixedColourText("1.0, 0.0, 0.0, 1.0")}, {switched, PixelFixedColourText("0.0, 1.0, 0.0, 1.0")}});
    PixelQuad quad(gfx, -1, -1, 1, 1, 0);
    ShaderPassContext context;
    // The third round returns to the first variant, which catches a choice that sticks after a
    // switch.
    for (const bool on : {false, true, false})
    {
        context.keywords = on ? switched : ShaderKeywordSet();
        PixelClear(gfx, 0, 0, 0);
        ASSERT_TRUE(pixels.Apply(nullptr, context));
        quad.Draw();
        EXPECT_EQ(on ? PixelColour(0, 255, 0) : PixelColour(255, 0, 0), device.ReadPixel(32, 32)) << on;
    }
}
} // namespace
} // namespace ShaderLab
