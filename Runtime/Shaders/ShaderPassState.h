#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"
#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/Shaders/ShaderProgram.h"

class GfxDevice;
class ShaderPropertySheet;
struct ShaderPassContext;

namespace ShaderLab
{
// A render-state value: the constant when `nameID` is -1, else read from the float property of that id.
struct ShaderFloatValue
{
    float value = 0.0f;
    int32_t nameID = -1;

    bool IsBound() const { return nameID != -1; }
};

// Device state objects built for one state key.
struct StateObjectSet
{
    uint32_t key = 0;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;
    const DeviceStencilState* stencil = nullptr;
};

// The values of one stencil operation set: compare, pass, fail, depth-fail.
struct ShaderStencilOpValues
{
    ShaderFloatValue compare{8.0f, -1};
    ShaderFloatValue pass;
    ShaderFloatValue fail;
    ShaderFloatValue zFail;

    // Compare the constant 8 and every operation the constant 0.
    bool IsDefault() const;
};

enum ShaderBlendValueIndex : int
{
    kShaderBlendSrc = 0,
    kShaderBlendDst,
    kShaderBlendSrcAlpha,
    kShaderBlendDstAlpha,
    kShaderBlendOp,
    kShaderBlendOpAlpha,
    kShaderBlendWriteMask,
    kShaderBlendValueCount,
};

// A normal pass's programs and render state, with the device state objects built per state key.
class PassState
{
public:
    PassState();
    ~PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

    // --- programs ---
    // Stores a program with one more reference, merging its unsupported sets; a null one is ignored, and one
    // without a kept variant marks the pass unsupported instead.
    void SetProgram(int kind, Program* program);
    Program* GetProgram(int kind) const { return m_Programs[kind]; }
    void MergeUnsupported(Program& program);
    bool HasUnsupportedVariants() const;
    // Removes every variant of a set some stage cannot serve from every stage.
    void PruneUnsupported();
    bool AreProgramsUnsupported() const { return m_ProgramsUnsupported; }
    KeywordSetList GetUnsupportedKeywordSets() const;

    // The variant of each kind for the context's keywords; retries after a variant fails, and draws the
    // error shader's programs (queueing `shaderInstanceID`) when nothing usable remains.
    void ChoosePrograms(const ShaderPassContext& context, SubProgram* (&out)[kProgramKindCount],
                        int32_t shaderInstanceID);

    // --- render state ---
    ShaderFloatValue blend[kMaxSupportedRenderTargets][kShaderBlendValueCount];
    ShaderFloatValue alphaToMask;
    bool separateBlend = false;
    ShaderFloatValue zWrite;
    ShaderFloatValue zTest;
    ShaderFloatValue culling;
    ShaderFloatValue offsetUnits;
    ShaderFloatValue offsetFactor;
    ShaderFloatValue stencilReadMask{255.0f, -1};
    ShaderFloatValue stencilWriteMask{255.0f, -1};
    ShaderStencilOpValues stencilOp;
    ShaderStencilOpValues stencilOpFront;
    ShaderStencilOpValues stencilOpBack;
    ShaderFloatValue stencilRef;
    int32_t gpuProgramID = -1;

    // Appends the objects for `key` unless an entry has it; true when one was added.
    bool PrepareStateObjects(uint32_t key, const ShaderPropertySheet* sheet, const ShaderPropertySheet* contextSheet);
    // Fills the state property list and `stateNeedsGlobals` from the bound values; adds new ones to
    // `shaderStateProperties` (the shader's list).
    void CollectStateProperties(const ShaderPropertySheet& shaderDefaults,
                                dynamic_array<int32_t>& shaderStateProperties);
    const dynamic_array<int32_t>& GetStateProperties() const { return m_StateProperties; }
    bool StateNeedsGlobals() const { return m_StateNeedsGlobals; }
    const dynamic_array<StateObjectSet>& GetStateCache() const { return m_StateCache; }
    // Builds a set with the values resolved from the sheets (state key 0).
    StateObjectSet BuildStateObjects(const ShaderPropertySheet* sheet, const ShaderPropertySheet* contextSheet) const;
    // The set to draw with: built now when the state reads undeclared properties, else the cached one of
    // the key (the first entry when the key has none).
    StateObjectSet PickStateObjects(uint32_t key, const ShaderPropertySheet* sheet,
                                    const ShaderPropertySheet* contextSheet) const;
    // Hands the set to the device; the stencil state only when the context applies pass stencil, else only
    // the reference.
    void SetRenderStates(GfxDevice& device, const ShaderPassContext& context, const ShaderPropertySheet* sheet,
                         const StateObjectSet& objects) const;

private:
    void SubstituteErrorPrograms(SubProgram* (&out)[kProgramKindCount]) const;

    dynamic_array<StateObjectSet> m_StateCache{kMemDynamicArray};
    Program* m_Programs[kProgramKindCount] = {};
    bool m_ProgramsUnsupported = false;
    dynamic_array<int32_t> m_StateProperties{kMemDynamicArray};
    bool m_StateNeedsGlobals = false;
    KeywordSetList m_UnsupportedKeywordSets{kMemDynamicArray};
    mutable ReadWriteSpinLock m_KeywordSetsLock;
};

// A state value with the sheets: the constant, else the property's float (sheet, then context sheet, then
// built-in, else 0).
float ResolveShaderFloatValue(const ShaderFloatValue& value, const ShaderPropertySheet* sheet,
                              const ShaderPropertySheet* contextSheet);

// Where FindFloatValue found a value: the index in the low 32 bits, the source in the high 32 bits.
enum ShaderValueSource : uint32_t
{
    kShaderValueInSheet = 0,
    kShaderValueInContextSheet = 1,
    kShaderValueBuiltin = 2,
    kShaderValueNoName = 3,
    kShaderValueNotFound = 4,
};
float FindFloatValue(const ShaderPropertySheet* sheet, const ShaderPropertySheet* contextSheet, int32_t nameID,
                     uint64_t* location = nullptr);

// MurmurHash2A (seed 0x9747B28C) of the float values of the listed properties; 0 for an empty list.
uint32_t ComputeStateKey(const dynamic_array<int32_t>& stateProperties, const ShaderPropertySheet* sheet,
                         const ShaderPropertySheet* contextSheet);
} // namespace ShaderLab
