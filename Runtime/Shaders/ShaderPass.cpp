/*
 * Brings the device into a pass's state for a draw, and hashes the property values a pass would
 * receive. For a normal pass, Apply chooses a variant per program kind, hands the variants over
 * with their values, and then picks and sets the state objects. Other kinds of pass return early,
 * after a grab at most. The hash looks up variants for a given keyword set and gathers their
 * values in a temporary buffer.
 */
#include "Runtime/Shaders/ShaderPass.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace ShaderLab
{
namespace
{
// The stages array below is sized by program kinds but handed over as the device's shader stages,
// so both counts must agree.
static_assert(kShaderStageCount == kProgramKindCount);

void HandProgramsToDevice(GfxDevice& device, SubProgram* const (&chosen)[kProgramKindCount],
                          const ShaderPropertySheet* sheet, const ShaderPropertySheet* contextSheet)
{
    ::SubProgram* stages[kProgramKindCount] = {};
    std::copy(std::begin(chosen), std::end(chosen), std::begin(stages));
    HandShadersToDevice(device, stages, sheet, contextSheet);
}
} // namespace

Pass::~Pass() = default;

void Pass::Release()
{
    // The count starts at 1 for the creator: after one AddRef it takes two calls, 2 to 1 to 0, to
    // destroy the pass. No member may be touched after the delete.
    if (--m_RefCount == 0)
        VantoDelete(this, kMemShader);
}

const uint32_t* Pass::Apply(uint32_t stateKey, const ShaderPropertySheet* sheet, ShaderPassContext& context,
                            int32_t shaderInstanceID, SubProgram** outPrograms, GrabCache* grabCache)
{
    GfxDevice& device = GetGfxDevice();
    // Counted before the type check, so grab passes and use-pass placeholders count as well.
    device.RecordSetPassCall();
    if (m_Type != kSerializedPassNormal)
    {
        if (m_Type == kSerializedPassGrab)
        {
            if (grabCache != nullptr)
                ApplyCachedGrabPass(*this, context, *grabCache);
            else
                ApplyGrabPass(*this, context);
        }
        // Clears the caller's array, which needs kProgramKindCount entries, so no variants of an
        // earlier pass remain in it.
        if (outPrograms != nullptr)
            std::fill(outPrograms, outPrograms + kProgramKindCount, nullptr);
        return nullptr;
    }
    SubProgram* chosen[kProgramKindCount] = {};
    m_State.ChoosePrograms(context, chosen, shaderInstanceID);
    if (outPrograms != nullptr)
        std::copy(std::begin(chosen), std::end(chosen), outPrograms);
    HandProgramsToDevice(device, chosen, sheet, &context.properties);
    const StateObjectSet objects = m_State.PickStateObjects(stateKey, sheet, &context.properties);
    m_State.SetRenderStates(device, context, sheet, objects);
    const SubProgram* vertex = chosen[kProgramKindVertex];
    return vertex != nullptr ? vertex->GetChannelMaskPointer() : nullptr;
}
} // namespace ShaderLab

namespace ShaderLab
{
uint32_t ComputeProgramValuesHash(const PassState& pass, const ShaderKeywordSet& keywords,
                                  const ShaderPropertySheet* sheet, const ShaderPassContext& context)
{
    AppliedParameterBlock buffer(kMemTempAlloc);
    const PassState* address = &pass;
    // The resize leaves the bytes unset, so the two copies must fill them exactly: with 8-byte
    // pointers that is 8 + 4 * 8 = 40 bytes. Since the pass's address is part of the input, a hash
    // is only comparable within one run.
    buffer.resize_uninitialized(sizeof(address) + sizeof(keywords.words));
    std::memcpy(buffer.data(), &address, sizeof(address));
    std::memcpy(buffer.data() + sizeof(address), keywords.words, sizeof(keywords.words));
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        Program* program = pass.GetProgram(kind);
        // A kind without a program, or without a variant for these keywords, adds nothing to the
        // buffer.
        if (program == nullptr)
            continue;
        int status = kFindSubProgramNormal;
        if (SubProgram* subProgram = program->FindSubProgram(keywords, nullptr, status))
            ApplyShaderProperties(GetGfxDevice(), subProgram->GetParameters(), sheet, &context.properties, buffer, 0,
                                  nullptr, nullptr);
    }
    return MurmurHash2A(buffer.data(), static_cast<uint32_t>(buffer.size()), 0x9747B28Cu);
}

ShaderTextureDefault MakeTexturePropertyDefault(const SerializedTextureProperty& property)
{
    return {static_cast<int32_t>(property.m_TexDim), FastPropertyName(property.m_DefaultName.c_str()).index};
}
} // namespace ShaderLab
