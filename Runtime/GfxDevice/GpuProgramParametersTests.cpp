/*
 * Pins down the behaviour of GpuProgramParameters, of the value cache built from it, and of
 * program creation by type. The parameter tests mostly follow one path: add values, call
 * MakeReady, then read back the sorted lists, the class counts and the size to reserve. The
 * creation tests put a stub program behind the back-end factory setters, so the choice by type and
 * device kind runs without a graphics device. Names are compared through GetPropertyID, because no
 * particular id number is promised. Expected sizes are written as sums, so a failing check can be
 * traced to the parameter behind each term.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/SortedIntVector.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/UniformValueCache.h"
#include "Testing/LogCapture.h"

namespace
{
constexpr int kGpuParamsFloat = 0;

// The three values are added in the reverse of the expected order, so a sort that did nothing
// would fail here.
TEST(GpuProgramParameters, MakeReadySortsScalarVectorMatrixAndSizesTheBlock)
{
    GpuProgramParameters params;
    params.AddMatrixParam("_GpuParamsMatrix", 0, 0, kGpuParamsFloat, 4, 4, -1, nullptr);
    params.AddVectorParam("_GpuParamsVector", 1, 0, kGpuParamsFloat, 4, -1, nullptr);
    params.AddVectorParam("_GpuParamsScalar", 2, 0, kGpuParamsFloat, 1, -1, nullptr);
    params.MakeReady();

    const ValueParameterArray& values = params.GetValueParams();
    ASSERT_EQ(3u, values.size());
    EXPECT_EQ(GetPropertyID("_GpuParamsScalar"), values[0].nameId);
    EXPECT_EQ(GetPropertyID("_GpuParamsVector"), values[1].nameId);
    EXPECT_EQ(GetPropertyID("_GpuParamsMatrix"), values[2].nameId);
    EXPECT_EQ(1, params.GetFloatCount());
    EXPECT_EQ(1, params.GetVectorCount());
    EXPECT_EQ(1, params.GetMatrixCount());
    // Each value takes 4 bytes besides its data: 4 + 4 for the scalar, 4 + 16 for the vector, 4 +
    // 64 for the matrix. The end marker and the fixed 8 bring the total to 108.
    EXPECT_EQ(8 + 20 + 68 + 4 + 8, params.GetValuesSize());
}

// Rows decide first and columns break the tie, so (2,2) comes before (3,2), and (3,2) before
// (3,3).
TEST(GpuProgramParameters, MatrixShapesSortByRowsThenColumns)
{
    GpuProgramParameters params;
    params.AddMatrixParam("_GpuParams3x3", 0, 0, kGpuParamsFloat, 3, 3, -1, nullptr);
    // The arguments are rows, then columns: this matrix has 3 rows and 2 columns despite the
    // digits in its name, which is why it sorts after the 2x2 one.
    params.AddMatrixParam("_GpuParams2x3", 1, 0, kGpuParamsFloat, 3, 2, -1, nullptr);
    params.AddMatrixParam("_GpuParams2x2", 2, 2, kGpuParamsFloat, 2, 2, -1, nullptr);
    // Five floats in one array are still one parameter: the float count below is 1, and only the
    // size grows with the elements. A matrix takes 64 bytes per element whatever its shape.
    params.AddVectorParam("_GpuParamsArray", 3, 5, kGpuParamsFloat, 1, -1, nullptr);
    params.MakeReady();

    const ValueParameterArray& values = params.GetValueParams();
    ASSERT_EQ(4u, values.size());
    EXPECT_EQ(GetPropertyID("_GpuParamsArray"), values[0].nameId);
    EXPECT_EQ(GetPropertyID("_GpuParams2x2"), values[1].nameId);
    EXPECT_EQ(GetPropertyID("_GpuParams2x3"), values[2].nameId);
    EXPECT_EQ(GetPropertyID("_GpuParams3x3"), values[3].nameId);
    EXPECT_EQ(1, params.GetFloatCount());
    EXPECT_EQ(0, params.GetVectorCount());
    EXPECT_EQ(3, params.GetMatrixCount());
    // float[5], float2x2[2], two plain matrices, end marker, then the fixed 8.
    EXPECT_EQ((4 + 4 * 5) + (4 + 64 * 2) + 68 + 68 + 4 + 8, params.GetValuesSize());
}

// Covers the parts of the size that do not come from loose values, and checks that values added
// with a buffer index land in that buffer's own list.
TEST(GpuProgramParameters, ConstantBuffersTexturesAndBuffersAddToTheSize)
{
    GpuProgramParameters params;
    // The returned index routes the next two adds into the block; passing -1 instead would make
    // them loose values.
    const int buffer = params.AddConstantBuffer("GpuParamsBlock", 96, -1, kConstantBufferOrdinary, nullptr);
    params.AddMatrixParam("_GpuParamsInBlock", 16, 0, kGpuParamsFloat, 4, 4, buffer, nullptr);
    params.AddVectorParam("_GpuParamsInBlockVector", 0, 0, kGpuParamsFloat, 4, buffer, nullptr);
    params.AddTextureParam("_GpuParamsTex", 0, -1, 2, nullptr);
    params.AddBufferParam("_GpuParamsBuffer", 1, nullptr, -1, -1);
    params.MakeReady();

    EXPECT_TRUE(params.GetValueParams().empty());
    const ConstantBuffer& block = params.GetConstantBuffers()[0];
    ASSERT_EQ(2u, block.values.size());
    // Offset 0 belongs to the vector, which was added second; the block's list is sorted by the
    // same rule as the loose one.
    EXPECT_EQ(0, block.values[0].index);
    EXPECT_EQ(0, block.floatCount);
    EXPECT_EQ(1, block.vectorCount);
    EXPECT_EQ(1, block.matrixCount);
    // The first 4 is the end marker of the loose list, which is counted even though that list is
    // empty. The block has its own vector, matrix and end marker in the brackets, and the total is
    // 136.
    EXPECT_EQ(4 + (20 + 68 + 4) + 12 + 20 + 8, params.GetValuesSize());
}

// Stored array sizes of any 32-bit value: 64 × 2e9 wrapped the block's size (signed), and the wrong size
// reserved the space the values are written into. Out of range, nothing is left to apply.
TEST(GpuProgramParameters, ArraySizesBeyondWhatABlockCountsAreRefused)
{
    // `parameters` is how many matrices of `arraySize` elements are added, `inBuffer` puts them in
    // a constant buffer instead of the loose list, and `ready` is the result expected from
    // MakeReady.
    struct Case
    {
        const char* what;
        int arraySize;
        int parameters;
        bool inBuffer;
        bool ready;
    };
    // The last case keeps each array within the limit and fails on the total alone: one matrix
    // array needs 4 + 64 * 65535 = 4194244 bytes, and 600 of them pass 2.5 billion, more than a
    // signed 32-bit size can hold.
    for (const Case c :
         {Case{"largest", kMaxParameterArraySize, 1, false, true},
          Case{"one more", kMaxParameterArraySize + 1, 1, false, false},
          Case{"two billion", 2000000000, 1, false, false}, Case{"two billion in a buffer", 2000000000, 1, true, false},
          Case{"negative", -1, 1, true, false}, Case{"sum past 2 GB", kMaxParameterArraySize, 600, false, false}})
    {
        SCOPED_TRACE(c.what);
        GpuProgramParameters params;
        const int buffer =
            c.inBuffer ? params.AddConstantBuffer("GpuParamsHuge", 64, -1, kConstantBufferOrdinary, nullptr) : -1;
        // A valid loose vector is present in every case, so a refusal caused by a matrix inside
        // the buffer must also empty the loose list.
        params.AddVectorParam("_GpuParamsSmall", 0, 0, kGpuParamsFloat, 4, -1, nullptr);
        for (int i = 0; i < c.parameters; ++i)
            params.AddMatrixParam("_GpuParamsHuge", 16 * i, c.arraySize, kGpuParamsFloat, 4, 4, buffer, nullptr);
        EXPECT_EQ(c.ready, params.MakeReady());
        if (c.ready)
        {
            // The vector's 20 bytes, the largest allowed matrix array, the end marker and the
            // fixed 8 add up to 4194276.
            EXPECT_EQ(20 + (4 + 64 * kMaxParameterArraySize) + 4 + 8, params.GetValuesSize());
            continue;
        }
        EXPECT_EQ(0, params.GetValuesSize());
        EXPECT_TRUE(params.GetValueParams().empty());
        EXPECT_EQ(0, params.GetVectorCount() + params.GetMatrixCount());
        for (const ConstantBuffer& block : params.GetConstantBuffers())
            EXPECT_TRUE(block.values.empty());
    }
}

// Slot names bypass both the value lists and the collected names, whether the matrix is loose or
// inside a constant buffer.
TEST(GpuProgramParameters, BuiltinMatrixNamesFillOnlyTheirSlot)
{
    GpuProgramParameters params;
    std::vector<int32_t> names;
    params.AddMatrixParam("glstate_matrix_mvp", 7, 0, kGpuParamsFloat, 4, 4, -1, &names);
    EXPECT_TRUE(params.GetValueParams().empty());
    EXPECT_TRUE(names.empty());
    const BuiltinMatrixParam& mvp = params.GetBuiltinMatrixParam(kBuiltinInstanceMatrixMVP);
    EXPECT_EQ(7, mvp.index);
    EXPECT_EQ(4, mvp.rows);
    // Key 0 marks a loose uniform; the matrix in a buffer further down gets a key made of the
    // buffer's id and size.
    EXPECT_EQ(0, mvp.constantBufferKey);
    EXPECT_FALSE(mvp.asVectorArray);

    const int buffer = params.AddConstantBuffer("GpuParamsPerDraw", 128, 0, kConstantBufferOrdinary, nullptr);
    params.AddValueParam("_Object2World", 64, 0, kGpuParamsFloat, 4, 4, buffer,
                         kValueParameterMatrix | kValueParameterMatrixAsVectorArray, &names);
    const BuiltinMatrixParam& objectToWorld = params.GetBuiltinMatrixParam(kBuiltinInstanceMatrixObjectToWorld);
    EXPECT_EQ(64, objectToWorld.index);
    EXPECT_TRUE(objectToWorld.asVectorArray);
    const uint32_t bufferId = static_cast<uint32_t>(GetPropertyID("GpuParamsPerDraw"));
    // The size 128 goes into the high half as 0x800000, and the low 16 bits of the buffer's name
    // id fill the rest.
    EXPECT_EQ(static_cast<int32_t>((bufferId & 0xFFFFu) | (128u << 16)), objectToWorld.constantBufferKey);
    EXPECT_TRUE(params.GetConstantBuffers()[0].values.empty());
    EXPECT_TRUE(params.GetBuiltinMatrixParam(kBuiltinInstanceMatrixMV).IsFree());
}

// Shows that collecting names and storing values are separate: a repeated or built-in name is left
// out of the collected ids but still stored as a value.
TEST(GpuProgramParameters, CollectedNamesStaySortedUniqueAndWithoutBuiltins)
{
    GpuProgramParameters params;
    std::vector<int32_t> names;
    params.AddVectorParam("_GpuParamsB", 0, 0, kGpuParamsFloat, 4, -1, &names);
    params.AddVectorParam("_GpuParamsA", 1, 0, kGpuParamsFloat, 4, -1, &names);
    params.AddVectorParam("_GpuParamsB", 2, 0, kGpuParamsFloat, 4, -1, &names);
    params.AddVectorParam("_ProjectionParams", 3, 0, kGpuParamsFloat, 4, -1, &names);
    params.AddTextureParam("white", 0, -1, 2, &names);
    // Built in, yet without a per-instance slot: it stays out of `names` but counts among the five
    // stored values.
    params.AddMatrixParam("vanto_MatrixV", 4, 0, kGpuParamsFloat, 4, 4, -1, &names);
    // This name accounts for the -1 in the expected list: -1 is collected like an ordinary id.
    params.AddUAVParam("<noninit>", 0, 3, &names);
    std::vector<int32_t> expected{GetPropertyID("_GpuParamsA"), GetPropertyID("_GpuParamsB"), -1};
    // Ids need not follow the alphabet or the order of the adds, so the expectation is sorted the
    // same way as the collected list.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, names);
    EXPECT_EQ(5u, params.GetValueParams().size()); // duplicates stay in the value list
}

// The result pairs the value's position with whether it was inserted. The second 5 reports
// position 1, not 0, because -1 has since moved in ahead of it.
TEST(GpuProgramParameters, SortedIntVectorInsertsOnlyNewValues)
{
    std::vector<int32_t> values;
    EXPECT_EQ((std::pair<size_t, bool>{0, true}), SortedIntVector::InsertUnique(values, 5));
    EXPECT_EQ((std::pair<size_t, bool>{0, true}), SortedIntVector::InsertUnique(values, -1));
    EXPECT_EQ((std::pair<size_t, bool>{2, true}), SortedIntVector::InsertUnique(values, 9));
    EXPECT_EQ((std::pair<size_t, bool>{1, false}), SortedIntVector::InsertUnique(values, 5));
    EXPECT_EQ((std::vector<int32_t>{-1, 5, 9}), values);
}

// Offsets count floats, not bytes: the scalar takes 1, the array 3 * 3 = 9, so the block's matrix
// starts at 10 and its 16 floats end at 26.
TEST(GpuProgramParameters, UniformValueCacheLaysOutLooseThenBlockValuesWithNaN)
{
    GpuProgramParameters params;
    params.AddVectorParam("_GpuCacheScalar", 0, 0, kGpuParamsFloat, 1, -1, nullptr);
    params.AddVectorParam("_GpuCacheVec3Array", 1, 3, kGpuParamsFloat, 3, -1, nullptr);
    const int buffer = params.AddConstantBuffer("GpuCacheBlock", 64, 0, kConstantBufferOrdinary, nullptr);
    params.AddMatrixParam("_GpuCacheMatrix", 0, 0, kGpuParamsFloat, 4, 4, buffer, nullptr);
    params.MakeReady();

    UniformValueCache cache;
    UniformValueCache::Build(cache, params);
    ASSERT_EQ(3u, cache.offsets.size());
    EXPECT_EQ(0u, cache.offsets[0]);
    EXPECT_EQ(1u, cache.offsets[1]);
    EXPECT_EQ(10u, cache.offsets[2]);
    ASSERT_EQ(26u, cache.values.size());
    for (float value : cache.values)
        EXPECT_EQ(0x7FC00000u, std::bit_cast<uint32_t>(value));
}

// A type in the first glesProgramTypeCount entries yields 0 on the OpenGL kinds, and an unlisted
// one such as 6 yields 1. Types 0 and 26 also yield 0, although creation reports them as
// unrecognised, so 0 alone does not promise a program.
TEST(GpuProgramCreation, TypeSupportFollowsTheDeviceKind)
{
    GraphicsCaps caps;
    caps.glesProgramTypes[0] = 5;
    caps.glesProgramTypes[1] = 4;
    caps.glesProgramTypes[2] = 6; // beyond the count
    caps.glesProgramTypeCount = 2;
    struct Case
    {
        int type;
        GfxDeviceRenderer kind;
        int support;
    };
    const Case cases[] = {
        {0, kGfxRendererNull, 0},       {1, kGfxRendererNull, 0},        {25, kGfxRendererNull, 0},
        {5, kGfxRendererOpenGLES20, 0}, {4, kGfxRendererOpenGLES3x, 0},  {6, kGfxRendererOpenGLES3x, 1},
        {5, kGfxRendererOpenGLCore, 0}, {5, kGfxRendererMetal, 1},       {1, kGfxRendererOpenGLES3x, 1},
        {9, kGfxRendererOpenGLES3x, 1}, {22, kGfxRendererMetal, 1},      {23, kGfxRendererMetal, 0},
        {24, kGfxRendererMetal, 0},     {23, kGfxRendererOpenGLES3x, 1}, {25, kGfxRendererOpenGLES3x, 1},
        {0, kGfxRendererOpenGLES3x, 0}, {26, kGfxRendererMetal, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.support, CheckGpuProgramTypeSupport(c.type, c.kind, caps)) << c.type << " on " << c.kind;
}

// Overrides nothing, so the stage, channel and support checks below see the base class's defaults.
class GpuProgramCreationTestProgram : public GpuProgram
{
public:
    explicit GpuProgramCreationTestProgram(int type) : type(type) {}
    int type;
};

// Stands in for a back-end: it fills the parameters and input mask through the output, which
// creates them on first use, and passes on the caller's name list. The caller owns the returned
// program.
GpuProgram* CreateGpuProgramCreationTestProgram(int type, const GpuProgramSource*, CreateGpuProgramOutput* output)
{
    output->GetOrCreateParams().AddVectorParam("_GpuCreationParam", 0, 0, 0, 4, -1, output->names);
    output->GetOrCreateInputMask() |= 0x9;
    return new GpuProgramCreationTestProgram(type);
}

TEST(GpuProgramCreation, CreationAsksTheBackEndOnlyForTypesItRuns)
{
    GraphicsCaps caps;
    caps.glesProgramTypes[0] = 5;
    caps.glesProgramTypeCount = 1;
    // Each setter returns the factory it replaces, kept here so that both can be put back at the
    // end.
    const GpuProgramFactory previousGlsl = SetGlslGpuProgramFactory(CreateGpuProgramCreationTestProgram);
    const GpuProgramFactory previousMetal = SetMetalGpuProgramFactory(CreateGpuProgramCreationTestProgram);
    struct Case
    {
        int type;
        GfxDeviceRenderer kind;
        bool created;
        bool reported;
    };
    // Three outcomes are told apart: created, refused silently because the device does not run the
    // type, and refused with a logged error because the type is unknown. Type 26 is reported even
    // on the null device.
    const Case cases[] = {
        {5, kGfxRendererOpenGLES3x, true, false},   {4, kGfxRendererOpenGLES3x, false, false},
        {5, kGfxRendererMetal, false, false},       {23, kGfxRendererOpenGLES3x, false, false},
        {24, kGfxRendererMetal, true, false},       {1, kGfxRendererOpenGLES3x, false, false},
        {25, kGfxRendererOpenGLES3x, false, false}, {5, kGfxRendererNull, false, false},
        {0, kGfxRendererOpenGLES3x, false, true},   {26, kGfxRendererNull, false, true},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        std::vector<int32_t> names;
        CreateGpuProgramOutput output;
        output.names = &names;
        GpuProgram* program = CreateGpuProgramOfType(c.kind, caps, c.type, nullptr, &output);
        EXPECT_EQ(c.created, program != nullptr) << c.type << " on " << c.kind;
        EXPECT_EQ(c.reported ? 1u : 0u,
                  log.CountOf("GpuProgram creation error: shader program type is unrecognised. You might have a "
                              "precompiled shader asset from an old Vanto version."))
            << c.type;
        if (program != nullptr)
        {
            EXPECT_TRUE(program->IsSupported());
            EXPECT_EQ(-1, program->GetStage());
            EXPECT_EQ(-1, program->GetChannelInput(7));
            ASSERT_NE(nullptr, output.params);
            EXPECT_EQ(1u, output.params->GetValueParams().size());
            // The stub ORs in 0x9, so an exact match also shows that the new mask started without
            // other bits.
            EXPECT_EQ(0x9, *output.inputMask);
            EXPECT_EQ(1u, names.size());
        }
        delete program;
        // Runs for refused types too, where nothing may have been created, and must leave both
        // pointers null either way.
        ReleaseCreateGpuProgramOutput(output);
        EXPECT_EQ(nullptr, output.params);
        EXPECT_EQ(nullptr, output.inputMask);
    }
    SetGlslGpuProgramFactory(previousGlsl);
    SetMetalGpuProgramFactory(previousMetal);
}
} // namespace
