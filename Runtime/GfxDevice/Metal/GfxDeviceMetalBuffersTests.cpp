/*
 * Exercises buffer binding, the constant ring and compute buffers of the Metal device against a
 * MetalTestShell, whose command buffer logs encoder calls as text. The tests feed the device
 * hand-built applied blocks or property sheets, then compare the ring's bytes, the log lines and
 * the recorded bindings. Each test creates the shell, the autorelease pool and the scoped device
 * in that order, so they are torn down in reverse, device first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/HalfConversion.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

namespace
{
// Collects printed text across calls, so a test must clear it before the part it wants to observe.
std::string s_Printed;
bool CapturePrint(int, const char* format, va_list args)
{
    // vsnprintf cuts a longer message to 255 characters, so a test should search for text near the
    // start.
    char text[256];
    std::vsnprintf(text, sizeof(text), format, args);
    s_Printed += text;
    return false;
}

// Both entry points sit in one source; the programs load the same text and differ in the entry
// name. The callers pass sizeof minus one to leave out the terminating zero.
const char kStageSource[] =
    "vertex float4 vmain() { return float4(0); }\nfragment half4 fmain() { return half4(0); }\n";

// Writes the word in the machine's own byte order, which is how WriteValueList copies it back.
void AppendWord(std::vector<uint8_t>& block, uint32_t word)
{
    const size_t at = block.size();
    block.resize(at + 4);
    std::memcpy(block.data() + at, &word, 4);
}

// An applied block for parameters whose only values sit in constant buffer 0: `values` by byte offset.
std::vector<uint8_t> BlockFor(const GpuProgramParameters& params, const std::map<int, std::vector<float>>& values)
{
    std::vector<uint8_t> block;
    AppendWord(block, kAppliedBlockListEnd); // no loose values
    const ValueParameterArray& list = params.GetConstantBuffers()[0].values;
    for (size_t position = 0; position < list.size(); ++position)
    {
        // at() throws when the map has no entry for a parameter's offset, so callers must give a
        // value for every parameter, even one that is expected to be dropped.
        const std::vector<float>& floats = values.at(list[position].index);
        // Must match AppliedElementBytes in floats (64, 4 and 16 bytes there), or the reader would
        // look for the next header in the wrong place.
        const size_t elementFloats = list[position].IsMatrix() ? 16 : list[position].cols == 1 ? 1 : 4;
        // One element in the high half and the list position in the low half: position 2 gives
        // 0x00010002.
        AppendWord(block, (1u << 16) | static_cast<uint32_t>(position));
        // Missing components are padded with zeros, so {1, -2} for a two-component value becomes
        // 1, -2, 0, 0 in the block.
        std::vector<float> element(elementFloats, 0.0f);
        std::copy(floats.begin(), floats.begin() + std::min(floats.size(), elementFloats), element.begin());
        const size_t at = block.size();
        block.resize(at + elementFloats * 4);
        std::memcpy(block.data() + at, element.data(), elementFloats * 4);
    }
    AppendWord(block, kAppliedBlockListEnd);
    AppendWord(block, 0);                                              // no textures
    AppendWord(block, static_cast<uint32_t>(kAppliedBlockBuffersEnd)); // no buffers
    return block;
}
} // namespace

// Covers the path from applied block to ring memory with one parameter per component type, a
// three-component value and one that does not fit, followed by a partial update from a property
// sheet.
TEST(GfxDeviceMetalBuffers, ConstantValuesAreWrittenIntoTheDrawsBlockAsTheirTypes)
{
    // Done before any block is applied, because _Halves is converted through FloatToHalf.
    InitFloatToHalfTables();
    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    GfxDeviceMetal& device = *scoped.device;
    GpuProgramMetal vertex, fragment;
    vertex.LoadProgram(1, kStageSource, sizeof(kStageSource) - 1, "vmain");
    fragment.LoadProgram(2, kStageSource, sizeof(kStageSource) - 1, "fmain");

    GpuProgramParameters vertexParams;
    const int globals = vertexParams.AddConstantBuffer("VGlobals", 80, 0, kConstantBufferOrdinary, nullptr);
    // The number after the name is the byte offset in the constant buffer; the two before
    // `globals` are the type code that WriteComponents switches on and the component count.
    vertexParams.AddVectorParam("_Float", 0, 0, 0, 1, globals, nullptr);
    vertexParams.AddVectorParam("_Ints", 16, 0, 1, 4, globals, nullptr);
    vertexParams.AddVectorParam("_Bool", 32, 0, 2, 1, globals, nullptr);
    vertexParams.AddVectorParam("_Halves", 36, 0, 3, 2, globals, nullptr);
    vertexParams.AddVectorParam("_Short", 40, 0, 4, 1, globals, nullptr);
    vertexParams.AddVectorParam("_Three", 48, 0, 0, 3, globals, nullptr);
    // Starts inside the 80-byte buffer but needs bytes 72 to 88.
    vertexParams.AddVectorParam("_PastTheEnd", 72, 0, 0, 4, globals, nullptr);
    ASSERT_TRUE(vertexParams.MakeReady());
    GpuProgramParameters fragmentParams;
    // Uses bind index 3 rather than 0, so that a mix-up of bind index and list position would
    // show.
    const int fragmentGlobals = fragmentParams.AddConstantBuffer("FGlobals", 16, 3, kConstantBufferOrdinary, nullptr);
    fragmentParams.AddVectorParam("_Tint", 0, 0, 0, 4, fragmentGlobals, nullptr);
    ASSERT_TRUE(fragmentParams.MakeReady());

    // The inputs have fractions on purpose where the target is an integer: 1.9, -2.7 and 7.9 must
    // arrive as 1, -2 and 7, and 0.5 as a true bool.
    const std::vector<uint8_t> vertexBlock = BlockFor(vertexParams, {{0, {1.5f}},
                                                                     {16, {1.9f, -2.7f, 3.0f, 4.0f}},
                                                                     {32, {0.5f}},
                                                                     {36, {1.0f, -2.0f}},
                                                                     {40, {7.9f}},
                                                                     {48, {1.0f, 2.0f, 3.0f, 9.0f}},
                                                                     {72, {5.0f, 5.0f, 5.0f, 5.0f}}});
    const std::vector<uint8_t> fragmentBlock = BlockFor(fragmentParams, {{0, {0.25f, 0.5f, 0.75f, 1.0f}}});
    // Slot 0 is the compute stage, which SetShadersThreadable leaves out of the layout; 1 is
    // vertex and 2 is fragment.
    GpuProgram* programs[kShaderStageCount] = {nullptr, &vertex, &fragment};
    const GpuProgramParameters* params[kShaderStageCount] = {nullptr, &vertexParams, &fragmentParams};
    const uint8_t* data[kShaderStageCount] = {nullptr, vertexBlock.data(), fragmentBlock.data()};
    device.SetShadersThreadable(programs, params, data);

    ConstantBufferRing& ring = device.GetConstantRing();
    // The vertex buffer takes 128 bytes and the fragment buffer 64, which is also why the fragment
    // data begins 128 bytes after the vertex data.
    EXPECT_EQ(ring.GetBlockSize(), 192u); // 80 and 16, each rounded up to 64-byte steps
    EXPECT_EQ(ring.BufferOffset(2, 3) - ring.BufferOffset(1, 0), 128u);
    const uint8_t* bytes = ring.BlockData(1, 0);
    float f;
    std::memcpy(&f, bytes, 4);
    EXPECT_EQ(f, 1.5f);
    int32_t ints[4];
    std::memcpy(ints, bytes + 16, 16);
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(ints[1], -2);
    EXPECT_EQ(ints[3], 4);
    EXPECT_EQ(bytes[32], 1);
    uint16_t halves[2];
    std::memcpy(halves, bytes + 36, 4);
    // 0x3C00 and 0xC000 are the half-precision encodings of 1.0 and -2.0. They lie two bytes
    // apart, which checks the packed stride as well.
    EXPECT_EQ(halves[0], 0x3C00);
    EXPECT_EQ(halves[1], 0xC000);
    int16_t shortValue;
    std::memcpy(&shortValue, bytes + 40, 2);
    EXPECT_EQ(shortValue, 7);
    float three[4];
    std::memcpy(three, bytes + 48, 16);
    EXPECT_EQ(three[2], 3.0f);
    EXPECT_EQ(three[3], 9.0f); // a three-component value writes four
    // The first eight bytes of _PastTheEnd would have fitted, so zeros here show that the value
    // was skipped whole and not cut at the end.
    for (int at = 72; at < 80; ++at)
        EXPECT_EQ(bytes[at], 0) << "a value ending past its buffer is dropped, at " << at;
    float tint[4];
    std::memcpy(tint, ring.BlockData(2, 3), 16);
    EXPECT_EQ(tint[1], 0.5f);
    EXPECT_TRUE(device.IsPassOpen());

    // A draw carries the block forward; a copied sheet then changes only the values it names.
    ring.CloseBlock();
    ShaderPropertySheet sheet(kMemTempAlloc);
    // Only the fragment parameters name _Tint, so nothing in the vertex constants may change.
    sheet.SetVector(FastPropertyName("_Tint"), Vector4f(9.0f, 8.0f, 7.0f, 6.0f), 0);
    device.SetShaderPropertiesCopied(sheet);
    std::memcpy(tint, ring.BlockData(2, 3), 16);
    EXPECT_EQ(tint[0], 9.0f);
    EXPECT_EQ(tint[3], 6.0f);
    // BlockData is asked again instead of reusing `bytes`, because the block was closed in between
    // and the values may now lie elsewhere in the ring.
    std::memcpy(&f, ring.BlockData(1, 0), 4);
    EXPECT_EQ(f, 1.5f);
    std::memcpy(three, ring.BlockData(1, 0) + 48, 16);
    EXPECT_EQ(three[3], 9.0f);
}

// Lays out a ring block by hand, without programs, and checks that vertex and fragment bindings
// reach the matching encoder call with the right offset.
TEST(GfxDeviceMetalBuffers, BindingsGoToTheStagesEncoderAndAreRecorded)
{
    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    GfxDeviceMetal& device = *scoped.device;
    // Without an open pass BindBuffer would find no render encoder and return, and the log would
    // stay empty.
    device.EnsureRenderPass();
    ConstantBufferRing& ring = device.GetConstantRing();
    ring.BeginBlock();
    ring.AddConstantBuffer(1, 64, 0);
    ring.AddConstantBuffer(2, 32, 5);
    ring.FinishLayout();
    device.BindRingBuffer(1, 0);
    device.BindRingBuffer(2, 5);
    device.BindRingBuffer(2, 5); // every call sends
    const std::string label = ring.GetCurrentBuffer()->label();
    const std::vector<std::string>& log = device.GetCommandBuffer()->log();
    const std::string vertex = "setVertexBuffer(" + label + ", " + std::to_string(ring.BufferOffset(1, 0)) + ", 0)";
    // The vertex buffer's 64 bytes fill exactly one step, so the fragment buffer is expected 64
    // bytes further on.
    const std::string fragment =
        "setFragmentBuffer(" + label + ", " + std::to_string(ring.BufferOffset(1, 0) + 64) + ", 5)";
    EXPECT_EQ(std::count(log.begin(), log.end(), vertex), 1);
    // Two identical lines are expected: a repeated binding is not filtered out against the
    // recorded one.
    EXPECT_EQ(std::count(log.begin(), log.end(), fragment), 2);
    EXPECT_EQ(device.GetBufferBinding(2, 5).buffer, ring.GetCurrentBuffer());
    EXPECT_EQ(device.GetBufferBinding(2, 5).offset, ring.BufferOffset(2, 5));
}

// Uses the ring and presents, three times over, and checks that the ring is empty again after each
// present.
TEST(GfxDeviceMetalBuffers, EveryFrameStartsAFreshRingBuffer)
{
    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    GfxDeviceMetal& device = *scoped.device;
    ConstantBufferRing& ring = device.GetConstantRing();
    for (int frame = 0; frame < 3; ++frame)
    {
        ring.BeginBlock();
        ring.AddConstantBuffer(1, 64, 0);
        ring.FinishLayout();
        ring.CloseBlock();
        // Shows that the block really took space, so that the zero after PresentFrame means a
        // reset.
        EXPECT_GT(ring.GetUsedBytes(), 0u);
        device.PresentFrame();
        EXPECT_EQ(ring.GetUsedBytes(), 0u);
        // The counter is read after presenting, so the slot now current must carry the stamp of
        // the new frame, not of the one just finished.
        EXPECT_EQ(ring.GetSlotStamp(ring.GetCurrentSlot()), MetalFrameCounter().load());
    }
}

// Buffer parameters bind their compute buffers past the counter, from the block SetShadersThreadable gets and from a
// copied property sheet alike; identifiers without a buffer and positions past the program's list bind nothing.
TEST(GfxDeviceMetalBuffers, BufferParametersBindTheirComputeBuffersPastTheCounter)
{
    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    GfxDeviceMetal& device = *scoped.device;
    GpuProgramMetal vertex, fragment;
    vertex.LoadProgram(1, kStageSource, sizeof(kStageSource) - 1, "vmain");
    fragment.LoadProgram(2, kStageSource, sizeof(kStageSource) - 1, "fmain");
    GpuProgramParameters vertexParams, fragmentParams;
    // The number after the name is the bind index. The order of adding gives the positions used in
    // the block: _Points is 0 and binds at 3, _Counted is 1 and binds at 6.
    vertexParams.AddBufferParam("_Points", 3, nullptr, -1, -1);
    vertexParams.AddBufferParam("_Counted", 6, nullptr, -1, -1);
    fragmentParams.AddBufferParam("_Lights", 2, nullptr, -1, -1);
    ASSERT_TRUE(vertexParams.MakeReady());
    ASSERT_TRUE(fragmentParams.MakeReady());
    const ComputeBufferID plain = device.CreateComputeBufferID();
    const ComputeBufferID counted = device.CreateComputeBufferID();
    const ComputeBufferID lights = device.CreateComputeBufferID();
    device.CreateComputeBuffer(plain, 4, 16, 0);
    // Flag 2 asks for a counter. Its four bytes precede the data, so this buffer is expected to be
    // bound at offset 4 and the other two at 0.
    device.CreateComputeBuffer(counted, 4, 16, 2);
    device.CreateComputeBuffer(lights, 8, 4, 0);

    std::vector<uint8_t> block;
    AppendWord(block, kAppliedBlockListEnd); // no loose values, no constant buffers
    AppendWord(block, 0);                    // no textures
    // The first two pairs are valid. Position 7 lies past the two vertex parameters, and 999999 is
    // no identifier created here; that pair aims at bind index 3, where `plain` must remain the
    // only binding.
    const uint32_t pairs[][2] = {{0, plain}, {1, counted}, {7, lights}, {0, 999999}};
    for (const auto& pair : pairs)
    {
        AppendWord(block, pair[0]);
        AppendWord(block, pair[1]);
    }
    AppendWord(block, static_cast<uint32_t>(kAppliedBlockBuffersEnd));
    GpuProgram* programs[kShaderStageCount] = {nullptr, &vertex, &fragment};
    const GpuProgramParameters* params[kShaderStageCount] = {nullptr, &vertexParams, &fragmentParams};
    // The fragment stage has a program and parameters but no block, so _Lights stays unbound until
    // the sheet is applied below.
    const uint8_t* data[kShaderStageCount] = {nullptr, block.data(), nullptr};
    device.SetShadersThreadable(programs, params, data);

    const std::vector<std::string>& log = device.GetCommandBuffer()->log();
    // Counts exact matches in the live log, held by reference, so the same helper also sees lines
    // added by later calls.
    const auto sent = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    EXPECT_EQ(sent("setVertexBuffer(Compute_" + std::to_string(plain) + ", 0, 3)"), 1);
    EXPECT_EQ(sent("setVertexBuffer(Compute_" + std::to_string(counted) + ", 4, 6)"), 1);
    // rfind with position 0 matches only at the start of a line. Counting every vertex binding
    // this way would also catch one with an unexpected label or offset.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("setVertexBuffer(", 0) == 0; }),
              2)
        << "a position past the list and an unknown identifier bind nothing";

    ShaderPropertySheet sheet(kMemTempAlloc);
    // The sheet carries the identifier, not the buffer. It passes through ApplyPropertySheetValues
    // and the same pair list as a hand-built block.
    sheet.SetBuffer(FastPropertyName("_Lights"), static_cast<int32_t>(lights), 0);
    device.SetShaderPropertiesCopied(sheet);
    EXPECT_EQ(sent("setFragmentBuffer(Compute_" + std::to_string(lights) + ", 0, 2)"), 1);
    EXPECT_EQ(device.GetBufferBinding(2, 2).buffer, device.FindComputeBuffer(lights)->buffer);

    for (ComputeBufferID id : {plain, counted, lights})
    {
        device.DestroyComputeBuffer(id);
        device.FreeComputeBufferID(id);
    }
}

// Sizes, counters and zeroed contents; an identifier already present keeps its buffer, and a destroyed one is gone.
TEST(GfxDeviceMetalBuffers, ComputeBuffersAreZeroedWithTheCounterBeforeTheData)
{
    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped(shell);
    GfxDeviceMetal& device = *scoped.device;
    // One row holds the creation arguments and the expected result; `length` includes the counter.
    struct Case
    {
        int count, stride;
        unsigned flags;
        size_t length;
        uint32_t counterSize;
        bool reportsEmpty;
    };
    // 3 x 12 gives 36 bytes, and flag 2 or 4 adds a four-byte counter for 40. When count times
    // stride is not positive the data takes one byte, so 5 x 0 with a counter has length 5, and
    // the empty-size message is expected.
    const Case cases[] = {
        {3, 12, 0, 36, 0, false}, {3, 12, 2, 40, 4, false}, {3, 12, 4, 40, 4, false},
        {0, 16, 0, 1, 0, true},   {5, 0, 2, 5, 4, true},    {-1, 8, 0, 1, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << " x " << c.stride << " flags " << c.flags);
        const ComputeBufferID id = device.CreateComputeBufferID();
        s_Printed.clear();
        const ConsolePrintOverride saved = SetConsolePrintOverride(&CapturePrint);
        device.CreateComputeBuffer(id, c.count, c.stride, c.flags);
        // The override is put back before the first ASSERT, which may leave the test early and
        // would otherwise keep capturing output for later tests.
        SetConsolePrintOverride(saved);
        const std::string printed = s_Printed;
        const MetalComputeBuffer* record = device.FindComputeBuffer(id);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->buffer, nullptr);
        EXPECT_EQ(record->buffer->length(), c.length);
        EXPECT_EQ(record->counterSize, c.counterSize);
        EXPECT_EQ(record->buffer->label(), "Compute_" + std::to_string(id));
        const auto* bytes = static_cast<const uint8_t*>(record->buffer->contents());
        // Covers the whole length, so the counter must start at zero like the data.
        EXPECT_TRUE(std::all_of(bytes, bytes + c.length, [](uint8_t b) { return b == 0; }));
        EXPECT_EQ(printed.find("Metal: compute buffer with 0 size was requested") != std::string::npos, c.reportsEmpty)
            << printed;
        // Asks for 10000 bytes under the same identifier; getting the same record back shows that
        // the second request did not replace the first.
        device.CreateComputeBuffer(id, 100, 100, 0);
        EXPECT_EQ(device.FindComputeBuffer(id), record) << "an identifier already present keeps its record";
        device.DestroyComputeBuffer(id);
        EXPECT_EQ(device.FindComputeBuffer(id), nullptr);
        device.DestroyComputeBuffer(id); // twice is harmless
        device.FreeComputeBufferID(id);
    }
}
