/*
 * Runs compute kernels, null-geometry draws and random-write target calls on a GLES device and
 * checks them by reading buffers back, counting GL calls and matching log lines. A typical test
 * compiles a kernel, fills its buffers, binds them, dispatches and then reads the result, and the
 * bindings have to be in place before the dispatch that uses them. The fixture's helpers record
 * the programs, buffers and textures they make, so that teardown can release them while the device
 * still exists. Tests about barriers start their call counter after the preparing dispatches, so
 * the counts cover just the calls under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/ComputeKernelResources.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/SkinAndComputeArguments.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/GLES/GLESTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// Creation flag for the buffers whose appends are counted by an atomic counter.
constexpr unsigned kAppendBuffer = 2;
// Creation flag for the buffers that indirect dispatches and draws take their arguments from.
constexpr unsigned kIndirectArguments = 8;

// The device at level 3 (ES 3.1): the only level with compute, which the shell never asks for.
class GfxDeviceGLESComputeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Device = GLESTestDevice::AtLevel(3);
        VANTO_REQUIRE_GLES_DEVICE(*m_Device);
        ASSERT_TRUE(GetGraphicsCaps().supportsComputeShaders) << "level 3 reports compute";
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp failed or skipped, and one test resets the
        // device itself, so neither a device nor a valid one can be assumed here.
        if (m_Device != nullptr && m_Device->Valid())
        {
            for (ComputeProgramHandle& program : m_Programs)
                Gfx().DestroyComputeProgram(program);
            for (TextureID texture : m_Textures)
                Gfx().DeleteTexture(texture);
            for (ComputeBufferID buffer : m_Buffers)
            {
                // The buffer goes first and its id second: a destroyed buffer's id stays allocated
                // until it is freed.
                Gfx().DestroyComputeBuffer(buffer);
                Gfx().FreeComputeBufferID(buffer);
            }
        }
        // Last, because the calls above go through this device.
        m_Device.reset();
    }

    GfxDeviceGLES& Gfx() { return m_Device->Device(); }

    ComputeProgramHandle Program(const std::string& source)
    {
        // The length is passed explicitly and leaves out the string's terminating zero.
        ComputeProgramHandle program =
            Gfx().CreateComputeProgram(reinterpret_cast<const uint8_t*>(source.data()), source.size());
        // A failed program is returned as null but not recorded, so tests of broken kernels can
        // check the result and teardown has no null entries to handle.
        if (program != nullptr)
            m_Programs.push_back(program);
        return program;
    }

    // The size is count elements of stride bytes: Buffer(8, 4) has room for eight floats,
    // Buffer(4, 16) for four vec4s.
    ComputeBufferID Buffer(int count, int stride, unsigned flags = 0)
    {
        // The id is allocated before the buffer is created under it, so the same id can later be
        // given a new buffer by another CreateComputeBuffer call.
        const ComputeBufferID buffer = Gfx().CreateComputeBufferID();
        Gfx().CreateComputeBuffer(buffer, count, stride, flags);
        m_Buffers.push_back(buffer);
        return buffer;
    }

    // Reads count elements of T from the start of the buffer. T has to match what the kernel or
    // the upload wrote, since the bytes are taken over without conversion.
    template <typename T> std::vector<T> Read(ComputeBufferID buffer, size_t count)
    {
        // The elements start as zero, so a read that delivers nothing gives zeros. A test that
        // must tell the two apart passes its own marked array to GetComputeBufferData.
        std::vector<T> values(count);
        Gfx().GetComputeBufferData(buffer, values.data(), count * sizeof(T));
        return values;
    }

    // A 2x2 RGBA texture, all zero: the image the kernels write.
    TextureID BlackTexture()
    {
        const TextureID texture = Gfx().AllocTextureID();
        const std::vector<uint8_t> black(2 * 2 * 4, 0);
        Gfx().UploadTexture2D(texture, 2, black.data(), black.size(), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
        m_Textures.push_back(texture);
        return texture;
    }

    // A texture written by the kernel as the image at unit 0.
    static ComputeResourceBindings ImageOutput(TextureID texture)
    {
        ComputeResourceBindings image;
        image.randomWriteCount = 1;
        image.randomWriteTextures[0] = static_cast<int32_t>(texture);
        // The top bit is set for an image, whereas the bindings that BindOutput is given for
        // buffers leave it clear.
        image.randomWriteBindPoints[0] = static_cast<int32_t>(0x80000000u);
        return image;
    }

    // One buffer written by the kernel at a storage binding, with an optional packed counter bind point.
    void BindOutput(ComputeBufferID buffer, int binding, int32_t counter = -1)
    {
        // Describes a single output and nothing else, so a kernel that also samples a texture
        // needs its own ComputeResourceBindings. A counter of -1 means that the buffer is bound
        // without one.
        ComputeResourceBindings resources;
        resources.randomWriteCount = 1;
        resources.randomWriteBindPoints[0] = binding;
        resources.randomWriteCounterBindPoints[0] = counter;
        resources.randomWriteHandles[0] = buffer;
        Gfx().UpdateComputeResources(resources);
    }

    // Owns the device that the handles and ids below belong to. They have to be released through
    // it before it is reset.
    std::unique_ptr<GLESTestDevice> m_Device;
    // This list and the two after it are what TearDown releases. A test that drops the device
    // early clears the programs and buffers itself.
    std::vector<ComputeProgramHandle> m_Programs;
    std::vector<ComputeBufferID> m_Buffers;
    std::vector<TextureID> m_Textures;
};

// Four invocations per group, so two groups cover an eight-element buffer exactly once. It works
// in place, and a second dispatch doubles the doubled values.
const char kDoubling[] = R"(#version 310 es
layout(local_size_x = 4) in;
layout(std430, binding = 0) buffer Values { float values[]; };
void main() { values[gl_GlobalInvocationID.x] *= 2.0; }
)";

// Each invocation appends its index: the counter counts the appends.
const char kAppending[] = R"(#version 310 es
layout(local_size_x = 8) in;
layout(binding = 0, offset = 0) uniform atomic_uint items_counter;
layout(std430, binding = 0) buffer Items { uint items[]; };
void main() { items[atomicCounterIncrement(items_counter)] = gl_GlobalInvocationID.x; }
)";

// Writes its invocation's coordinates into an image; the second kernel reads the texture back into a buffer.
const char kImageWrite[] = R"(#version 310 es
layout(local_size_x = 2, local_size_y = 2) in;
layout(rgba8, binding = 0) writeonly uniform highp image2D target;
void main() { imageStore(target, ivec2(gl_GlobalInvocationID.xy), vec4(vec2(gl_GlobalInvocationID.xy) / 255.0, 0, 1)); }
)";

// The sampler has no binding in its layout, so a test takes the texture's bind point from the
// resolved kernel. Texel (x, y) lands at index y * 2 + x, for example (1, 1) at 3.
const char kTextureRead[] = R"(#version 310 es
layout(local_size_x = 2, local_size_y = 2) in;
uniform highp sampler2D source;
layout(std430, binding = 0) buffer Texels { vec4 texels[]; };
void main()
{
    ivec2 at = ivec2(gl_GlobalInvocationID.xy);
    texels[at.y * 2 + at.x] = texelFetch(source, at, 0);
}
)";

// One vec4 comes from a loose uniform and one from the block at binding 2, so each path can be
// checked alone: floats 0 to 3 of the result are scale, floats 4 to 7 are offset.
const char kUniformCopy[] = R"(#version 310 es
layout(local_size_x = 1) in;
uniform vec4 scale;
layout(std140, binding = 2) uniform Settings { vec4 offset; };
layout(std430, binding = 0) buffer Result { vec4 result[]; };
void main() { result[0] = scale; result[1] = offset; }
)";

// The glMemoryBarrier calls a counter logged that carry `bit`.
int BarriersWith(const GLESCallCounter& calls, uint32_t bit)
{
    // The counter must have had SetLogging(true) before the calls of interest, as the search goes
    // through its log and not its counts.
    int found = 0;
    // The opening bracket is part of the prefix so that a longer name such as
    // glMemoryBarrierByRegion does not match. The mask after it is parsed as a decimal number.
    const std::string prefix = "glMemoryBarrier(";
    for (const std::string& call : calls.Log())
        if (call.rfind(prefix, 0) == 0 && (std::stoul(call.substr(prefix.size())) & bit) != 0)
            ++found;
    return found;
}
} // namespace

// Runs the same kernel by direct and by indirect dispatch on one buffer, so the second result
// builds on the first: 1 becomes 2 and then 4.
TEST_F(GfxDeviceGLESComputeTest, DoublingKernelReadsBackDoubled)
{
    ComputeProgramHandle program = Program(kDoubling);
    ASSERT_NE(nullptr, program);
    const ComputeBufferID values = Buffer(8, 4);
    const float input[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Gfx().SetComputeBufferData(values, input, sizeof(input));
    BindOutput(values, 0);
    Gfx().DispatchComputeProgram(program, 2, 1, 1);
    EXPECT_EQ((std::vector<float>{2, 4, 6, 8, 10, 12, 14, 16}), Read<float>(values, 8));

    // The same doubling again from arguments on the GPU: (2, 1, 1) groups read at offset 4.
    const ComputeBufferID arguments = Buffer(4, 4, kIndirectArguments);
    // The 99 is filler that the byte offset of 4 has to skip. Read from offset 0, the group counts
    // would be (99, 2, 1).
    const uint32_t groups[4] = {99, 2, 1, 1};
    Gfx().SetComputeBufferData(arguments, groups, sizeof(groups));
    BindOutput(values, 0);
    Gfx().DispatchComputeProgramIndirect(program, arguments, 4);
    // Four times the input shows that exactly one more doubling ran.
    EXPECT_EQ((std::vector<float>{4, 8, 12, 16, 20, 24, 28, 32}), Read<float>(values, 8));
}

// Resolves with the last argument false, which fills empty descriptions from the program itself.
// The merging form, with true, is tested next.
TEST_F(GfxDeviceGLESComputeTest, ResolvedKernelListsItsResources)
{
    ComputeProgramHandle program = Program(kUniformCopy);
    ASSERT_NE(nullptr, program);
    ComputeKernelResources kernel;
    ComputeConstantBufferList constantBuffers;
    ComputeUniformList uniforms;
    Gfx().ResolveComputeProgramResources(program, &kernel, &constantBuffers, &uniforms, false);
    EXPECT_EQ(1u, kernel.threadGroupSize[0]);
    EXPECT_EQ(1u, kernel.threadGroupSize[1]);
    EXPECT_EQ(1u, kernel.threadGroupSize[2]);

    // Just scale is listed here: offset is a member of the Settings block and shows up under the
    // constant buffers.
    ASSERT_EQ(1u, uniforms.uniforms.size());
    const ComputeUniformDesc& scale = uniforms.uniforms[0];
    EXPECT_EQ(FastPropertyName("scale").index, scale.nameId);
    EXPECT_EQ(kComputeValueFloat, scale.type);
    EXPECT_GE(scale.location, 0);
    EXPECT_EQ(1, scale.rows);
    EXPECT_EQ(4, scale.cols);

    ASSERT_EQ(1u, constantBuffers.buffers.size());
    EXPECT_EQ(FastPropertyName("Settings").index, constantBuffers.buffers[0].nameId);
    // One std140 vec4 takes 16 bytes.
    EXPECT_EQ(16, constantBuffers.buffers[0].size);
    ASSERT_EQ(1u, constantBuffers.buffers[0].members.size());
    EXPECT_EQ(FastPropertyName("offset").index, constantBuffers.buffers[0].members[0].nameId);
    // The kernel's own entry points to the shared description by name id, which is why several
    // kernels can use one list.
    ASSERT_EQ(1u, kernel.constantBuffers.size());
    EXPECT_EQ(constantBuffers.buffers[0].nameId, kernel.constantBuffers[0].nameId);

    // With no caller description to say otherwise, a storage buffer is listed among the inputs,
    // although this kernel writes it.
    ASSERT_EQ(1u, kernel.inBuffers.size());
    EXPECT_EQ(FastPropertyName("Result").index, kernel.inBuffers[0].nameId);
    EXPECT_EQ(0, kernel.inBuffers[0].bindPoint);

    // A second kernel of the same shader shares the constant-buffer entry instead of adding one.
    ComputeKernelResources second;
    // The lists filled by the first call are passed in again, while the kernel description is
    // fresh.
    Gfx().ResolveComputeProgramResources(program, &second, &constantBuffers, &uniforms, false);
    EXPECT_EQ(1u, constantBuffers.buffers.size());
    EXPECT_EQ(1u, second.constantBuffers.size());
}

// Merging into a kernel the compute-shader code described: entries the program has take its bindings, a texture
// it lacks goes with its sampler entry.
TEST_F(GfxDeviceGLESComputeTest, MergedResolveKeepsOnlyWhatTheProgramHas)
{
    ComputeProgramHandle program = Program(kTextureRead);
    ASSERT_NE(nullptr, program);
    const int32_t source = FastPropertyName("source").index;
    const int32_t texels = FastPropertyName("Texels").index;
    ComputeKernelResources kernel;
    // The program has no texture named 77 or 78, so just the middle entry can survive. The high
    // bits of its bind point, 0x70000, have to survive with it.
    kernel.textures = {{77, 77, 0x50000, -1, -1}, {source, source, 0x70000, -1, -1}, {78, 78, 0, -1, -1}};
    // Sampler entries pair with the textures by position, so the one of kind 2 belongs to source
    // and is the one kept.
    kernel.builtinSamplers = {{1, 0}, {2, 0}, {3, 0}};
    // None of 9, 5 and 6 agrees with the program, so the 0 and the two -1 expected below show that
    // the merge replaced them.
    kernel.outputs = {{texels, -1, 9, 5, 6}};
    ComputeConstantBufferList constantBuffers;
    ComputeUniformList uniforms;
    Gfx().ResolveComputeProgramResources(program, &kernel, &constantBuffers, &uniforms, true);

    ASSERT_EQ(1u, kernel.textures.size());
    EXPECT_EQ(source, kernel.textures[0].nameId);
    EXPECT_EQ(0x70000, kernel.textures[0].bindPoint & ~0xFFFF) << "the high bits are the caller's";
    ASSERT_EQ(1u, kernel.builtinSamplers.size());
    EXPECT_EQ(2, kernel.builtinSamplers[0].kind);
    // The low 16 bits of a bind point are the texture unit, and the kept sampler has to follow its
    // texture to that unit.
    EXPECT_EQ(kernel.textures[0].bindPoint & 0xFFFF, kernel.builtinSamplers[0].unit);
    ASSERT_EQ(1u, kernel.outputs.size());
    EXPECT_EQ(0, kernel.outputs[0].bindPoint);
    EXPECT_EQ(-1, kernel.outputs[0].value1) << "no counter";
    EXPECT_EQ(-1, kernel.outputs[0].value2);
    // Texels was already described as an output, so the merge must not list it as an input too.
    EXPECT_TRUE(kernel.inBuffers.empty());
}

// A uniform set with too much data is cut to what the uniform holds; with too little nothing is set.
TEST_F(GfxDeviceGLESComputeTest, UniformSizesOtherThanExpectedAreReported)
{
    ComputeProgramHandle program = Program(kUniformCopy);
    ASSERT_NE(nullptr, program);
    ComputeKernelResources kernel;
    ComputeConstantBufferList constantBuffers;
    ComputeUniformList uniforms;
    Gfx().ResolveComputeProgramResources(program, &kernel, &constantBuffers, &uniforms, false);
    ASSERT_EQ(1u, uniforms.uniforms.size());
    const ComputeBufferID result = Buffer(8, 4);

    // Made after the resolve, so the counts below come from the SetComputeUniforms calls alone.
    GLESCallCounter calls(Gfx().GetApi());
    LogCapture log;
    const float five[5] = {1, 2, 3, 4, 5};
    // The size is in bytes: 20 bytes are five floats, one more than the vec4 holds. The upload
    // still happens, with the first four.
    Gfx().SetComputeUniforms(program, &uniforms.uniforms[0], sizeof(five), five);
    EXPECT_EQ(1u, log.CountOf("ComputeShader: Trying to set uniform with 5 elements whereas only 4 were expected. The "
                              "excess data is being discarded."));
    EXPECT_EQ(1, calls.Count("glProgramUniform4fv"));

    // Nines differ from every value set before, so a partial upload would show in the result at
    // the end.
    const float three[3] = {9, 9, 9};
    Gfx().SetComputeUniforms(program, &uniforms.uniforms[0], sizeof(three), three);
    EXPECT_EQ(1u, log.CountOf("ComputeShader: Trying to set uniform with 3 elements whereas 4 were expected. Could not "
                              "set uniform."));
    EXPECT_EQ(1, calls.Count("glProgramUniform4fv")) << "nothing uploaded for too little data";

    BindOutput(result, 0);
    Gfx().DispatchComputeProgram(program, 1, 1, 1);
    const std::vector<float> values = Read<float>(result, 4);
    // The four values kept from the first call have survived the rejected one. The other half of
    // the result is not read, as no constant buffer was bound for it.
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), values);
}

TEST_F(GfxDeviceGLESComputeTest, ConstantBuffersReachTheKernelAtTheirBinding)
{
    ComputeProgramHandle program = Program(kUniformCopy);
    ASSERT_NE(nullptr, program);
    const unsigned sizes[1] = {16};
    // Starts as zero so that the check after creation shows an id was written.
    ComputeConstantBufferID ids[1] = {};
    Gfx().CreateComputeConstantBuffers(1, sizes, ids);
    ASSERT_NE(0u, ids[0]);
    // Offset 16 skips the four leading zeros, so the buffer should receive 5 to 8. Zeros in the
    // result would mean that the offset was ignored.
    const float data[8] = {0, 0, 0, 0, 5, 6, 7, 8};
    const unsigned offsets[1] = {16};
    // Has to equal the binding of the Settings block in the kernel.
    const int bindPoints[1] = {2};
    Gfx().UpdateComputeConstantBuffers(1, ids, 1, sizeof(data), reinterpret_cast<const uint8_t*>(data), offsets, sizes,
                                       bindPoints);
    const ComputeBufferID result = Buffer(8, 4);
    BindOutput(result, 0);
    Gfx().DispatchComputeProgram(program, 1, 1, 1);
    const std::vector<float> values = Read<float>(result, 8);
    // Takes the second vec4, the one copied from the block. The first comes from the loose
    // uniform, which this test leaves unset.
    EXPECT_EQ((std::vector<float>{5, 6, 7, 8}), std::vector<float>(values.begin() + 4, values.end()));

    Gfx().DestroyComputeConstantBuffers(1, ids);
    // Destroying also clears the caller's id.
    EXPECT_EQ(0u, ids[0]);
}

TEST_F(GfxDeviceGLESComputeTest, CountersAppendAndTheirCountIsCopied)
{
    ComputeProgramHandle program = Program(kAppending);
    ASSERT_NE(nullptr, program);
    const ComputeBufferID items = Buffer(32, 4, kAppendBuffer);
    const ComputeBufferID counts = Buffer(4, 4);
    // Sevens make a stray write visible: each copy may change one element and must leave the
    // others alone.
    const uint32_t marks[4] = {7, 7, 7, 7};
    Gfx().SetComputeBufferData(counts, marks, sizeof(marks));

    // Never bound with a counter: nothing to copy.
    Gfx().CopyComputeBufferCount(items, counts, 0);
    EXPECT_EQ((std::vector<uint32_t>{7, 7, 7, 7}), Read<uint32_t>(counts, 4));

    BindOutput(items, 0, 0);
    Gfx().DispatchComputeProgram(program, 2, 1, 1);
    // Two groups of eight invocations append 16 items, and byte offset 4 puts that count into
    // element 1.
    Gfx().CopyComputeBufferCount(items, counts, 4);
    EXPECT_EQ((std::vector<uint32_t>{7, 16, 7, 7}), Read<uint32_t>(counts, 4));

    // Every invocation landed in its own slot.
    std::vector<uint32_t> appended = Read<uint32_t>(items, 16);
    // The order in which invocations reach the counter is not defined, so the indices are sorted
    // before they are compared with 0 to 15.
    std::sort(appended.begin(), appended.end());
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(i, appended[i]);

    // The next dispatch goes on from this value: 3 plus eight appends gives the 11 expected in
    // element 2.
    Gfx().SetComputeBufferCounterValue(items, 3);
    BindOutput(items, 0, 0);
    Gfx().DispatchComputeProgram(program, 1, 1, 1);
    Gfx().CopyComputeBufferCount(items, counts, 8);
    EXPECT_EQ((std::vector<uint32_t>{7, 16, 11, 7}), Read<uint32_t>(counts, 4));
}

// Two buffers bound in turn at one counter slot: each keeps its own count.
TEST_F(GfxDeviceGLESComputeTest, BuffersTakingTurnsAtACounterSlotKeepTheirCounts)
{
    ComputeProgramHandle program = Program(kAppending);
    ASSERT_NE(nullptr, program);
    const ComputeBufferID first = Buffer(64, 4, kAppendBuffer);
    const ComputeBufferID second = Buffer(64, 4, kAppendBuffer);
    const ComputeBufferID counts = Buffer(2, 4);
    BindOutput(first, 0, 0);
    Gfx().DispatchComputeProgram(program, 1, 1, 1);
    BindOutput(second, 0, 0);
    Gfx().DispatchComputeProgram(program, 3, 1, 1);
    // Binding the first buffer again has to bring its count of 8 back into the slot. If the slot
    // still held the second buffer's 24, the final count would be 32 instead of 16.
    BindOutput(first, 0, 0);
    Gfx().DispatchComputeProgram(program, 1, 1, 1);
    Gfx().CopyComputeBufferCount(first, counts, 0);
    Gfx().CopyComputeBufferCount(second, counts, 4);
    EXPECT_EQ((std::vector<uint32_t>{16, 24}), Read<uint32_t>(counts, 2));
}

// The buffer is made with 8 bytes and then given 24, so the data does not fit the first store. The
// id has to stay usable and read back all six values.
TEST_F(GfxDeviceGLESComputeTest, LargerDataReplacesTheStoreUnderTheSameId)
{
    const ComputeBufferID buffer = Buffer(2, 4);
    const float small[2] = {1, 2};
    Gfx().SetComputeBufferData(buffer, small, sizeof(small));
    const float large[6] = {1, 2, 3, 4, 5, 6};
    Gfx().SetComputeBufferData(buffer, large, sizeof(large));
    EXPECT_NE(nullptr, Gfx().GetNativeComputeBufferPointer(buffer));
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6}), Read<float>(buffer, 6));
}

// A buffer the GPU still reads gets a new store for a write: a write shorter than the buffer keeps the rest, both
// what was uploaded and what a kernel wrote.
TEST_F(GfxDeviceGLESComputeTest, AShortWriteToABufferInFlightKeepsTheRest)
{
    ComputeProgramHandle program = Program(kDoubling);
    ASSERT_NE(nullptr, program);
    const ComputeBufferID values = Buffer(8, 4);
    const float input[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Gfx().SetComputeBufferData(values, input, sizeof(input));
    // Binds the buffer as an input as well, before BindOutput makes it the kernel's output.
    ComputeResourceBindings resources;
    resources.bufferCount = 1;
    resources.buffers[0] = values;
    resources.bufferBindPoints[0] = 0;
    resources.bufferCounterBindPoints[0] = -1;
    Gfx().UpdateComputeResources(resources);
    BindOutput(values, 0);
    Gfx().DispatchComputeProgram(program, 2, 1, 1);
    // Serves as the identity of the store: the id stays the same when the store is replaced, the
    // native pointer does not.
    const void* before = Gfx().GetNativeComputeBufferPointer(values);

    const float head[2] = {-1, -2};
    Gfx().SetComputeBufferData(values, head, sizeof(head));
    EXPECT_NE(before, Gfx().GetNativeComputeBufferPointer(values)) << "the store in flight is replaced";
    // The tail is 6 to 16, the doubled values. Had the rest been restored from the upload, it
    // would read 3 to 8.
    EXPECT_EQ((std::vector<float>{-1, -2, 6, 8, 10, 12, 14, 16}), Read<float>(values, 8));
}

// The last kind set at a slot wins; clearing leaves no target; an index past 7 is reported and changes nothing.
TEST_F(GfxDeviceGLESComputeTest, RandomWriteTargets)
{
    // The ids used here stand for no texture or buffer that the test made, because it checks just
    // the recorded state and never draws or dispatches.
    LogCapture log;
    Gfx().SetRandomWriteTargetTexture(0, 4);
    Gfx().SetRandomWriteTargetTexture(3, 5);
    Gfx().SetRandomWriteTargetBuffer(3, 9);
    Gfx().SetRandomWriteTargetTexture(8, 6);
    EXPECT_EQ(1u, log.CountOf("Random write target index out of bounds"));
    // The rejected index 8 must not raise the highest slot in use, which is still 3.
    EXPECT_EQ(3, Gfx().GetState().randomWriteHighest);
    // Setting the buffer has to clear the texture at the same slot, so that a slot never has both.
    EXPECT_EQ(0u, Gfx().GetState().randomWriteTextures[3]);
    EXPECT_EQ(9u, Gfx().GetState().randomWriteBuffers[3]);
    Gfx().SetRandomWriteTargetBuffer(7, 9);
    EXPECT_EQ(7, Gfx().GetState().randomWriteHighest);
    Gfx().ClearRandomWriteTargets();
    EXPECT_FALSE(Gfx().HasRandomWriteTargets());
    EXPECT_EQ(0u, Gfx().GetState().randomWriteTextures[0]);
    EXPECT_EQ(0u, Gfx().GetState().randomWriteBuffers[7]);
}

// A kernel that does not compile or link gives no program, and the link failure says so.
TEST_F(GfxDeviceGLESComputeTest, BrokenKernelsGiveNoProgram)
{
    LogCapture log;
    EXPECT_EQ(nullptr, Program("#version 310 es\nlayout(local_size_x = 1) in;\nvoid main() { undeclared = 1; }\n"));
    // Compiles, but a compute shader without a work-group size does not link.
    EXPECT_EQ(nullptr, Program("#version 310 es\nvoid main() {}\n"));
    // The count of one also shows that the compile failure before it does not log the link
    // message.
    EXPECT_EQ(1u, log.CountOf("ERROR: Unable to link compute shader!"));
    // A failed creation leaves callers with a null program, so destroying and dispatching one are
    // both exercised.
    ComputeProgramHandle none = nullptr;
    Gfx().DestroyComputeProgram(none);
    Gfx().DispatchComputeProgram(nullptr, 1, 1, 1);
}

// A kernel's image writes are seen by a later kernel sampling the texture: the fetch waits for one barrier.
TEST_F(GfxDeviceGLESComputeTest, ImageWritesReachALaterKernelsTextureReads)
{
    ComputeProgramHandle writer = Program(kImageWrite);
    ComputeProgramHandle reader = Program(kTextureRead);
    ASSERT_NE(nullptr, writer);
    ASSERT_NE(nullptr, reader);
    const TextureID texture = BlackTexture();
    // One 2x2 group covers the whole texture.
    Gfx().UpdateComputeResources(ImageOutput(texture));
    Gfx().DispatchComputeProgram(writer, 1, 1, 1);

    ComputeKernelResources kernel;
    ComputeConstantBufferList constantBuffers;
    ComputeUniformList uniforms;
    Gfx().ResolveComputeProgramResources(reader, &kernel, &constantBuffers, &uniforms, false);
    ASSERT_EQ(1u, kernel.textures.size());
    const ComputeBufferID texels = Buffer(4, 16);
    ComputeResourceBindings read;
    read.textureCount = 1;
    read.textures[0] = static_cast<int32_t>(texture);
    read.textureDimensions[0] = 2;
    // Comes from the resolve above, since the kernel source names no unit for its sampler.
    read.textureBindPoints[0] = kernel.textures[0].bindPoint;
    read.randomWriteCount = 1;
    read.randomWriteBindPoints[0] = 0;
    read.randomWriteHandles[0] = texels;
    GLESCallCounter calls(Gfx().GetApi());
    Gfx().UpdateComputeResources(read);
    // Binding the texture for reading marks the barrier as pending. It is issued by the dispatch
    // that follows, hence the single call counted after it.
    EXPECT_NE(0u, Gfx().GetState().pendingBarriers & GL_TEXTURE_FETCH_BARRIER_BIT);
    Gfx().DispatchComputeProgram(reader, 1, 1, 1);
    EXPECT_EQ(1, calls.Count("glMemoryBarrier"));
    const std::vector<float> values = Read<float>(texels, 16);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            // Each texel has four floats, so texel (1, 0) starts at float 4. The rgba8 image can
            // hold x / 255 as a whole step, and the tolerance covers just float rounding.
            EXPECT_NEAR(x / 255.0f, values[(y * 2 + x) * 4 + 0], 1e-4f) << x << " " << y;
            EXPECT_NEAR(y / 255.0f, values[(y * 2 + x) * 4 + 1], 1e-4f) << x << " " << y;
            // Alpha tells a written texel from the black upload even at (0, 0), where red and
            // green are zero either way.
            EXPECT_EQ(1.0f, values[(y * 2 + x) * 4 + 3]);
        }

    // The texture was not written since: a second read needs no texture-fetch barrier, even though nothing was
    // pending when the writing dispatch ran.
    Gfx().UpdateComputeResources(read);
    EXPECT_EQ(0u, Gfx().GetState().pendingBarriers & GL_TEXTURE_FETCH_BARRIER_BIT);
    Gfx().DispatchComputeProgram(reader, 1, 1, 1);
}

// Null-geometry draws need no vertex input; the forms that read the GPU need what they read.
TEST_F(GfxDeviceGLESComputeTest, NullGeometryDraws)
{
    const ComputeBufferID arguments = Buffer(4, 4, kIndirectArguments);
    // Three vertices, one instance, first vertex 0, and a last field that GL reserves as zero.
    const uint32_t draw[4] = {3, 1, 0, 0};
    Gfx().SetComputeBufferData(arguments, draw, sizeof(draw));
    GLESCallCounter calls(Gfx().GetApi());
    Gfx().DrawNullGeometry(0, 3, 1);
    EXPECT_EQ(1, calls.Count("glDrawArrays"));
    Gfx().DrawNullGeometryIndirect(0, arguments, 0);
    EXPECT_EQ(1, calls.Count("glDrawArraysIndirect"));
    // No argument buffer here and no index buffer in the next two calls: such draws have to be
    // dropped, so the indirect count stays at one and no indexed draw is issued.
    Gfx().DrawNullGeometryIndirect(0, 0, 0);
    Gfx().DrawIndexedNullGeometry(0, nullptr, 3, 1, 0);
    Gfx().DrawIndexedNullGeometryIndirect(0, nullptr, arguments, 0);
    EXPECT_EQ(1, calls.Count("glDrawArraysIndirect"));
    EXPECT_EQ(0, calls.Count("glDrawElements") + calls.Count("glDrawElementsIndirect"));
}

// Creation reports the lack of support by returning null, and a caller may hand that null straight
// back for deletion.
TEST_F(GfxDeviceGLESComputeTest, LevelThreeGivesNoSkinPoseBuffers)
{
    EXPECT_EQ(nullptr, Gfx().CreateGPUSkinPoseBuffer());
    Gfx().DeleteGPUSkinPoseBuffer(nullptr);
}

// A barrier issued by a dispatch comes before that dispatch's own writes: it never covers them. Kernels writing one
// image in turn each wait for the one before.
TEST_F(GfxDeviceGLESComputeTest, KernelsWritingAnImageInTurnEachWaitForThePrevious)
{
    ComputeProgramHandle writer = Program(kImageWrite);
    ASSERT_NE(nullptr, writer);
    const ComputeResourceBindings image = ImageOutput(BlackTexture());
    // This first write happens before logging starts, so each of the three logged dispatches has
    // an earlier write to wait for and the expected count is 3, not 2.
    Gfx().UpdateComputeResources(image);
    Gfx().DispatchComputeProgram(writer, 1, 1, 1);

    GLESCallCounter calls(Gfx().GetApi());
    calls.SetLogging(true);
    for (int i = 0; i < 3; ++i)
    {
        Gfx().UpdateComputeResources(image);
        Gfx().DispatchComputeProgram(writer, 1, 1, 1);
    }
    EXPECT_EQ(3, BarriersWith(calls, GL_SHADER_IMAGE_ACCESS_BARRIER_BIT));
}

// The counter a dispatch increments is taken back from the staging slot only after a barrier, even when that
// dispatch itself issued one before it ran.
TEST_F(GfxDeviceGLESComputeTest, ACounterLeavingItsSlotWaitsForTheLastDispatchUsingIt)
{
    ComputeProgramHandle program = Program(kAppending);
    ASSERT_NE(nullptr, program);
    const ComputeBufferID first = Buffer(64, 4, kAppendBuffer);
    const ComputeBufferID second = Buffer(64, 4, kAppendBuffer);
    BindOutput(first, 0, 0);
    Gfx().DispatchComputeProgram(program, 1, 1, 1);
    // The second dispatch may issue a barrier for the first one's increments, but that barrier
    // runs before its own. The count is not ready to be taken back on the strength of it.
    BindOutput(first, 0, 0);
    Gfx().DispatchComputeProgram(program, 1, 1, 1);

    GLESCallCounter calls(Gfx().GetApi());
    calls.SetLogging(true);
    // Takes the slot from the first buffer, whose count must be saved at this moment. The barrier
    // is therefore checked before any further dispatch.
    BindOutput(second, 0, 0);
    EXPECT_EQ(1, BarriersWith(calls, GL_ATOMIC_COUNTER_BARRIER_BIT)) << "before the slot's value goes back";
    Gfx().DispatchComputeProgram(program, 1, 1, 1);
    const ComputeBufferID counts = Buffer(2, 4);
    Gfx().CopyComputeBufferCount(first, counts, 0);
    Gfx().CopyComputeBufferCount(second, counts, 4);
    // Two dispatches of eight appends for the first buffer, one for the second.
    EXPECT_EQ((std::vector<uint32_t>{16, 8}), Read<uint32_t>(counts, 2));
}

// An empty buffer takes no GL error and reads nothing until data gives it a store; ids that went or never were are
// ignored, also as a random-write target of a draw; the device goes with a counter in its staging buffer and a target
// still set.
TEST_F(GfxDeviceGLESComputeTest, EmptyGoneAndLeftOverBuffers)
{
    ComputeProgramHandle program = Program(kAppending);
    ASSERT_NE(nullptr, program);
    {
        // The braces end this counter before the device whose API it was given is reset at the end
        // of the test.
        GLESCallCounter calls(Gfx().GetApi());
        const ComputeBufferID empty = Buffer(0, 4, kAppendBuffer);
        // A marked array instead of Read, whose zeros would not show whether anything had been
        // written.
        float untouched[2] = {5, 5};
        Gfx().GetComputeBufferData(empty, untouched, sizeof(untouched));
        EXPECT_EQ(5.0f, untouched[0]);
        BindOutput(empty, 0, 0);
        // Zero groups, so no invocation appends to a buffer that has no store.
        Gfx().DispatchComputeProgram(program, 0, 1, 1);
        const float two[2] = {1, 2};
        Gfx().SetComputeBufferData(empty, two, sizeof(two));
        EXPECT_EQ((std::vector<float>{1, 2}), Read<float>(empty, 2));
        Gfx().CreateComputeBuffer(empty, 4, 4, 0);
        EXPECT_EQ((std::vector<float>{0, 0}), Read<float>(empty, 2)) << "made again under its id: a new store";
        Gfx().DestroyComputeBuffer(empty);
        // Destroyed twice on purpose. The calls after it use the same id, which is no longer
        // backed by a buffer.
        Gfx().DestroyComputeBuffer(empty);
        Gfx().SetComputeBufferCounterValue(empty, 3);
        Gfx().CopyComputeBufferCount(empty, empty, 0);

        const ComputeBufferID gone = Buffer(4, 4, kAppendBuffer);
        Gfx().SetRandomWriteTargetBuffer(0, gone);
        // The id stays set as random-write target 0, so the draw that follows meets a target whose
        // buffer is gone.
        Gfx().DestroyComputeBuffer(gone);
        Gfx().DrawNullGeometry(0, 3, 1);
        Gfx().ClearRandomWriteTargets();
        EXPECT_EQ((std::vector<std::string>{}), calls.Errors());
    }
    const ComputeBufferID kept = Buffer(8, 4, kAppendBuffer);
    BindOutput(kept, 0, 4);
    Gfx().DispatchComputeProgram(program, 1, 1, 1);
    // Left set on purpose, as is the buffer itself: the device has to shut down with both still
    // there.
    Gfx().SetRandomWriteTargetBuffer(1, kept);
    // Programs are destroyed by hand because TearDown will find no device and skip its own
    // release.
    for (ComputeProgramHandle& made : m_Programs)
        Gfx().DestroyComputeProgram(made);
    m_Programs.clear();
    // Forgets the buffers without destroying them, which leaves their release to the device.
    m_Buffers.clear();
    m_Device.reset();
}

// Each shape and type of loose uniform reaches the kernel through its own upload: a non-square matrix by columns,
// int and unsigned vectors, a float array.
TEST_F(GfxDeviceGLESComputeTest, UniformsOfEveryShapeReachTheKernel)
{
    ComputeProgramHandle program = Program(R"(#version 310 es
layout(local_size_x = 1) in;
uniform mat2x3 shape;
uniform ivec2 counts;
uniform uvec3 masks;
uniform float weights[2];
layout(std430, binding = 0) buffer Result { float result[]; };
void main()
{
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r)
            result[c * 3 + r] = shape[c][r];
    result[6] = float(counts.x);
    result[7] = float(counts.y);
    result[8] = float(masks.x);
    result[9] = float(masks.y);
    result[10] = float(masks.z);
    result[11] = weights[0];
    result[12] = weights[1];
}
)");
    ASSERT_NE(nullptr, program);
    ComputeKernelResources kernel;
    ComputeConstantBufferList constantBuffers;
    ComputeUniformList uniforms;
    Gfx().ResolveComputeProgramResources(program, &kernel, &constantBuffers, &uniforms, false);
    // Finds a uniform by name id, as the order of the list is not relied on. GL reports an array
    // as weights[0], so the search for plain weights also needs the resolve to have dropped the
    // suffix.
    const auto uniform = [&](const char* name) -> const ComputeUniformDesc*
    {
        for (const ComputeUniformDesc& desc : uniforms.uniforms)
            if (desc.nameId == FastPropertyName(name).index)
                return &desc;
        return nullptr;
    };
    // Column order: 1, 2, 3 fill the first column and 4, 5, 6 the second. The kernel writes
    // shape[c][r] to c * 3 + r, so correct data comes back in the same order.
    const float shape[6] = {1, 2, 3, 4, 5, 6};
    const int32_t counts[2] = {-7, 8};
    // The last value is above the largest signed 32-bit integer, 2147483647, so it would come back
    // wrong if handled as signed. A float holds it exactly, which allows the comparison at the
    // end.
    const uint32_t masks[3] = {9, 10, 4000000000u};
    const float weights[2] = {0.5f, 0.25f};
    struct Case
    {
        const char* name;
        const void* data;
        size_t size;
        // The GL entry point expected for this shape and type.
        const char* upload;
    };
    const Case cases[] = {
        {"shape", shape, sizeof(shape), "glProgramUniformMatrix2x3fv"},
        {"counts", counts, sizeof(counts), "glProgramUniform2iv"},
        {"masks", masks, sizeof(masks), "glProgramUniform3uiv"},
        {"weights", weights, sizeof(weights), "glProgramUniform1fv"},
    };
    GLESCallCounter calls(Gfx().GetApi());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ComputeUniformDesc* desc = uniform(c.name);
        ASSERT_NE(nullptr, desc);
        Gfx().SetComputeUniforms(program, desc, c.size, c.data);
        // The four cases name four different functions, so each count is still zero before its own
        // case.
        EXPECT_EQ(1, calls.Count(c.upload));
    }
    EXPECT_EQ((std::vector<std::string>{}), calls.Errors());

    // Six matrix elements, two ints, three unsigned ints and two weights make 13 floats.
    const ComputeBufferID result = Buffer(13, 4);
    BindOutput(result, 0);
    Gfx().DispatchComputeProgram(program, 1, 1, 1);
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 6, -7, 8, 9, 10, 4000000000.0f, 0.5f, 0.25f}),
              Read<float>(result, 13));
}
