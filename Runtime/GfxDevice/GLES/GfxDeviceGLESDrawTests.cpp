/*
 * Draws small shapes through the OpenGL ES device and checks either the GL calls a counter
 * recorded or the pixels read back from the target. Values travel from a property sheet into a
 * parameter block when a program is bound, and the transform matrices follow at the draw. A test
 * creates its device first, resets the transforms, then builds programs and vertex streams, which
 * keep a reference to the device and have to be destroyed before it. Counters are created or reset
 * just before the step they measure, so setup calls stay out of the totals.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// Identity transforms: positions are clip coordinates.
void ResetDrawTestTransforms(GfxDeviceGLES& gfx)
{
    // Setting a matrix counts as a change even when the value is the same. The matrix upload test
    // relies on this and sets identity again to provoke uploads.
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    gfx.SetViewMatrix(Matrix4x4f::identity);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
}

// A program made through the device's creation slot, with its parameters and a block applied from a sheet.
struct DrawTestProgram
{
    DrawTestProgram(GfxDeviceGLES& device, const std::string& text) : gfx(device)
    {
        // The source only points into the text, so the string has to stay alive until the program
        // has been created. The size leaves out the terminating null.
        const GpuProgramSource source{text.c_str(), text.size()};
        // ES 2 lists program type 5, the ES 3 levels type 4; one ES 1.00 text serves both.
        const int type = device.GetBackendLevel() == 1 ? 5 : 4;
        // The result can be null, so tests assert on the pointer before they use the program.
        program = static_cast<GlslGpuProgramGLES*>(device.CreateGpuProgram(type, &source, &output));
    }
    ~DrawTestProgram()
    {
        // This runs while the device reference is still valid, because tests declare the device
        // ahead of their programs. The program goes first, then the creation output that holds its
        // parameters.
        gfx.DestroyGpuProgram(program);
        ReleaseCreateGpuProgramOutput(output);
    }
    GpuProgramParameters& Params() { return output.GetOrCreateParams(); }
    // Applies the sheet's values and makes the program current.
    void Bind(const ShaderPropertySheet& sheet)
    {
        // The block is reused between binds, so it is emptied before the sheet's values are
        // written into it again.
        block.clear();
        ApplyShaderProperties(gfx, Params(), &sheet, &sheet, block, 0, nullptr, nullptr);
        // The three arrays run in parallel, one slot per shader stage. Slot 0 stays null, slot 1
        // carries the program that holds both GLSL stages, and further slots are null through
        // aggregate initialisation.
        GpuProgram* programs[kShaderStageCount] = {nullptr, program};
        const GpuProgramParameters* params[kShaderStageCount] = {nullptr, &Params()};
        const uint8_t* data[kShaderStageCount] = {nullptr, block.data()};
        gfx.SetShadersThreadable(programs, params, data);
    }

    GfxDeviceGLES& gfx;
    CreateGpuProgramOutput output;
    GlslGpuProgramGLES* program = nullptr;
    // Holds the values of the latest Bind and lives as long as the program object, so the data
    // pointer given to the device does not refer to a temporary.
    AppliedParameterBlock block{kMemTempAlloc};
};

// Adds up the counts gathered since the counter was created or last reset. Callers reset it right
// before the bind they want to measure.
int DrawTestUniformCalls(const GLESCallCounter& counter)
{
    int total = 0;
    for (const char* name :
         {"glUniform1fv", "glUniform1iv", "glUniform2fv", "glUniform2iv", "glUniform3fv", "glUniform3iv",
          "glUniform4fv", "glUniform4iv", "glUniformMatrix3fv", "glUniformMatrix4fv"})
        total += counter.Count(name);
    return total;
}

// The uniforms feed the position or the colour so that the linker keeps them active. Reading
// uDrawArr[79] and uDrawV3[2], the last elements, keeps the arrays at full length, since a driver
// may shorten an array to the highest index used.
const char* const kDrawTestUniformText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform float uDrawArr[80];
uniform int uDrawInt;
uniform int uDrawNeg;
uniform vec3 uDrawV3[3];
uniform mat2 uDrawM2;
uniform vec4 uDrawColor;
varying vec4 vColor;
void main() {
  gl_Position = in_POSITION0 + vec4(uDrawArr[79] + float(uDrawInt + uDrawNeg) + uDrawV3[2].z + uDrawM2[1][1]);
  vColor = uDrawColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 vColor;
void main() { gl_FragColor = vColor; }
#endif
)";

// The five matrices besides the mvp are summed and multiplied by uDrawZero. That keeps them
// active, so they have to be uploaded, while the position stays unchanged as long as uDrawZero is
// zero. Uniforms start at zero after linking, and no test here sets another value.
const char* const kDrawTestMatrixText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_COLOR0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 vanto_ObjectToWorld;
uniform mat4 vanto_WorldToObject;
uniform mat4 glstate_matrix_transpose_modelview0;
uniform mat4 glstate_matrix_invtrans_modelview0;
uniform vec4 uDrawColor;
uniform float uDrawZero;
varying vec4 vColor;
void main() {
  mat4 others = glstate_matrix_modelview0 + vanto_ObjectToWorld + vanto_WorldToObject
              + glstate_matrix_transpose_modelview0 + glstate_matrix_invtrans_modelview0;
  gl_Position = glstate_matrix_mvp * in_POSITION0 + others[0] * uDrawZero;
  vColor = in_COLOR0 * uDrawColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 vColor;
void main() { gl_FragColor = vColor; }
#endif
)";

// Front faces wind clockwise and back faces are culled: the test triangles wind clockwise.
struct DrawTestVertex
{
    // Three floats at byte 0 and four colour bytes at byte 12 make a 16-byte vertex.
    // DrawTestLayout writes these offsets out by hand, so both have to change together.
    float x, y, z;
    uint8_t r, g, b, a;
};

ChannelInfoArray DrawTestLayout()
{
    // Channels that are not assigned below stay zeroed, so only position and colour are described.
    ChannelInfoArray layout{};
    layout[kVertexChannelPosition] = {0, 0, 0, 3};
    // Colour follows the three position floats, 3 * 4 = 12 bytes into the vertex, and has four
    // components.
    layout[kVertexChannelColor] = {0, 12, 2, 4};
    return layout;
}

// The caller owns the returned buffer and has to hand it back through DeleteBuffer.
GfxBuffer* DrawTestVertices(GfxDeviceGLES& gfx, const std::vector<DrawTestVertex>& vertices)
{
    GfxBuffer* buffer = gfx.CreateVertexBuffer();
    gfx.UpdateBuffer(buffer, 0, 0, vertices.size() * sizeof(DrawTestVertex), vertices.data(), false);
    return buffer;
}

// Packs red into the lowest byte and alpha into the highest, the order ReadPixel results are
// compared in: (51, 102, 153, 255) becomes 0xFF996633. The casts come before the shifts because
// 255 << 24 does not fit a signed int. Arguments have to stay within 0 to 255, or they spill into
// the next channel.
uint32_t DrawTestColor(int r, int g, int b, int a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// A triangle covering the whole target in one vertex colour.
std::vector<DrawTestVertex> DrawTestCoveringTriangle(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // The long edge from (-1,3) to (3,-1) passes exactly through the corner (1,1), so one triangle
    // covers the whole clip square. The order lower left, top, right is clockwise and survives
    // culling.
    return {{-1, -1, 0, r, g, b, a}, {-1, 3, 0, r, g, b, a}, {3, -1, 0, r, g, b, a}};
}

// Alpha is fixed at 1, so pixels left untouched by a draw read back with alpha 255.
void DrawTestClear(GfxDeviceGLES& gfx, float r, float g, float b)
{
    const ColorRGBAf colour{r, g, b, 1.0f};
    gfx.Clear(7, &colour, 1.0f, 0);
}

// One vertex buffer drawn as a single stream, whole, through the given layout; freed with the object.
struct DrawTestStream
{
    // Members are initialised in the order they are declared, so the buffer exists before the
    // stream description that points at it.
    DrawTestStream(GfxDeviceGLES& device, const std::vector<DrawTestVertex>& vertices,
                   const ChannelInfoArray& layout = DrawTestLayout())
        : gfx(device), buffer(DrawTestVertices(device, vertices)), stream{buffer, sizeof(DrawTestVertex)},
          declaration(device.GetVertexDeclaration(layout))
    {
        // Only the vertex count is filled in. An indexed draw also needs range.indexCount, which
        // the caller sets before Draw.
        range.vertexCount = static_cast<uint32_t>(vertices.size());
    }
    ~DrawTestStream() { gfx.DeleteBuffer(buffer); }
    // The destructor deletes the buffer, so a copy would delete it a second time.
    DrawTestStream(const DrawTestStream&) = delete;
    DrawTestStream& operator=(const DrawTestStream&) = delete;
    // Null indices give a plain vertex draw, otherwise the range is read through the index buffer.
    // The program and its values have to be bound beforehand.
    void Draw(GfxBuffer* indices = nullptr) { gfx.DrawBuffers(indices, &stream, 1, &range, 1, declaration, nullptr); }

    GfxDeviceGLES& gfx;
    GfxBuffer* buffer;
    VertexStreamSource stream;
    VertexDeclaration* declaration;
    DrawBuffersRange range;
};

// Compares the four 8-bit channels one by one, so a small difference in one cannot carry into
// another. With tolerance 1, channel values 10 and 11 match while 10 and 12 do not.
bool DrawTestNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        // Both directions are tested on signed values. An unsigned difference would wrap when the
        // actual channel is the smaller one.
        if (a - e > tolerance || e - a > tolerance)
            return false;
    }
    return true;
}
} // namespace

// Binds one sheet twice and counts uniform calls. The first bind has to upload the values, the
// second may repeat only what is not compared with the stored copy.
TEST(GlslUniformUploadGLES, TheSameBlockTwiceUploadsOnlyWhatTheShadowCannotCover)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    DrawTestProgram test(gfx, kDrawTestUniformText);
    ASSERT_TRUE(test.program != nullptr && test.program->IsSupported());
    ShaderPropertySheet sheet(kMemTempAlloc);
    std::vector<float> floats(80, 0.5f);
    sheet.SetArrayProperty(FastPropertyName("uDrawArr"), kShaderPropFloat, floats.data(), 4, floats.size());
    // The shader declares these two as int, so the float values are converted. 2.7 has to become 2
    // and -2.7 has to become -2, which tells truncation from rounding down, as that would give -3.
    sheet.SetFloat(FastPropertyName("uDrawInt"), 0, 2.7f);
    sheet.SetFloat(FastPropertyName("uDrawNeg"), 0, -2.7f);
    // The sheet stores four floats per element but the shader takes vec3. The 99 in each fourth
    // component must not turn up in the uploaded data.
    const Vector4f v3[3] = {{1, 2, 3, 99}, {4, 5, 6, 99}, {7, 8, 9, 99}};
    sheet.SetArrayProperty(FastPropertyName("uDrawV3"), kShaderPropVector, v3, sizeof(Vector4f), 3);
    sheet.SetMatrix(FastPropertyName("uDrawM2"), Matrix4x4f::identity, 0);
    sheet.SetVector(FastPropertyName("uDrawColor"), {0, 1, 0, 1}, 0);

    GLESCallCounter counter(gfx.GetApi());
    counter.SetLogging(true);
    test.Bind(sheet);
    // One call carries the whole 80-float array and one the three vec3 elements. The two ints take
    // a call each and the colour takes one, which gives five.
    EXPECT_EQ(1, counter.Count("glUniform1fv"));
    EXPECT_EQ(2, counter.Count("glUniform1iv"));
    EXPECT_EQ(1, counter.Count("glUniform3fv"));
    EXPECT_EQ(1, counter.Count("glUniform4fv"));
    EXPECT_EQ(5, DrawTestUniformCalls(counter)) << "the 2×2 matrix is never uploaded";
    EXPECT_TRUE(counter.Errors().empty());

    const GLESEntryPoints& gl = device.Context().Raw();
    const GLuint program = test.program->GetGLProgram();
    GLint value = 0;
    gl.glGetUniformiv(program, gl.glGetUniformLocation(program, "uDrawInt"), &value);
    EXPECT_EQ(2, value);
    gl.glGetUniformiv(program, gl.glGetUniformLocation(program, "uDrawNeg"), &value);
    EXPECT_EQ(-2, value);
    // The wrapper's table has no float read-back; the context loaded the library globally.
    const auto getUniformfv = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(dlsym(RTLD_DEFAULT, "glGetUniformfv"));
    ASSERT_NE(nullptr, getUniformfv);
    // Each array element has its own location, so the three are read one at a time into adjacent
    // groups of three floats. A leaked fourth component would show up as 99 in the sequence 1 to
    // 9.
    float packed[9] = {};
    for (int i = 0; i < 3; ++i)
        getUniformfv(program, gl.glGetUniformLocation(program, ("uDrawV3[" + std::to_string(i) + "]").c_str()),
                     packed + i * 3);
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}), std::vector<float>(packed, packed + 9));

    counter.Reset();
    test.Bind(sheet);
    EXPECT_EQ(1, DrawTestUniformCalls(counter)) << "only the 80-element array goes again";
    EXPECT_EQ(1, counter.Count("glUniform1fv"));
}

// Checks where the values land inside a std140 uniform block by reading the cached CPU copy of the
// constant buffer.
TEST(GlslUniformUploadGLES, UniformBlockMembersLandAtTheirStd140Offsets)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    DrawTestProgram test(gfx, R"(#version 300 es
#ifdef VERTEX
in vec4 in_POSITION0;
layout(std140) uniform DrawBlock { float uBlockArr[4]; mat3 uBlockMat; vec4 uBlockColor; };
void main() { gl_Position = in_POSITION0 + vec4(uBlockArr[3] + uBlockMat[2][2]) + uBlockColor; }
#endif
#ifdef FRAGMENT
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(1.0); }
#endif
)");
    ASSERT_TRUE(test.program != nullptr && test.program->IsSupported());
    ShaderPropertySheet sheet(kMemTempAlloc);
    const float values[4] = {1, 2, 3, 4};
    sheet.SetArrayProperty(FastPropertyName("uBlockArr"), kShaderPropFloat, values, 4, 4);
    // Element i holds i + 1, so each value names its own position. Column 2, row 1 is element 9
    // and holds 10.
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.GetPtr()[i] = static_cast<float>(i + 1);
    sheet.SetMatrix(FastPropertyName("uBlockMat"), m, 0);
    GLESCallCounter counter(gfx.GetApi());
    test.Bind(sheet);
    // The values belong to a block, so they go through the constant buffer and no glUniform call
    // is made.
    EXPECT_EQ(0, DrawTestUniformCalls(counter));

    const ConstantBuffer& buffer = test.Params().GetConstantBuffers()[0];
    ConstantBufferCacheGLES& cache = gfx.GetConstantBuffers();
    const int entry = cache.FindAndBind(buffer.nameId, -1, static_cast<size_t>(buffer.size));
    // A negative entry cannot be used as an index, so the test stops here before calling At.
    ASSERT_GE(entry, 0);
    const float* shadow = reinterpret_cast<const float*>(cache.At(entry).shadow);
    // std140 gives each float of an array its own 16-byte slot, hence the step of four floats. The
    // third value, 3, sits at shadow[8]. The array takes 64 bytes, so the matrix that follows
    // starts at float 16.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(values[i], shadow[i * 4]) << i;
    // The 3×3 matrix after the array: three columns of three, each at a 16-byte stride.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(static_cast<float>(column * 4 + row + 1), shadow[16 + column * 4 + row]) << column << row;
}

TEST(GfxDeviceGLESDraw, OnlyTheMatricesWhoseInputsChangedAreUploaded)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    DrawTestProgram first(gfx, kDrawTestMatrixText);
    // The same text gives a second GL program with uniform storage of its own, which the program
    // change at the end needs.
    DrawTestProgram second(gfx, kDrawTestMatrixText);
    ASSERT_TRUE(first.program != nullptr && first.program->IsSupported());
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetVector(FastPropertyName("uDrawColor"), {1, 1, 1, 1}, 0);
    DrawTestStream triangle(gfx, DrawTestCoveringTriangle(255, 0, 0, 255));

    first.Bind(sheet);
    // The counter starts after the bind, so the six uploads expected below come from the draw
    // itself.
    GLESCallCounter counter(gfx.GetApi());
    triangle.Draw();
    EXPECT_EQ(6, counter.Count("glUniformMatrix4fv"));
    counter.Reset();
    triangle.Draw();
    EXPECT_EQ(0, counter.Count("glUniformMatrix4fv"));

    // Of the six matrices only the mvp is built from the projection, so one upload is expected
    // although the value is the same identity.
    gfx.SetProjectionMatrix(Matrix4x4f::identity);
    counter.SetLogging(true);
    counter.Reset();
    triangle.Draw();
    ASSERT_EQ(1, counter.Count("glUniformMatrix4fv"));
    // The location identifies which matrix was sent. The comma in the searched prefix keeps
    // location 1 from matching 12, and rfind from position 0 works as a starts-with test.
    const GLint mvp = device.Context().Raw().glGetUniformLocation(first.program->GetGLProgram(), "glstate_matrix_mvp");
    bool mvpUploaded = false;
    for (const std::string& line : counter.Log())
        mvpUploaded |= line.rfind("glUniformMatrix4fv(" + std::to_string(mvp) + ",", 0) == 0;
    EXPECT_TRUE(mvpUploaded);

    gfx.SetWorldMatrix(Matrix4x4f::identity);
    counter.Reset();
    triangle.Draw();
    EXPECT_EQ(6, counter.Count("glUniformMatrix4fv")) << "every matrix reads the world";

    // No transform changed here. Uniform values belong to a program, so the newly bound one has
    // not received its matrices yet.
    second.Bind(sheet);
    counter.Reset();
    triangle.Draw();
    EXPECT_EQ(6, counter.Count("glUniformMatrix4fv")) << "a program change uploads all six";
    EXPECT_TRUE(counter.Errors().empty());
}

// Draws three indexed ranges in one call with the base vertex entry points switched off, then
// checks the GL calls and the frame statistics.
TEST(GfxDeviceGLESDraw, RangesCountPrimitivesAndTheBaseVertexFallbackSetsInputPerBaseVertex)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    DrawTestProgram test(gfx, kDrawTestMatrixText);
    ASSERT_TRUE(test.program != nullptr);
    ShaderPropertySheet sheet(kMemTempAlloc);
    test.Bind(sheet);
    // Base vertex 100 plus the highest index 9 reaches vertex 109, so 110 vertices are just
    // enough.
    std::vector<DrawTestVertex> data(110, DrawTestVertex{0, 0, 0, 0, 0, 0, 0});
    GfxBuffer* vertices = DrawTestVertices(gfx, data);
    GfxBuffer* indices = gfx.CreateIndexBuffer();
    const uint16_t indexData[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    gfx.UpdateBuffer(indices, 0, 0, sizeof indexData, indexData, false);
    const VertexStreamSource stream{vertices, sizeof(DrawTestVertex)};
    VertexDeclaration* declaration = gfx.GetVertexDeclaration(DrawTestLayout());

    // Forces the path that moves the attribute pointers instead of passing a base vertex to GL. It
    // has to be set before the draw.
    GetGraphicsCaps().glesHasDrawElementsBaseVertex = false;
    DrawBuffersRange ranges[3];
    for (DrawBuffersRange& range : ranges)
    {
        range.topology = kPrimitiveTriangleStrip;
        range.indexCount = 10;
        range.vertexCount = 10;
    }
    // The first two ranges share base vertex 0, so the vertex input set up for one also serves the
    // other. Only this range needs new pointers.
    ranges[2].baseVertex = 100;
    ranges[2].instanceCount = 2;
    gfx.ResetFrameStats();
    GLESCallCounter counter(gfx.GetApi());
    counter.SetLogging(true);
    gfx.DrawBuffers(indices, &stream, 1, ranges, 3, declaration, nullptr);
    // Position and colour are pointed at the stream for base vertex 0, then again for 100.
    EXPECT_EQ(4, counter.Count("glVertexAttribPointer"));
    EXPECT_EQ(0, counter.Count("glDrawElementsBaseVertex") + counter.Count("glDrawElementsInstancedBaseVertex"));
    // The last range has two instances and may use the instanced entry point, so both counts are
    // added.
    EXPECT_EQ(3, counter.Count("glDrawElements") + counter.Count("glDrawElementsInstanced"));
    const GfxDeviceStats::DrawCounters& stats = gfx.GetFrameStats().draws;
    // One DrawBuffers call counts as a single call however many ranges it holds.
    EXPECT_EQ(1, stats.calls);
    EXPECT_EQ(3, stats.ranges);
    // A strip of 10 indices makes 10 - 2 = 8 triangles, and the range with two instances counts
    // twice. The vertex total below follows the same rule.
    EXPECT_EQ(8 + 8 + 16, stats.primitives);
    EXPECT_EQ(10 + 10 + 20, stats.vertices);
    EXPECT_TRUE(counter.Errors().empty());
    gfx.DeleteBuffer(indices);
    gfx.DeleteBuffer(vertices);
}

TEST(GfxDeviceGLESDraw, ATriangleCarriesItsVertexColoursIntoThePixels)
{
    for (int api : {2, 3})
    {
        GLESTestDevice device(api);
        VANTO_REQUIRE_GLES_DEVICE(device);
        GfxDeviceGLES& gfx = device.Device();
        ResetDrawTestTransforms(gfx);
        DrawTestProgram test(gfx, kDrawTestMatrixText);
        ASSERT_TRUE(test.program != nullptr && test.program->IsSupported());
        ShaderPropertySheet sheet(kMemTempAlloc);
        sheet.SetVector(FastPropertyName("uDrawColor"), {1, 1, 1, 1}, 0);
        DrawTestClear(gfx, 0.0f, 0.0f, 1.0f);
        test.Bind(sheet);
        // The lower left half of the 64×64 target: red at (-1,-1), green at (1,-1), red at (-1,1).
        DrawTestStream triangle(gfx,
                                {{-1, -1, 0, 255, 0, 0, 255}, {-1, 1, 0, 255, 0, 0, 255}, {1, -1, 0, 0, 255, 0, 255}});
        triangle.Draw();
        for (int y : {2, 10, 30})
            for (int x : {2, 20, 40})
            {
                // The slanted edge runs where x + y is about 64, so samples near or beyond it are
                // skipped. Of the nine combinations this drops only (40,30).
                if (x + y > 60)
                    continue;
                // Green grows with x: at the pixel centre its weight is (x + 0.5) / 64.
                const float green = (static_cast<float>(x) + 0.5f) / 64.0f;
                // At x = 20 the weight is 20.5 / 64 = 0.320, so green is 82 and red is 255 - 82 =
                // 173. The comparison allows a difference of 1 for rounding during interpolation.
                const int g = static_cast<int>(green * 255.0f + 0.5f);
                EXPECT_TRUE(DrawTestNear(device.ReadPixel(x, y), DrawTestColor(255 - g, g, 0, 255), 1))
                    << api << " " << x << "," << y << " " << std::hex << device.ReadPixel(x, y);
            }
        // This pixel lies beyond the slanted edge and has to keep the blue of the clear.
        EXPECT_EQ(DrawTestColor(0, 0, 255, 255), device.ReadPixel(60, 60));
    }
}

TEST(GfxDeviceGLESDraw, AnIndexedQuadWithAUniformColourIsExact)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    DrawTestProgram test(gfx, kDrawTestMatrixText);
    ASSERT_TRUE(test.program != nullptr);
    ShaderPropertySheet sheet(kMemTempAlloc);
    // These values times 255 give the whole numbers 51, 102 and 153, so the pixels can be compared
    // without a tolerance.
    sheet.SetVector(FastPropertyName("uDrawColor"), {0.2f, 0.4f, 0.6f, 1.0f}, 0);
    DrawTestClear(gfx, 0.0f, 0.0f, 0.0f);
    test.Bind(sheet);
    DrawTestStream quad(gfx, {{-0.5f, -0.5f, 0, 255, 255, 255, 255},
                              {0.5f, -0.5f, 0, 255, 255, 255, 255},
                              {0.5f, 0.5f, 0, 255, 255, 255, 255},
                              {-0.5f, 0.5f, 0, 255, 255, 255, 255}});
    GfxBuffer* indices = gfx.CreateIndexBuffer();
    // The corners are listed counterclockwise, so the indices reverse them: 0, 2, 1 and 0, 3, 2
    // both wind clockwise. Taken in listed order the triangles would be culled.
    const uint16_t quadIndices[6] = {0, 2, 1, 0, 3, 2};
    gfx.UpdateBuffer(indices, 0, 0, sizeof quadIndices, quadIndices, false);
    // DrawTestStream sets only the vertex count, so the six indices have to be announced here.
    quad.range.indexCount = 6;
    quad.Draw(indices);
    const uint32_t expected = DrawTestColor(51, 102, 153, 255);
    // The quad spans pixels 16 to 47 on both axes. The samples (17,46), (32,31) and (46,17) run
    // across the diagonal the two triangles share, so both are tested.
    for (int p : {17, 32, 46})
        EXPECT_EQ(expected, device.ReadPixel(p, 63 - p)) << p;
    EXPECT_EQ(DrawTestColor(0, 0, 0, 255), device.ReadPixel(10, 10));
    EXPECT_EQ(DrawTestColor(0, 0, 0, 255), device.ReadPixel(50, 20));
    gfx.DeleteBuffer(indices);
}

TEST(GfxDeviceGLESDraw, AMissingColourChannelReadsTheDefaultStream)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    DrawTestProgram test(gfx, kDrawTestMatrixText);
    ASSERT_TRUE(test.program != nullptr);
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetVector(FastPropertyName("uDrawColor"), {1, 1, 1, 1}, 0);
    DrawTestClear(gfx, 0.0f, 0.0f, 0.0f);
    test.Bind(sheet);
    // The colour channel names stream 1 of a one-stream draw: the device's default (white) data.
    ChannelInfoArray layout{};
    layout[kVertexChannelPosition] = {0, 0, 0, 3};
    layout[kVertexChannelColor] = {1, 0, 2, 4};
    // The colours in the buffer are all zero. A white pixel can therefore only come from the
    // default stream, not from the vertices.
    DrawTestStream triangle(gfx, DrawTestCoveringTriangle(0, 0, 0, 0), layout);
    GLESCallCounter counter(gfx.GetApi());
    counter.SetLogging(true);
    triangle.Draw();
    EXPECT_EQ(DrawTestColor(255, 255, 255, 255), device.ReadPixel(20, 20));
    // Looks for the pointer call of attribute 1, the colour, with a stride of 8. The test's own
    // stream has a stride of 16, so the stride tells the two sources apart.
    bool strideEight = false;
    for (const std::string& line : counter.Log())
        strideEight |= line.rfind("glVertexAttribPointer(1,", 0) == 0 && line.find(", 8,") != std::string::npos;
    EXPECT_TRUE(strideEight);
}

// Counts every GL call, not just uniforms, to pin down the smallest set for no change, a changed
// property and a changed program.
TEST(GfxDeviceGLESDraw, EachDrawIssuesOnlyTheCallsItsChangesNeed)
{
    GLESTestDevice device(3);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    // The braces build each element in place. No temporary exists whose destructor would destroy a
    // program still in use.
    DrawTestProgram programs[2] = {{gfx, kDrawTestMatrixText}, {gfx, kDrawTestMatrixText}};
    ShaderPropertySheet sheets[2] = {ShaderPropertySheet(kMemTempAlloc), ShaderPropertySheet(kMemTempAlloc)};
    // The sheets differ in green, (1,0,0,1) against (1,1,0,1), so switching from one to the other
    // is a real change of value.
    for (int i = 0; i < 2; ++i)
        sheets[i].SetVector(FastPropertyName("uDrawColor"), {1, static_cast<float>(i), 0, 1}, 0);
    DrawTestStream triangle(
        gfx, {{-1, -1, 0, 255, 0, 0, 255}, {-1, -0.96f, 0, 255, 0, 0, 255}, {-0.96f, -1, 0, 255, 0, 0, 255}});
    const auto draw = [&] { triangle.Draw(); };
    // Both programs have seen both their states once.
    for (int i = 0; i < 2; ++i)
    {
        programs[i].Bind(sheets[i]);
        draw();
    }

    GLESCallCounter counter(gfx.GetApi());
    draw();
    EXPECT_EQ(1, counter.Total()) << "the same state again: the draw alone";
    counter.Reset();
    // Program 1 is still current and holds the colour of sheet 1. The new colour reaches it
    // without another Bind, which is why glUseProgram is absent from the count.
    gfx.SetShaderPropertiesCopied(sheets[0]);
    draw();
    EXPECT_EQ(2, counter.Total()) << "a uniform change: the uniform and the draw";
    EXPECT_EQ(1, counter.Count("glUniform4fv"));
    counter.Reset();
    programs[0].Bind(sheets[0]);
    draw();
    // The program, its six per-draw matrices, the draw; its colour is still in the program.
    EXPECT_EQ(8, counter.Total());
    EXPECT_EQ(1, counter.Count("glUseProgram"));
    EXPECT_EQ(6, counter.Count("glUniformMatrix4fv"));
}

namespace
{
// Shared by the print callback and the test that installs it. The callback only appends, so the
// test clears it first.
std::string s_DrawTestPrinted;

// Formats the message and appends it to s_DrawTestPrinted. vsnprintf cuts off text that does not
// fit the 1024 bytes, terminator included.
bool DrawTestPrintCapture(int, const char* format, va_list args)
{
    char text[1024];
    vsnprintf(text, sizeof text, format, args);
    s_DrawTestPrinted += text;
    return false;
}
} // namespace

TEST(GfxDeviceGLESDraw, ChannelsBeyondTheAttributeLimitWarnOnceEachAndTheFirstAreBound)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    DrawTestProgram test(gfx, R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
attribute vec4 in_COLOR0;
varying vec4 vColor;
void main() { gl_Position = in_POSITION0; vColor = in_COLOR0 + in_NORMAL0; }
#endif
#ifdef FRAGMENT
varying lowp vec4 vColor;
void main() { gl_FragColor = vColor; }
#endif
)");
    ASSERT_TRUE(test.program != nullptr && test.program->IsSupported());
    // The three attributes of the shader occupy the lowest three bits, which are attributes 0, 1
    // and 2.
    EXPECT_EQ(0x7u, test.program->GetInputMask());
    ShaderPropertySheet sheet(kMemTempAlloc);
    test.Bind(sheet);
    ChannelInfoArray layout = DrawTestLayout();
    // Normal reads the same three floats as position. The test needs a third channel, not distinct
    // data for it.
    layout[kVertexChannelNormal] = {0, 0, 0, 3};
    DrawTestStream triangle(gfx, DrawTestCoveringTriangle(0, 0, 0, 0), layout);

    // Lowered only after the program was created and bound, so the program keeps its three inputs
    // while the vertex setup sees room for one.
    GetGraphicsCaps().glesMaxVertexAttributes = 1;
    s_DrawTestPrinted.clear();
    const ConsolePrintOverride saved = SetConsolePrintOverride(&DrawTestPrintCapture);
    GLESCallCounter counter(gfx.GetApi());
    counter.SetLogging(true);
    SetupVertexInputGLES(gfx.GetApi(), gfx, test.program->GetInputMask(), layout, &triangle.stream, 0, 1, 3);
    // The earlier print handler goes back before the checks, so later output no longer ends up in
    // the captured string.
    SetConsolePrintOverride(saved);
    EXPECT_EQ("OpenGL warning: Trying to bind too many vertex attributes (got 1 max is 1).\n"
              "OpenGL warning: Trying to bind too many vertex attributes (got 2 max is 1).\n",
              s_DrawTestPrinted);
    // Among the logged calls only those to glVertexAttribPointer are restricted: they have to name
    // attribute 0. Other calls pass.
    for (const std::string& line : counter.Log())
        EXPECT_TRUE(line.rfind("glVertexAttribPointer(", 0) != 0 || line.rfind("glVertexAttribPointer(0,", 0) == 0)
            << line;
}

TEST(GfxDeviceGLESDraw, DestroyingTheCurrentProgramLeavesNoProgramToDrawWith)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    // Declared outside the inner scope so that it outlives the program and can still be drawn
    // afterwards.
    DrawTestStream triangle(gfx, DrawTestCoveringTriangle(0, 0, 0, 0));
    {
        DrawTestProgram test(gfx, kDrawTestMatrixText);
        ShaderPropertySheet sheet(kMemTempAlloc);
        test.Bind(sheet);
        EXPECT_TRUE(gfx.IsShaderActive(kGlslStageVertex));
    }
    EXPECT_FALSE(gfx.IsShaderActive(kGlslStageVertex));
    // Changes a property and a transform while no program is current. Neither may cause matrix
    // uploads or GL errors at the next draw.
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetFloat(FastPropertyName("uDrawZero"), 0, 0.0f);
    gfx.SetShaderPropertiesCopied(sheet);
    gfx.SetWorldMatrix(Matrix4x4f::identity);
    GLESCallCounter counter(gfx.GetApi());
    triangle.Draw();
    EXPECT_EQ(0, counter.Count("glUniformMatrix4fv"));
    EXPECT_TRUE(counter.Errors().empty());
}

TEST(GfxDeviceGLESDraw, ATexturePropertyReachesItsSamplerUnit)
{
    for (int api : {2, 3})
    {
        GLESTestDevice device(api);
        VANTO_REQUIRE_GLES_DEVICE(device);
        GfxDeviceGLES& gfx = device.Device();
        ResetDrawTestTransforms(gfx);
        // uDrawUnused is declared ahead of uDrawTex and gets no texture from the sheet, so the
        // test does not depend on uDrawTex being the only sampler. Its sample is multiplied by
        // zero and adds nothing to the colour.
        DrawTestProgram test(gfx, R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
void main() { gl_Position = in_POSITION0; }
#endif
#ifdef FRAGMENT
uniform sampler2D uDrawUnused;
uniform sampler2D uDrawTex;
void main() { gl_FragColor = texture2D(uDrawTex, vec2(0.5)) + texture2D(uDrawUnused, vec2(0.5)) * 0.0; }
#endif
)");
        ASSERT_TRUE(test.program != nullptr && test.program->IsSupported());
        // The channels all differ, so a swapped order would show in the pixel. With a single
        // texel, sampling the centre returns exactly this colour.
        const uint8_t texel[4] = {10, 200, 30, 255};
        const TextureID texture = gfx.AllocTextureID();
        gfx.UploadTexture2D(texture, kTexDim2D, texel, sizeof texel, 1, 1, 4, 1, 0, 0, 0);
        gfx.SetTextureParams(texture, kTexDim2D, 0, 1, 0, false, false, 0.0f, 1);
        ShaderPropertySheet sheet(kMemTempAlloc);
        sheet.SetTextureProperty(FastPropertyName("uDrawTex"), static_cast<int32_t>(texture), kTexDim2D, 0);
        test.Bind(sheet);
        DrawTestStream triangle(gfx, DrawTestCoveringTriangle(0, 0, 0, 0));
        triangle.Draw();
        EXPECT_EQ(DrawTestColor(10, 200, 30, 255), device.ReadPixel(20, 20)) << api;
        gfx.DeleteTexture(texture);
    }
}

TEST(GfxDeviceGLESDraw, WithoutAProgramToDrawWithNothingIsDrawn)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    DrawTestProgram drawing(gfx, kDrawTestMatrixText);
    // An empty text still gives a program object that reports itself as supported, but binding it
    // leaves no vertex stage active.
    DrawTestProgram empty(gfx, "");
    ASSERT_TRUE(drawing.program != nullptr && drawing.program->IsSupported());
    ASSERT_TRUE(empty.program != nullptr && empty.program->IsSupported());
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetVector(FastPropertyName("uDrawColor"), {1, 1, 1, 1}, 0);
    DrawTestStream triangle(gfx, DrawTestCoveringTriangle(255, 0, 0, 255));
    drawing.Bind(sheet);
    triangle.Draw();
    EXPECT_EQ(DrawTestColor(255, 0, 0, 255), device.ReadPixel(32, 32));

    // Clearing to blue removes the red of the first draw, so red at the centre afterwards could
    // only come from a new one.
    DrawTestClear(gfx, 0.0f, 0.0f, 1.0f);
    empty.Bind(sheet);
    EXPECT_FALSE(gfx.IsShaderActive(kGlslStageVertex));
    triangle.Draw();
    EXPECT_EQ(DrawTestColor(0, 0, 255, 255), device.ReadPixel(32, 32)) << "the previous program drew";

    // Makes a working program current again, so that the null arrays on the next line have
    // something to unbind.
    drawing.Bind(sheet);
    gfx.SetShadersThreadable(nullptr, nullptr, nullptr);
    triangle.Draw();
    EXPECT_EQ(DrawTestColor(0, 0, 255, 255), device.ReadPixel(32, 32)) << "drawn without a current program";
}

TEST(GfxDeviceGLESDraw, BuffersThatNeverReceivedDataDrawNothing)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ResetDrawTestTransforms(gfx);
    DrawTestProgram test(gfx, kDrawTestMatrixText);
    ASSERT_TRUE(test.program != nullptr && test.program->IsSupported());
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetVector(FastPropertyName("uDrawColor"), {1, 1, 1, 1}, 0);
    test.Bind(sheet);
    GfxBuffer* filled = DrawTestVertices(gfx, DrawTestCoveringTriangle(255, 0, 0, 255));
    GfxBuffer* unfilledVertices = gfx.CreateVertexBuffer();
    GfxBuffer* unfilledIndices = gfx.CreateIndexBuffer();
    VertexDeclaration* declaration = gfx.GetVertexDeclaration(DrawTestLayout());
    DrawTestClear(gfx, 0.0f, 0.0f, 1.0f);
    // Both counts are set, so the same range serves the draw without indices and the one with
    // them.
    DrawBuffersRange range;
    range.vertexCount = 3;
    range.indexCount = 3;
    gfx.ResetFrameStats();
    // Each would read client memory at the offset on an ES context.
    const VertexStreamSource unfilledStream{unfilledVertices, sizeof(DrawTestVertex)};
    const VertexStreamSource filledStream{filled, sizeof(DrawTestVertex)};
    // The first draw lacks vertex data and the second lacks index data. Both have to be dropped
    // before they are counted, which is why the calls statistic stays at zero.
    gfx.DrawBuffers(nullptr, &unfilledStream, 1, &range, 1, declaration, nullptr);
    gfx.DrawBuffers(unfilledIndices, &filledStream, 1, &range, 1, declaration, nullptr);
    EXPECT_EQ(DrawTestColor(0, 0, 255, 255), device.ReadPixel(32, 32));
    EXPECT_EQ(0, gfx.GetFrameStats().draws.calls);
    gfx.DeleteBuffer(unfilledIndices);
    gfx.DeleteBuffer(unfilledVertices);
    gfx.DeleteBuffer(filled);
}

// A blit makes its own GL program current without going through the device's shader binding. The
// next draw has to notice and switch back.
TEST(GfxDeviceGLESDraw, ADrawAfterABlitUsesTheCurrentProgramAgain)
{
    GLESTestDevice device(2);
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceGLES& gfx = device.Device();
    ApiGLES& api = gfx.GetApi();
    ResetDrawTestTransforms(gfx);
    DrawTestProgram test(gfx, kDrawTestMatrixText);
    ASSERT_TRUE(test.program != nullptr && test.program->IsSupported());
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetVector(FastPropertyName("uDrawColor"), {1, 1, 1, 1}, 0);
    test.Bind(sheet);
    BlitProgramGLES& blit = gfx.GetFrameBuffer().Blitter();
    ASSERT_TRUE(CreateBlitProgram(api, gfx, blit, kBlitOutputPassAlpha, false));
    const uint8_t green[4] = {0, 255, 0, 255};
    const TextureID texture = gfx.AllocTextureID();
    gfx.UploadTexture2D(texture, 2, green, sizeof green, 1, 1, 4, 1, 0, 0, 0);
    gfx.SetTextureParams(texture, 2, 0, 1, 0, false, false, 0.0f, 1);
    BlitTexture(api, gfx, blit, texture);
    // Confirms the starting point: if the blit program were not current here, the draw below would
    // prove nothing.
    ASSERT_EQ(blit.program, api.GetCurrentProgram());
    // Overwrites what the blit drew, so the pixels checked below come from the clear and the
    // triangle alone.
    DrawTestClear(gfx, 0.0f, 0.0f, 1.0f);

    // The half below the diagonal from (-1,1) to (1,-1) in red.
    DrawTestStream triangle(gfx, {{-1, -1, 0, 255, 0, 0, 255}, {-1, 1, 0, 255, 0, 0, 255}, {1, -1, 0, 255, 0, 0, 255}});
    // There is no new Bind after the blit. The device has to restore the program and the white
    // colour bound earlier by itself.
    triangle.Draw();
    EXPECT_EQ(DrawTestColor(255, 0, 0, 255), device.ReadPixel(10, 10));
    EXPECT_EQ(DrawTestColor(0, 0, 255, 255), device.ReadPixel(54, 54));
    gfx.DeleteTexture(texture);
}
