/*
 * Holds the render state of a shader pass in its stored form and moves it to and from streams.
 * Each struct has a templated Transfer that visits its fields in stream order, so one function
 * serves reading and writing, and the pass state's Transfer runs the nested ones down to single
 * numbers with an optional property name. A read through the type tree also accepts the version 1
 * layout with its single blend state. After a read, the accessors give the runtime view, which can
 * differ from the stored one for bound numbers, shared blend states and the light mode tag.
 */
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/GfxDevice/ShaderPropertyNameTransfer.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Runtime/Shaders/SerializedTagMap.h"

// One numeric state value: a constant, optionally bound to a material property that supplies it when the
// pass is applied.
struct SerializedShaderFloatValue
{
    float val = 0.0f;
    FastPropertyName name; // -1 ("<noninit>" when stored): unbound

    SerializedShaderFloatValue() = default;
    explicit SerializedShaderFloatValue(float value) : val(value) {}

    bool IsBound() const { return name.IsValid(); }
    // What the runtime state holds: the constant when unbound, 0 when a property supplies the value.
    float GetRuntimeValue() const { return IsBound() ? 0.0f : val; }

    static const char* GetTypeString() { return "SerializedShaderFloatValue"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The order of these two calls is the stored layout. An unbound value takes 20 bytes: 4
        // for the number, 4 for the text length 9, then the 9 characters of "<noninit>" and 3
        // bytes of padding.
        transfer.Transfer(val, "val");
        transfer.Transfer(name, "name");
    }
};

struct SerializedShaderVectorValue
{
    SerializedShaderFloatValue x;
    SerializedShaderFloatValue y;
    SerializedShaderFloatValue z;
    SerializedShaderFloatValue w;
    // Separate from the names inside x to w, so each component still keeps its own constant and
    // binding. With nothing bound the record takes 4 * 20 + 16 = 96 bytes.
    FastPropertyName name; // the property the whole vector is bound to

    static const char* GetTypeString() { return "SerializedShaderVectorValue"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
        transfer.Transfer(name, "name");
    }
};

// The pass state transfers three of these in a row, so a change to the field order here moves
// everything behind them in a plain stream.
struct SerializedStencilOp
{
    SerializedShaderFloatValue pass;
    SerializedShaderFloatValue fail;
    SerializedShaderFloatValue zFail;
    SerializedShaderFloatValue comp;

    static const char* GetTypeString() { return "SerializedStencilOp"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(pass, "pass");
        transfer.Transfer(fail, "fail");
        transfer.Transfer(zFail, "zFail");
        transfer.Transfer(comp, "comp");
    }
};

struct SerializedShaderRTBlendState
{
    // These initial numbers also matter for reading: a type tree read leaves a field that the
    // stored layout lacks as it was, so older records end up with them.
    SerializedShaderFloatValue srcBlend{1.0f};
    SerializedShaderFloatValue destBlend{0.0f};
    SerializedShaderFloatValue srcBlendAlpha{1.0f};
    SerializedShaderFloatValue destBlendAlpha{0.0f};
    SerializedShaderFloatValue blendOp{0.0f};
    SerializedShaderFloatValue blendOpAlpha{0.0f};
    SerializedShaderFloatValue colMask{15.0f};

    static const char* GetTypeString() { return "SerializedShaderRTBlendState"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlendFields(transfer, *this);
    }

    // The seven values under their own names, transferred into `state` (also how version 1 stored them
    // directly in the pass state).
    template <typename TransferFunction>
    static void TransferBlendFields(TransferFunction& transfer, SerializedShaderRTBlendState& state)
    {
        transfer.Transfer(state.srcBlend, "srcBlend");
        transfer.Transfer(state.destBlend, "destBlend");
        transfer.Transfer(state.srcBlendAlpha, "srcBlendAlpha");
        transfer.Transfer(state.destBlendAlpha, "destBlendAlpha");
        transfer.Transfer(state.blendOp, "blendOp");
        transfer.Transfer(state.blendOpAlpha, "blendOpAlpha");
        transfer.Transfer(state.colMask, "colMask");
    }
};

constexpr int kShaderStateRenderTargetCount = 8;

// The stored render state of a normal pass.
struct SerializedShaderState
{
    // Version 2 stores one blend state per render target. If the layout changes again, Transfer
    // needs a branch that tells the old number from the new one, as it has for version 1.
    static constexpr int kVersion = 2;

    EngineString m_Name;
    SerializedShaderRTBlendState rtBlend[kShaderStateRenderTargetCount];
    // While this is false, rtBlend[1] to rtBlend[7] are still written and read, but
    // GetEffectiveBlendState does not return them.
    bool rtSeparateBlend = false;
    SerializedShaderFloatValue zTest;
    SerializedShaderFloatValue zWrite;
    SerializedShaderFloatValue culling;
    SerializedShaderFloatValue offsetFactor;
    SerializedShaderFloatValue offsetUnits;
    SerializedShaderFloatValue alphaToMask;
    SerializedStencilOp stencilOp;
    SerializedStencilOp stencilOpFront;
    SerializedStencilOp stencilOpBack;
    SerializedShaderFloatValue stencilReadMask;
    SerializedShaderFloatValue stencilWriteMask;
    SerializedShaderFloatValue stencilRef;
    SerializedShaderFloatValue fogStart;
    SerializedShaderFloatValue fogEnd;
    SerializedShaderFloatValue fogDensity;
    SerializedShaderVectorValue fogColor;
    int32_t fogMode = 0;
    int32_t gpuProgramID = 0;
    SerializedTagMap m_Tags;
    int32_t m_LOD = 0;
    bool lighting = false;

    // The blend state of render target `target` as the runtime state sees it: rtBlend0 for every target
    // unless rtSeparateBlend.
    const SerializedShaderRTBlendState& GetEffectiveBlendState(int target) const
    {
        // `target` must be 0 to 7 when rtSeparateBlend is set; otherwise it plays no part. The
        // reference points into this state and must not outlive it.
        return rtSeparateBlend ? rtBlend[target] : rtBlend[0];
    }
    // The pass's tags as its runtime pass takes them: with lighting on and no "LIGHTMODE" tag,
    // "LIGHTMODE" = "Vertex".
    SerializedTagMap::TagMap GetRuntimeTags() const;

    static const char* GetTypeString() { return "SerializedShaderState"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

template <typename TransferFunction> void SerializedShaderState::Transfer(TransferFunction& transfer)
{
    // If the render target count grows, this list must grow with it, because array elements
    // without an initializer become null pointers.
    static const char* const kBlendNames[kShaderStateRenderTargetCount] = {
        "rtBlend0", "rtBlend1", "rtBlend2", "rtBlend3", "rtBlend4", "rtBlend5", "rtBlend6", "rtBlend7"};
    transfer.SetVersion(kVersion);
    transfer.TransferString(m_Name, "m_Name");
    transfer.Align();
    for (int i = 0; i < kShaderStateRenderTargetCount; ++i)
        transfer.Transfer(rtBlend[i], kBlendNames[i]);
    transfer.Transfer(rtSeparateBlend, "rtSeparateBlend");
    // The bool takes a single byte, so the stream is padded before the numbers that follow.
    transfer.Align();
    // Version 1 kept one blend state directly in the pass state.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // A version 1 record has no rtBlend0 to rtBlend7, so the loop above left the defaults in
        // place. This step must come after rtSeparateBlend is read: a stored true would make
        // targets 1 to 7 use those defaults instead of the one stored blend state, so the flag is
        // overwritten with false. For other transfer types `if constexpr` drops the branch, and
        // they need no IsVersion.
        if (transfer.IsVersion(1))
        {
            SerializedShaderRTBlendState::TransferBlendFields(transfer, rtBlend[0]);
            rtSeparateBlend = false;
        }
    }
    transfer.Transfer(zTest, "zTest");
    transfer.Transfer(zWrite, "zWrite");
    transfer.Transfer(culling, "culling");
    transfer.Transfer(offsetFactor, "offsetFactor");
    transfer.Transfer(offsetUnits, "offsetUnits");
    transfer.Transfer(alphaToMask, "alphaToMask");
    transfer.Transfer(stencilOp, "stencilOp");
    transfer.Transfer(stencilOpFront, "stencilOpFront");
    transfer.Transfer(stencilOpBack, "stencilOpBack");
    transfer.Transfer(stencilReadMask, "stencilReadMask");
    transfer.Transfer(stencilWriteMask, "stencilWriteMask");
    transfer.Transfer(stencilRef, "stencilRef");
    transfer.Transfer(fogStart, "fogStart");
    transfer.Transfer(fogEnd, "fogEnd");
    transfer.Transfer(fogDensity, "fogDensity");
    transfer.Transfer(fogColor, "fogColor");
    transfer.Transfer(fogMode, "fogMode");
    transfer.Transfer(gpuProgramID, "gpuProgramID");
    transfer.Transfer(m_Tags, "m_Tags");
    transfer.Transfer(m_LOD, "m_LOD");
    transfer.Transfer(lighting, "lighting");
    transfer.Align();
}
