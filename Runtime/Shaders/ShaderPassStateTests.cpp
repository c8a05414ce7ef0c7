/*
 * Checks how a pass's render state turns into device state, and how its programs and property
 * values reach the device, against a test device that records what it is given. State values are
 * constants or bound to named float properties, the property sheets supply the numbers, and the
 * resulting descriptions are compared with the expected ones. Tests work either directly on a
 * PassState or through Pass::Apply when the hand-over itself matters. Each test that needs a
 * device declares it first, so that it is destroyed last, after the states and programs that use
 * it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"

namespace ShaderLab
{
namespace
{
// The constant beside the id is 0, so an expected number other than 0 shows that the property was
// really read.
ShaderFloatValue PassStateBound(const char* name)
{
    return ShaderFloatValue{0.0f, FastPropertyName(name).index};
}

// The id -1 marks the value as unbound, so no sheet is consulted for it.
ShaderFloatValue PassStateConstant(float value)
{
    return ShaderFloatValue{value, -1};
}

// A sheet with one float property.
struct PassStateSheet
{
    PassStateSheet(const char* name, float value) { sheet.SetFloat(FastPropertyName(name), 0, value); }
    ShaderPropertySheet sheet{kMemTempAlloc};
};

// Each case feeds one property value into the field it names and reads that field back from the
// built description. The other fields hold constants, except the source factor, which stays bound
// in every case and is only checked for field 0.
TEST(ShaderPassState, BoundStateValuesAreClampedToTheirRanges)
{
    ShaderTestDevice device;
    struct Case
    {
        float value;
        int field; // 0 source factor, 1 operation, 2 write mask, 3 depth compare, 4 cull
        int expected;
    };
    // Fractions are cut off, then the range applies: 4.9 gives factor 4, while 12.7 stops at 10
    // and -3 at 0. Operation 40 stops at 35, write mask 31 at 15, compare 9.5 at 8 and cull 3 at
    // 2. NaN has no integer to convert to and must come out as 0.
    const Case cases[] = {
        {12.7f, 0, 10}, {-3.0f, 0, 0}, {4.9f, 0, 4}, {40.0f, 1, 35}, {31.0f, 2, 15},
        {-1.0f, 2, 0},  {9.5f, 3, 8},  {3.0f, 4, 2}, {1.0f, 4, 1},   {NAN, 0, 0},
    };
    for (const Case& c : cases)
    {
        PassState state;
        state.blend[0][kShaderBlendSrc] = PassStateBound("_PassStateValue");
        state.blend[0][kShaderBlendOp] = c.field == 1 ? PassStateBound("_PassStateValue") : PassStateConstant(0);
        state.blend[0][kShaderBlendWriteMask] =
            c.field == 2 ? PassStateBound("_PassStateValue") : PassStateConstant(15);
        state.zTest = c.field == 3 ? PassStateBound("_PassStateValue") : PassStateConstant(4);
        state.culling = c.field == 4 ? PassStateBound("_PassStateValue") : PassStateConstant(0);
        PassStateSheet values("_PassStateValue", c.value);
        // Without a context sheet the local sheet is the only one that can supply the number.
        const StateObjectSet objects = state.BuildStateObjects(&values.sheet, nullptr);
        const BlendTargetDesc& target = objects.blend->sourceState.rt[0];
        // The result is picked by the same field number that decided the binding above, so a new
        // field needs an entry in both places.
        const int actual = c.field == 0   ? target.srcBlend
                           : c.field == 1 ? target.blendOp
                           : c.field == 2 ? target.writeMask
                           : c.field == 3 ? objects.depth->sourceState.depthFunc
                                          : objects.raster->sourceState.cullMode;
        EXPECT_EQ(c.expected, actual) << c.value << " field " << c.field;
    }
}

// Follows one state through collecting its properties, computing keys and filling the cache, in
// the order this has to happen: a key can only be computed once the list of bound properties
// exists.
TEST(ShaderPassState, EqualStateValuesShareOneCacheEntry)
{
    ShaderTestDevice device;
    PassState state;
    state.blend[0][kShaderBlendSrc] = PassStateBound("_PassStateSrc");
    state.blend[0][kShaderBlendWriteMask] = PassStateConstant(15);
    state.zTest = PassStateConstant(4);
    state.zWrite = PassStateBound("_PassStateZWrite");
    // Both bound names are declared here, which is why the state does not need globals. The same
    // sheet later serves as the context sheet that fills in what a local sheet lacks.
    PassStateSheet defaults("_PassStateSrc", 1);
    defaults.sheet.SetFloat(FastPropertyName("_PassStateZWrite"), 0, 1);
    dynamic_array<int32_t> shaderList(kMemTempAlloc);
    // Only the two bound values enter the lists; the constant write mask and depth compare add
    // nothing.
    state.CollectStateProperties(defaults.sheet, shaderList);
    EXPECT_FALSE(state.StateNeedsGlobals());
    ASSERT_EQ(2u, state.GetStateProperties().size());
    EXPECT_EQ(2u, shaderList.size());

    // The entry for key 0 is built from the defaults alone, with source factor 1. Being the first
    // in the cache, it is also what an unknown key falls back to further down.
    EXPECT_TRUE(state.PrepareStateObjects(0, nullptr, &defaults.sheet));
    PassStateSheet first("_PassStateSrc", 5);
    PassStateSheet second("_PassStateSrc", 5);
    // This sheet has no _PassStateZWrite, so that value comes from the defaults and the hashed
    // numbers are 5 and 1. The second sheet is a different object with the same numbers and must
    // give the same key.
    const uint32_t firstKey = ComputeStateKey(state.GetStateProperties(), &first.sheet, &defaults.sheet);
    const uint32_t secondKey = ComputeStateKey(state.GetStateProperties(), &second.sheet, &defaults.sheet);
    EXPECT_EQ(firstKey, secondKey);
    EXPECT_TRUE(state.PrepareStateObjects(firstKey, &first.sheet, &defaults.sheet));
    // The key already has an entry, so nothing is added and the cache stays at two: the defaults
    // and the shared one.
    EXPECT_FALSE(state.PrepareStateObjects(secondKey, &second.sheet, &defaults.sheet));
    EXPECT_EQ(2u, state.GetStateCache().size());

    // Changing 5 to 6 changes the hashed bytes, so this sheet leaves the shared entry and gets a
    // third one.
    second.sheet.SetFloat(FastPropertyName("_PassStateSrc"), 0, 6);
    const uint32_t changedKey = ComputeStateKey(state.GetStateProperties(), &second.sheet, &defaults.sheet);
    EXPECT_NE(firstKey, changedKey);
    EXPECT_TRUE(state.PrepareStateObjects(changedKey, &second.sheet, &defaults.sheet));
    EXPECT_EQ(3u, state.GetStateCache().size());
    EXPECT_EQ(6, state.PickStateObjects(changedKey, &second.sheet, nullptr).blend->sourceState.rt[0].srcBlend);
    // The sheet passed in says 6, yet 1 is expected: a state that needs no globals is taken from
    // the cache and the sheet is not read again.
    EXPECT_EQ(1, state.PickStateObjects(12345, &second.sheet, nullptr).blend->sourceState.rt[0].srcBlend)
        << "an unknown key takes the first entry";

    // The hash covers the raw floats in the order of the property list, here _PassStateSrc and
    // then _PassStateZWrite. Another order or type would change every key.
    const float floats[2] = {5.0f, 1.0f};
    EXPECT_EQ(MurmurHash2A(floats, sizeof floats, 0x9747B28Cu), firstKey);
    // A state without bound values has nothing to hash, and its key 0 is the one used for the
    // entry built from defaults.
    EXPECT_EQ(0u, ComputeStateKey(dynamic_array<int32_t>(kMemTempAlloc), &first.sheet, nullptr));
}

// A property the shader does not declare is not covered by a cached entry, so a change of the
// global value has to show at the next Apply without any new call to PrepareStateObjects.
TEST(ShaderPassState, AValueReadOnlyFromGlobalsIsResolvedAtEachApply)
{
    ShaderTestDevice device;
    Pass pass(kSerializedPassNormal);
    PassState& state = pass.GetState();
    state.blend[0][kShaderBlendWriteMask] = PassStateConstant(15);
    state.zWrite = PassStateBound("_PassStateGlobalZWrite");
    // The sheet stays empty on purpose: the bound name is missing from the defaults, and that is
    // what makes StateNeedsGlobals true.
    ShaderPropertySheet shaderDefaults(kMemTempAlloc);
    dynamic_array<int32_t> shaderList(kMemTempAlloc);
    state.CollectStateProperties(shaderDefaults, shaderList);
    EXPECT_TRUE(state.StateNeedsGlobals());

    ShaderPassContext context;
    context.properties.SetFloat(FastPropertyName("_PassStateGlobalZWrite"), 0, 1);
    state.PrepareStateObjects(0, nullptr, &context.properties);
    device.ClearCalls();
    pass.Apply(0, nullptr, context, 0, nullptr);
    // The count is taken after the first Apply, so the objects for the value 1 already exist and
    // only those caused by the change to 0 are counted.
    const size_t before = device.StateObjectCount();
    context.properties.SetFloat(FastPropertyName("_PassStateGlobalZWrite"), 0, 0);
    pass.Apply(0, nullptr, context, 0, nullptr);
    EXPECT_EQ(before + 1, device.StateObjectCount()) << "a new depth state for the new global value";
    // The set built during Apply is used for that draw only; the cache still holds just the entry
    // prepared for key 0.
    EXPECT_EQ(1u, state.GetStateCache().size());
}

// The common set serves a face unless culling leaves that face alone visible and it has a set of
// its own; without a common set each face uses its own.
TEST(ShaderPassState, CullingDecidesWhichStencilSetServesEachFace)
{
    ShaderTestDevice device;
    struct Case
    {
        int cull;
        bool commonSet;
        int front; // pass operation expected on each face: 1 common, 2 front set, 3 back set
        int back;
    };
    // The pass operation works as a label for the set it came from. With cull 1 the front face
    // moves to its own set (2) and the back keeps the common one (1); with cull 2 it is the back
    // that moves (3). The last case leaves the common set at its defaults, so both faces use their
    // own.
    const Case cases[] = {
        {0, true, 1, 1},
        {1, true, 2, 1},
        {2, true, 1, 3},
        {2, false, 2, 3},
    };
    for (const Case& c : cases)
    {
        PassState state;
        state.culling = PassStateConstant(static_cast<float>(c.cull));
        if (c.commonSet)
        {
            state.stencilOp.pass = PassStateConstant(1);
            state.stencilOp.compare = PassStateConstant(3);
        }
        state.stencilOpFront.pass = PassStateConstant(2);
        state.stencilOpBack.pass = PassStateConstant(3);
        // The value 20 lies outside the compare range, so the back set also shows that compare
        // values are clamped when they come from constants.
        state.stencilOpBack.compare = PassStateConstant(20);
        // The returned set is a temporary, but the reference goes through its pointer to an object
        // outside it and so outlives this statement.
        const StencilStateDesc& stencil = state.BuildStateObjects(nullptr, nullptr).stencil->sourceState;
        EXPECT_EQ(1, stencil.stencilEnable);
        EXPECT_EQ(c.front, stencil.stencilPassOpFront) << c.cull << c.commonSet;
        EXPECT_EQ(c.back, stencil.stencilPassOpBack) << c.cull << c.commonSet;
        EXPECT_EQ(c.back == 3 ? 8 : 3, stencil.stencilFuncBack) << "the back set's compare 20 is clamped to 8";
    }
    // An untouched state has compare 8 and operation 0 in all three sets, which counts as default
    // and leaves the stencil test off; the masks still carry their default of 255.
    PassState plain;
    const StencilStateDesc& off = plain.BuildStateObjects(nullptr, nullptr).stencil->sourceState;
    EXPECT_EQ(0, off.stencilEnable);
    EXPECT_EQ(255, off.readMask);
    EXPECT_EQ(kFuncAlways, off.stencilFuncFront);
}

// Applies the same pass twice, with and without pass stencil, and checks by which route the
// reference arrives.
TEST(ShaderPassState, WithoutPassStencilOnlyTheReferenceReachesTheDevice)
{
    ShaderTestDevice device;
    Pass pass(kSerializedPassNormal);
    pass.GetState().stencilRef = PassStateBound("_PassStateRef");
    pass.GetState().PrepareStateObjects(0, nullptr, nullptr);
    // The reference is converted to an integer by dropping the fraction, so 5.7 arrives as 5.
    PassStateSheet sheet("_PassStateRef", 5.7f);
    ShaderPassContext context;
    pass.Apply(0, &sheet.sheet, context, 0, nullptr);
    EXPECT_EQ(5, device.lastStencilRef);
    context.applyPassStencil = false;
    sheet.sheet.SetFloat(FastPropertyName("_PassStateRef"), 0, 3);
    // No reference in this test is -1, so finding it again after Apply proves that the stencil
    // state was not set.
    device.lastStencilRef = -1;
    pass.Apply(0, &sheet.sheet, context, 0, nullptr);
    EXPECT_EQ(-1, device.lastStencilRef) << "no stencil state was set";
    EXPECT_EQ(3, device.GetPassStencilRef());
}

// A pass that is not a normal one has no variants to offer, yet it must still overwrite the
// caller's array and be counted.
TEST(ShaderPassState, OtherKindsOfPassHandOutNullsAndCountASetPassCall)
{
    ShaderTestDevice device;
    ShaderPassContext context;
    for (SerializedPassType type : {kSerializedPassUse, kSerializedPassGrab})
    {
        Pass pass(type);
        // The address is never dereferenced. It stands for stale pointers in the caller's array,
        // so the nulls found afterwards must have been written by Apply.
        SubProgram* marker = reinterpret_cast<SubProgram*>(uintptr_t(0x10));
        SubProgram* out[kProgramKindCount] = {marker, marker, marker, marker, marker, marker};
        device.ClearCalls();
        EXPECT_EQ(nullptr, pass.Apply(0, nullptr, context, 0, out));
        for (SubProgram* program : out)
            EXPECT_EQ(nullptr, program);
        EXPECT_EQ(std::vector<std::string>{"RecordSetPassCall()"}, device.CallTexts());
    }
}
// A device that records for a worker (not threadable) takes the chosen variants and both sheets; a threadable one
// takes the values applied from them.
TEST(ShaderPassState, TheDeviceGetsTheChosenVariantsWithBothSheetsOrTheirAppliedValues)
{
    // Each override calls the base first, so the usual recording goes on, and then keeps the
    // arguments the test compares.
    struct HandOverDevice final : ShaderTestDevice
    {
        void SetShadersMainThread(::SubProgram* const* stages, const ShaderPropertySheet* local,
                                  const ShaderPropertySheet* fallback) override
        {
            ShaderTestDevice::SetShadersMainThread(stages, local, fallback);
            seen.assign(stages, stages + kProgramKindCount);
            seenLocal = local;
            seenFallback = fallback;
        }
        void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                  const uint8_t* const* data) override
        {
            ShaderTestDevice::SetShadersThreadable(programs, parameters, data);
            // The values are copied out during the call, so the check does not depend on how long
            // the parameter block lives.
            float tint[4] = {};
            // The block's first record: its header word, then the vector.
            std::memcpy(tint, data[kProgramKindVertex] + 4, sizeof tint);
            appliedTint.assign(tint, tint + 4);
        }
        void MakeThreadable() { m_IsThreadable = true; }
        std::vector<::SubProgram*> seen;
        const ShaderPropertySheet* seenLocal = nullptr;
        const ShaderPropertySheet* seenFallback = nullptr;
        std::vector<float> appliedTint;
    } device;
    Program* vertex = VANTO_NEW(Program, kMemShader)(1, kProgramKindVertex);
    SubProgram* variant = new SubProgram("Test/HandOver", 4, nullptr, 0, nullptr, {});
    // No program bytes are given, and the one vector parameter is declared by hand; it is the only
    // value the variant asks for.
    variant->GetParameters().AddVectorParam("_PassStateTint", 0, 0, 0, 4, -1, nullptr);
    variant->GetParameters().MakeReady();
    vertex->AddSubProgram(variant);
    Pass pass(kSerializedPassNormal);
    pass.GetState().SetProgram(kProgramKindVertex, vertex);
    // SetProgram took its own reference, so the test gives up the one from creation and the pass
    // keeps the program alive.
    vertex->Release();
    ShaderPassContext context;
    // The tint is set only in the context, while the local sheet holds an unrelated property. The
    // value can therefore only arrive through the fallback.
    context.properties.SetVector(FastPropertyName("_PassStateTint"), {0, 0, 1, 1}, 0);
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetFloat(FastPropertyName("_PassStateOther"), 0, 1);

    pass.Apply(0, &sheet, context, 0, nullptr);
    ASSERT_EQ(static_cast<size_t>(kProgramKindCount), device.seen.size());
    EXPECT_EQ(variant, device.seen[kProgramKindVertex]);
    // Kinds without a program are handed over as null, so the array always has one entry per kind.
    EXPECT_EQ(nullptr, device.seen[0]);
    EXPECT_EQ(&sheet, device.seenLocal);
    EXPECT_EQ(&context.properties, device.seenFallback);

    // From here the same pass and sheets take the other route: the device receives a finished
    // block of values instead of variants and sheets.
    device.MakeThreadable();
    pass.Apply(0, &sheet, context, 0, nullptr);
    EXPECT_EQ((std::vector<float>{0, 0, 1, 1}), device.appliedTint) << "the context's value, missing from the sheet";
}

// Compares the hash of one base combination with others that each change a single ingredient:
// sheet values, pass or keyword set.
TEST(ShaderPassState, TheProgramValuesHashFollowsTheValuesTheVariantsReceive)
{
    ShaderTestDevice device;
    Program* vertex = VANTO_NEW(Program, kMemShader)(1, kProgramKindVertex);
    SubProgram* variant = new SubProgram("Test/Hash", 4, nullptr, 0, nullptr, {});
    variant->GetParameters().AddVectorParam("_PassStateTint", 0, 0, 0, 4, -1, nullptr);
    vertex->AddSubProgram(variant);
    PassState first;
    first.SetProgram(kProgramKindVertex, vertex);
    // Both passes hold the same program, so a different hash for the second can only come from the
    // pass itself.
    PassState second;
    second.SetProgram(kProgramKindVertex, vertex);
    vertex->Release();

    ShaderPassContext context;
    ShaderPropertySheet red(kMemTempAlloc);
    red.SetVector(FastPropertyName("_PassStateTint"), {1, 0, 0, 1}, 0);
    // A separate sheet with equal contents shows that the values are hashed and not the address of
    // the sheet.
    ShaderPropertySheet alsoRed(kMemTempAlloc);
    alsoRed.SetVector(FastPropertyName("_PassStateTint"), {1, 0, 0, 1}, 0);
    ShaderPropertySheet green(kMemTempAlloc);
    green.SetVector(FastPropertyName("_PassStateTint"), {0, 1, 0, 1}, 0);
    const uint32_t hash = ComputeProgramValuesHash(first, {}, &red, context);
    EXPECT_EQ(hash, ComputeProgramValuesHash(first, {}, &alsoRed, context));
    EXPECT_NE(hash, ComputeProgramValuesHash(first, {}, &green, context));
    EXPECT_NE(hash, ComputeProgramValuesHash(second, {}, &red, context)) << "the pass is part of the hash";
    ShaderKeywordSet other;
    // The program has a single variant, so the set of keywords differs while the candidate variant
    // stays the same.
    other.Enable(90);
    EXPECT_NE(hash, ComputeProgramValuesHash(first, other, &red, context)) << "so is the keyword set";
}

// The default stored with a texture property has to survive two steps: conversion to a declared
// default, then the creation of a sheet entry from it.
TEST(ShaderPassState, AStoredTextureDefaultGivesANewSheetValueItsDimensionAndFallbackName)
{
    struct Case
    {
        const char* defaultName;
        SerializedTextureDimension dimension;
        bool builtin;
    };
    // Two names that are built in and one that is not, each with another dimension, so that
    // neither a fixed dimension nor a fixed flag would pass.
    for (const Case& c : {Case{"white", kSerializedTexDimCube, true}, Case{"bump", kSerializedTexDim2D, true},
                          Case{"_PassStateOwnDefault", kSerializedTexDim3D, false}})
    {
        SerializedTextureProperty stored;
        stored.m_DefaultName = c.defaultName;
        stored.m_TexDim = c.dimension;
        const ShaderTextureDefault declared = MakeTexturePropertyDefault(stored);

        ShaderPropertySheet sheet{kMemTempAlloc};
        const int offset = sheet.AddTextureProperty(FastPropertyName("_PassStateTex"), &declared);
        // A negative offset would not be a position in the sheet, so the test stops here before
        // reading through it.
        ASSERT_GE(offset, 0);
        const ShaderTextureValue& value = sheet.GetTextureValueAt(offset);
        // No texture has been assigned yet; the entry only knows its dimension and the name to
        // fall back on.
        EXPECT_EQ(0, value.textureID) << c.defaultName;
        EXPECT_EQ(static_cast<int32_t>(c.dimension), value.declaredDimension) << c.defaultName;
        EXPECT_STREQ(c.defaultName, FastPropertyName::FromIndex(value.defaultTextureName).GetName());
        EXPECT_EQ(c.builtin, FastPropertyName::FromIndex(value.defaultTextureName).IsBuiltin()) << c.defaultName;
    }
}
} // namespace
} // namespace ShaderLab
