#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DefaultTextureIDs.h"
#include "Runtime/GfxDevice/DisplayListPatchValues.h"
#include "Runtime/GfxDevice/GfxDeviceClientTestSupport.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/ThreadedDisplayList.h"

namespace
{
constexpr uint32_t kShaderTestRingSize = 64 * 1024;

std::string ShaderTestHex(const void* data, size_t size)
{
    std::string text;
    char digits[4];
    for (size_t i = 0; i < size; ++i)
    {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<const uint8_t*>(data)[i]);
        text += digits;
    }
    return text;
}

int ShaderTestTimeIndex()
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam("_Time", &index));
    return index;
}

class ShaderTestProgram final : public GpuProgram
{
public:
    explicit ShaderTestProgram(int stage) { m_Stage = stage; }
};

// A sub-program as the shader code hands it over: a program of one stage kind and what it reads.
class ShaderTestSubProgram final : public SubProgram
{
public:
    explicit ShaderTestSubProgram(int stageKind) : m_Program(stageKind) {}

    GpuProgram* GetGpuProgram() const override { return const_cast<ShaderTestProgram*>(&m_Program); }
    const GpuProgramParameters& GetParameters() const override { return parameters; }

    GpuProgramParameters parameters;

private:
    ShaderTestProgram m_Program;
};

// Writes down, for every SetShadersThreadable, each stage's values (or "-" without a program), and the image
// of every sheet it is given. It says it is threadable, as the GPU back-ends do.
class ShaderTestDevice final : public ClientComparisonDevice
{
public:
    ShaderTestDevice() { m_IsThreadable = true; }

    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterData) override
    {
        ClientComparisonDevice::SetShadersThreadable(programs, parameters, parameterData);
        std::string text = "shaders";
        for (int stage = 0; stage < kShaderStageCount; ++stage)
        {
            if (programs == nullptr || programs[stage] == nullptr)
            {
                text += " -";
                continue;
            }
            // The block's layout depends only on the parameters: applying nothing gives its size.
            AppliedParameterBlock layout(kMemTempAlloc);
            ApplyShaderProperties(*this, *parameters[stage], nullptr, nullptr, layout, 0, nullptr, nullptr);
            text += " " + std::to_string(programs[stage]->GetStage()) + ":" +
                    ShaderTestHex(parameterData[stage], layout.size());
        }
        values.push_back(text);
    }

    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override
    {
        ClientComparisonDevice::SetShaderPropertiesCopied(properties);
        std::vector<uint8_t> image(properties.GetSerializedSize());
        properties.WriteSerialized(image.data());
        values.push_back("sheet " + ShaderTestHex(image.data(), image.size()));
    }
};

using ShaderTestRig = ClientComparisonRig<ShaderTestDevice>;

// The shaders of a pass: a GL-style program of every stage in the vertex slot reading values of every kind from
// both sheets and the built-ins, and a fragment program reading the local sheet.
struct ShaderTestPass
{
    ShaderTestPass()
    {
        GpuProgramParameters& all = every.parameters;
        all.AddVectorParam("_ShaderTestFloat", 0, 0, 0, 1, -1, nullptr);
        all.AddVectorParam("_ShaderTestColor", 1, 0, 0, 4, -1, nullptr);
        all.AddVectorParam("_ShaderTestArray", 2, 3, 0, 4, -1, nullptr);
        all.AddVectorParam("_Time", 3, 0, 0, 4, -1, nullptr);
        all.AddVectorParam("_ShaderTestAbsent", 4, 0, 0, 4, -1, nullptr);
        all.AddMatrixParam("_ShaderTestMatrix", 5, 0, 0, 4, 4, -1, nullptr);
        all.AddTextureParam("_ShaderTestTex", 3, -1, kTexDim2D, nullptr);
        all.AddBufferParam("_ShaderTestBuffer", 0, nullptr, -1, -1);
        all.MakeReady();
        fragment.parameters.AddVectorParam("_ShaderTestTint", 0, 0, 0, 4, -1, nullptr);
        fragment.parameters.MakeReady();
        stages[kShaderStageVertex] = &every;
        stages[kShaderStageFragment] = &fragment;
    }

    ShaderTestSubProgram every{kGpuProgramStageAll};
    ShaderTestSubProgram fragment{kShaderStageFragment};
    SubProgram* stages[kShaderStageCount] = {};
};

// The material's own values: fixed for a pass.
void FillShaderTestLocal(ShaderPropertySheet& sheet)
{
    sheet.SetFloat(FastPropertyName("_ShaderTestFloat"), 0, 0.75f);
    sheet.SetVector(FastPropertyName("_ShaderTestTint"), {0.1f, 0.2f, 0.3f, 0.4f}, 0);
}

// The context's values, in one layout whatever `seed`: what a display list refreshes at each play.
void FillShaderTestFallback(ShaderPropertySheet& sheet, float seed)
{
    sheet.SetVector(FastPropertyName("_ShaderTestColor"), {seed, seed + 1, seed + 2, seed + 3}, 0);
    const Vector4f array[2] = {{seed, 0, 0, 1}, {0, seed, 0, 1}};
    sheet.SetArrayProperty(FastPropertyName("_ShaderTestArray"), kShaderPropVector, array, sizeof(Vector4f), 2);
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix[12] = seed;
    sheet.SetMatrix(FastPropertyName("_ShaderTestMatrix"), matrix, 0);
    sheet.SetTextureProperty(FastPropertyName("_ShaderTestTex"), static_cast<int32_t>(100 + seed), kTexDim2D, 0);
    sheet.SetBuffer(FastPropertyName("_ShaderTestBuffer"), static_cast<int32_t>(200 + seed), 0);
}

void DriveShaderTestScene(GfxDevice& device)
{
    ShaderTestPass pass;
    ShaderPropertySheet local(kMemTempAlloc);
    FillShaderTestLocal(local);
    ShaderPropertySheet fallback(kMemTempAlloc);
    FillShaderTestFallback(fallback, 1);
    device.SetBuiltinVector(ShaderTestTimeIndex(), {5, 6, 7, 8});
    HandShadersToDevice(device, pass.stages, &local, &fallback);

    FillShaderTestFallback(fallback, 2);
    device.SetBuiltinVector(ShaderTestTimeIndex(), {9, 10, 11, 12});
    HandShadersToDevice(device, pass.stages, &local, nullptr);
    HandShadersToDevice(device, pass.stages, nullptr, &fallback);
    device.SetShaderPropertiesCopied(local);
    auto* shared = VANTO_NEW(ShaderPropertySheet, kMemGfxDevice)(kMemGfxDevice);
    FillShaderTestFallback(*shared, 3);
    device.SetShaderPropertiesShared(shared);
    shared->Release(); // the device's recording holds its own reference
    SubProgram* none[kShaderStageCount] = {};
    HandShadersToDevice(device, none, nullptr, nullptr);
    device.Finish();
}

// What a threadable device is given for the pass with these sheets and this time.
std::string DirectShaderTestValues(const ShaderTestPass& pass, const ShaderPropertySheet* local,
                                   const ShaderPropertySheet* fallback, const Vector4f& time)
{
    ShaderTestDevice direct;
    direct.SetBuiltinVector(ShaderTestTimeIndex(), time);
    HandShadersToDevice(direct, pass.stages, local, fallback);
    return direct.values.back();
}

// Records the pass's shaders into a list with `recorded` as the context sheet.
GfxDisplayList* RecordShaderTestList(GfxDeviceClient& client, const ShaderTestPass& pass,
                                     const ShaderPropertySheet& local, const ShaderPropertySheet& recorded)
{
    EXPECT_TRUE(client.BeginRecording());
    client.SetShadersMainThread(pass.stages, &local, &recorded);
    GfxDisplayList* list = nullptr;
    EXPECT_TRUE(client.EndRecording(&list, &recorded));
    return list;
}
} // namespace

TEST(GfxDeviceClientShaders, ShaderStateAndSheetsReachTheDeviceWithTheDirectValues)
{
    ExpectClientReplaysAsDirect<ShaderTestDevice>(&DriveShaderTestScene, 6, kShaderTestRingSize);
}

TEST(GfxDeviceClientShaders, ValuesAreRecordedInPlaceWhereverTheRingWraps)
{
    ShaderTestPass pass;
    ShaderPropertySheet local(kMemTempAlloc);
    FillShaderTestLocal(local);
    ShaderPropertySheet fallback(kMemTempAlloc);
    ShaderTestRig rig(true, 4096);
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i)
    {
        FillShaderTestFallback(fallback, static_cast<float>(i));
        rig.client.SetShadersMainThread(pass.stages, &local, &fallback);
        expected.push_back(DirectShaderTestValues(pass, &local, &fallback, {}));
        if (i % 3 == 0)
            rig.client.BlendBarrier();
    }
    rig.client.Finish();
    EXPECT_EQ(expected, rig.real.values);
}

TEST(GfxDeviceClientShaders, StagesAreActiveByTheKindOfTheirPrograms)
{
    ShaderTestSubProgram every(kGpuProgramStageAll);
    ShaderTestSubProgram fragment(kShaderStageFragment);
    ShaderTestSubProgram misplaced(kShaderStageFragment);
    every.parameters.MakeReady();
    fragment.parameters.MakeReady();
    misplaced.parameters.MakeReady();
    struct Case
    {
        SubProgram* stages[kShaderStageCount];
        bool active[kShaderStageCount];
    };
    const Case cases[] = {
        {{&every}, {true, true, true, false, false, false}},
        {{nullptr, nullptr, &fragment}, {false, false, true, false, false, false}},
        {{nullptr, nullptr, nullptr, &misplaced}, {}}, // a fragment program in another stage's slot
        {{}, {}},
    };
    for (bool threaded : {false, true})
    {
        ShaderTestRig rig(threaded, kShaderTestRingSize);
        for (const Case& c : cases)
        {
            rig.client.SetShadersMainThread(c.stages, nullptr, nullptr);
            for (int stage = 0; stage < kShaderStageCount; ++stage)
                EXPECT_EQ(c.active[stage], rig.client.IsShaderActive(stage)) << stage << " threaded " << threaded;
        }
        rig.client.Finish();
    }
}

TEST(GfxDeviceClientShaders, AnEmptySheetIsNeitherRecordedNorForwarded)
{
    ShaderPropertySheet empty(kMemTempAlloc);
    for (bool threaded : {false, true})
    {
        ShaderTestRig rig(threaded, kShaderTestRingSize);
        const uint32_t before = threaded ? rig.client.GetCommandStream()->GetWriteOffset() : 0;
        rig.client.SetShaderPropertiesCopied(empty);
        rig.client.SetShaderPropertiesShared(&empty);
        if (threaded)
        {
            EXPECT_EQ(before, rig.client.GetCommandStream()->GetWriteOffset());
        }
        rig.client.Finish();
        EXPECT_TRUE(rig.real.values.empty()) << threaded;
    }
}

// Each play refreshes the values the context sheet and the built-ins gave, in stream order; the material's stay.
TEST(GfxDeviceClientShaders, AListPlayedWithOtherPropertiesCarriesTheirValues)
{
    ShaderTestPass pass;
    ShaderPropertySheet local(kMemTempAlloc);
    FillShaderTestLocal(local);
    ShaderPropertySheet recorded(kMemTempAlloc);
    FillShaderTestFallback(recorded, 1);
    ShaderPropertySheet second(kMemTempAlloc);
    FillShaderTestFallback(second, 7);
    ShaderPropertySheet third(kMemTempAlloc);
    FillShaderTestFallback(third, 9);
    const Vector4f time{3, 4, 5, 6};
    for (bool threaded : {false, true})
    {
        ShaderTestRig rig(threaded, kShaderTestRingSize);
        GfxDisplayList* list = RecordShaderTestList(rig.client, pass, local, recorded);
        ASSERT_NE(nullptr, list);
        rig.client.SetBuiltinVector(ShaderTestTimeIndex(), time);
        // Two plays before the worker gets to either.
        list->Call(&second);
        list->Call(&third);
        rig.client.Finish();
        ASSERT_EQ(3u, rig.real.values.size()) << threaded;
        EXPECT_EQ(DirectShaderTestValues(pass, &local, &recorded, {}), rig.real.values[0]) << threaded;
        EXPECT_EQ(DirectShaderTestValues(pass, &local, &second, time), rig.real.values[1]) << threaded;
        EXPECT_EQ(DirectShaderTestValues(pass, &local, &third, time), rig.real.values[2]) << threaded;
        EXPECT_TRUE(rig.client.IsShaderActive(kShaderStageFragment)) << "the mirror took the list's stages";
        list->Release();
    }
}

// A context sheet without the values the list took from one: what a direct call gives when neither sheet holds
// them, but that the list's texture stays without one instead of taking the default texture.
TEST(GfxDeviceClientShaders, AListPlayedWithoutItsPropertiesGetsDefaults)
{
    ShaderTestPass pass;
    ShaderPropertySheet local(kMemTempAlloc);
    FillShaderTestLocal(local);
    ShaderPropertySheet recorded(kMemTempAlloc);
    FillShaderTestFallback(recorded, 1);
    ShaderPropertySheet bare(kMemTempAlloc);
    bare.SetFloat(FastPropertyName("_ShaderTestOther"), 0, 1.0f);
    for (bool threaded : {false, true})
    {
        ShaderTestRig rig(threaded, kShaderTestRingSize);
        GfxDisplayList* list = RecordShaderTestList(rig.client, pass, local, recorded);
        ASSERT_NE(nullptr, list);
        list->Call(&bare);
        list->Call(nullptr);
        rig.client.Finish();
        ASSERT_EQ(3u, rig.real.values.size()) << threaded;
        // No default 2D texture: the direct call's binding is then the list's.
        SetDefaultTextureID(kTexDim2D, 0);
        const std::string direct = DirectShaderTestValues(pass, &local, &bare, {});
        EXPECT_EQ(direct, rig.real.values[1]) << threaded;
        EXPECT_EQ(direct, rig.real.values[2]) << threaded;
        list->Release();
    }
}

TEST(GfxDeviceClientShaders, AListThatNeededADefaultTextureIsPlayedOnceAndDropped)
{
    ShaderTestPass pass;
    ShaderPropertySheet local(kMemTempAlloc);
    FillShaderTestLocal(local);
    ShaderPropertySheet withoutTexture(kMemTempAlloc);
    withoutTexture.SetVector(FastPropertyName("_ShaderTestColor"), {1, 2, 3, 4}, 0);
    for (bool threaded : {false, true})
    {
        ShaderTestRig rig(threaded, kShaderTestRingSize);
        ASSERT_TRUE(rig.client.BeginRecording());
        rig.client.SetShadersMainThread(pass.stages, &local, &withoutTexture);
        GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(uintptr_t{1});
        EXPECT_FALSE(rig.client.EndRecording(&list, &withoutTexture));
        EXPECT_EQ(nullptr, list);
        rig.client.Finish();
        ASSERT_EQ(1u, rig.real.values.size()) << threaded;
        EXPECT_EQ(DirectShaderTestValues(pass, &local, &withoutTexture, {}), rig.real.values[0]) << threaded;
    }
}

// A list holds no reference of a sheet shared while recording: it keeps a copy, as each play would give one back.
TEST(GfxDeviceClientShaders, ASheetSharedInsideAListIsCopiedIntoIt)
{
    for (bool threaded : {false, true})
    {
        ShaderTestRig rig(threaded, kShaderTestRingSize);
        auto* shared = VANTO_NEW(ShaderPropertySheet, kMemGfxDevice)(kMemGfxDevice);
        FillShaderTestFallback(*shared, 4);
        ASSERT_TRUE(rig.client.BeginRecording());
        rig.client.SetShaderPropertiesShared(shared);
        GfxDisplayList* list = nullptr;
        ASSERT_TRUE(rig.client.EndRecording(&list, nullptr));
        FillShaderTestFallback(*shared, 5); // the owner's later change is not the list's
        list->Call(nullptr);
        list->Call(nullptr);
        rig.client.Finish();
        EXPECT_EQ(1, shared->GetRefCount()) << threaded;
        ASSERT_EQ(3u, rig.real.values.size()) << threaded;
        EXPECT_EQ(rig.real.values[0], rig.real.values[2]) << threaded;
        list->Release();
        shared->Release();
    }
}

TEST(DisplayListPatchValues, MissingElementsAreZerosOrIdentities)
{
    ShaderTestDevice builtins;
    ShaderPropertySheet sheet(kMemTempAlloc);
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix[13] = 2.0f;
    sheet.SetMatrix(FastPropertyName("_PatchMatrix"), matrix, 0);
    sheet.SetVector(FastPropertyName("_PatchVector"), {1, 2, 3, 4}, 0);
    const int32_t matrixName = FastPropertyName("_PatchMatrix").index;
    const int32_t absentName = FastPropertyName("_PatchAbsent").index;

    Matrix4x4f matrices[3];
    FetchMatrixPatch({-1, matrixName, 0, 0, 3, 0}, reinterpret_cast<uint8_t*>(matrices), builtins, &sheet);
    EXPECT_EQ(0, std::memcmp(&matrices[0], &matrix, sizeof matrix));
    EXPECT_EQ(0, std::memcmp(&matrices[1], &Matrix4x4f::identity, sizeof matrix));
    EXPECT_EQ(0, std::memcmp(&matrices[2], &Matrix4x4f::identity, sizeof matrix));

    Vector4f vectors[2] = {{9, 9, 9, 9}, {9, 9, 9, 9}};
    FetchVectorPatch({-1, absentName, 0, 0, 2, 0}, reinterpret_cast<uint8_t*>(vectors), builtins, &sheet);
    EXPECT_EQ(std::string(64, '0'), ShaderTestHex(vectors, sizeof vectors));
    // A recorded position past the replay sheet's section finds nothing either.
    FetchVectorPatch({5, absentName, 0, 0, 1, 0}, reinterpret_cast<uint8_t*>(vectors), builtins, &sheet);
    EXPECT_EQ(std::string(32, '0'), ShaderTestHex(vectors, sizeof(Vector4f)));

    // A texture without a value keeps its own unit and sampler, so it cannot unbind another parameter's unit.
    uint32_t binding[3] = {7, 7, 7};
    FetchTexturePatch({-1, absentName, 0, 2, 1, 1}, reinterpret_cast<uint8_t*>(binding), builtins, &sheet);
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 0}), std::vector<uint32_t>(binding, binding + 3));
}

// A replay sheet laid out unlike the recording's: the recorded position holds another property, so the
// value is found by its name, and a name the sheet lacks gives the default rather than its neighbour's value.
TEST(DisplayListPatchValues, ASheetOfAnotherLayoutIsReadByNameNotByPosition)
{
    ShaderTestDevice builtins;
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetVector(FastPropertyName("_PatchOther"), {5, 6, 7, 8}, 0);
    sheet.SetVector(FastPropertyName("_PatchVector"), {1, 2, 3, 4}, 0);
    Matrix4x4f scaled = Matrix4x4f::identity;
    scaled[0] = 3.0f;
    sheet.SetMatrix(FastPropertyName("_PatchOtherMatrix"), scaled, 0);
    const int32_t vectorName = FastPropertyName("_PatchVector").index;
    ASSERT_NE(vectorName, sheet.GetNameAt(sheet.GetSectionStart(kShaderPropVector))) << "position 0 is another's";

    Vector4f vector{9, 9, 9, 9};
    FetchVectorPatch({0, vectorName, 0, 0, 1, 0}, reinterpret_cast<uint8_t*>(&vector), builtins, &sheet);
    EXPECT_EQ(ShaderTestHex(std::array<float, 4>{1, 2, 3, 4}.data(), sizeof vector),
              ShaderTestHex(&vector, sizeof vector));

    Matrix4x4f matrix = scaled;
    FetchMatrixPatch({0, FastPropertyName("_PatchMatrix").index, 0, 0, 1, 0}, reinterpret_cast<uint8_t*>(&matrix),
                     builtins, &sheet);
    EXPECT_EQ(0, std::memcmp(&matrix, &Matrix4x4f::identity, sizeof matrix)) << "absent: the identity";
}

// A built-in float record of three elements: element 0 takes the built-in vector's first component, the
// other two keep what the recording wrote.
TEST(DisplayListPatchValues, ABuiltinFloatArrayRefreshesItsFirstElementOnly)
{
    ShaderTestDevice builtins;
    builtins.SetBuiltinVector(ShaderTestTimeIndex(), {5, 6, 7, 8});
    const int32_t timeName =
        static_cast<int32_t>(kShaderPropertyBuiltinVector | static_cast<uint32_t>(ShaderTestTimeIndex()));
    float recorded[3] = {1, 2, 3};
    FetchFloatPatch({ShaderTestTimeIndex(), timeName, 0, 0, 3, 0}, reinterpret_cast<uint8_t*>(recorded), builtins,
                    nullptr);
    EXPECT_EQ((std::vector<float>{5, 2, 3}), std::vector<float>(recorded, recorded + 3));
}

// The owner may let its list go right after calling it: the call's own reference keeps it for the worker.
TEST(GfxDeviceClientShaders, AListReleasedRightAfterItsCallStillPlaysWithItsValues)
{
    ShaderTestPass pass;
    ShaderPropertySheet local(kMemTempAlloc);
    FillShaderTestLocal(local);
    ShaderPropertySheet recorded(kMemTempAlloc);
    FillShaderTestFallback(recorded, 1);
    ShaderPropertySheet later(kMemTempAlloc);
    FillShaderTestFallback(later, 6);
    ShaderTestRig rig(true, kShaderTestRingSize);
    GfxDisplayList* list = RecordShaderTestList(rig.client, pass, local, recorded);
    ASSERT_NE(nullptr, list);
    list->Call(&later);
    list->Release();
    rig.client.Finish();
    ASSERT_EQ(2u, rig.real.values.size());
    EXPECT_EQ(DirectShaderTestValues(pass, &local, &later, {}), rig.real.values[1]);
}

// Values larger than half the ring cannot travel in place: refused on both sides, and the stream stays in step.
TEST(GfxDeviceClientShaders, ValuesLargerThanHalfTheRingAreRefusedAndTheStreamGoesOn)
{
    ShaderTestSubProgram large(kGpuProgramStageAll);
    large.parameters.AddVectorParam("_ShaderTestHuge", 0, 1000, 0, 4, -1, nullptr); // 16 KB of values
    large.parameters.MakeReady();
    SubProgram* stages[kShaderStageCount] = {nullptr, &large};
    ShaderTestRig rig(true, 16 * 1024);
    rig.client.SetShadersMainThread(stages, nullptr, nullptr);
    rig.client.SetViewport(RectInt{1, 2, 3, 4});
    rig.client.Finish();
    EXPECT_TRUE(rig.real.values.empty());
    EXPECT_EQ((std::vector<std::string>{"SetViewport({1,2,3,4})"}), rig.real.CallTexts({kGfxSlotSetViewport}));
    EXPECT_TRUE(rig.client.IsShaderActive(kShaderStageVertex)) << "the mirror follows the call all the same";
}

// Teardown with a call of a released list still in the ring: the worker plays it before it quits and frees it.
TEST(GfxDeviceClientShaders, TeardownWithAListCallInFlightPlaysAndFreesIt)
{
    ShaderTestPass pass;
    ShaderPropertySheet local(kMemTempAlloc);
    FillShaderTestLocal(local);
    ShaderPropertySheet recorded(kMemTempAlloc);
    FillShaderTestFallback(recorded, 1);
    ShaderPropertySheet later(kMemTempAlloc);
    FillShaderTestFallback(later, 8);
    ShaderTestDevice real;
    {
        GfxDeviceClient client(true, 0, kShaderTestRingSize);
        client.AttachRealDevice(&real, false);
        GfxDisplayList* list = RecordShaderTestList(client, pass, local, recorded);
        ASSERT_NE(nullptr, list);
        list->Call(&later);
        list->Release();
    }
    ASSERT_EQ(2u, real.values.size());
    EXPECT_EQ(DirectShaderTestValues(pass, &local, &later, {}), real.values[1]);
}

// The main thread takes references of one shared sheet while the worker gives them back, through a small ring.
TEST(GfxDeviceClientShaders, ASheetSharedManyTimesUnderLoadEndsWithTheOwnersReferenceOnly)
{
    ShaderTestRig rig(true, 4096);
    auto* shared = VANTO_NEW(ShaderPropertySheet, kMemGfxDevice)(kMemGfxDevice);
    FillShaderTestFallback(*shared, 2);
    constexpr int kShares = 3000;
    for (int i = 0; i < kShares; ++i)
    {
        rig.client.SetShaderPropertiesShared(shared);
        if (i % 64 == 0)
            rig.client.Flush();
    }
    rig.client.Finish();
    EXPECT_EQ(1, shared->GetRefCount());
    EXPECT_EQ(static_cast<size_t>(kShares), rig.real.values.size());
    shared->Release();
}
