#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/ShaderPassState.h"

class ShaderPropertySheet;
struct ShaderPassContext;

namespace ShaderLab
{
// A runtime pass: a normal pass (programs and render state), a use-pass placeholder or a grab pass.
class Pass
{
public:
    explicit Pass(SerializedPassType type) : m_Type(type) {}

    SerializedPassType GetType() const { return m_Type; }
    PassState& GetState() { return m_State; }
    const PassState& GetState() const { return m_State; }

    // Brings the device into the pass's state for one draw: the variant of each program kind for the
    // context's keywords with its property values (sheet first, then the context's), and the state objects
    // of `stateKey`. `outPrograms` (may be null) receives the six chosen variants, nulls for other kinds of
    // pass. Answers the vertex variant's channel mask, null without one or for other kinds. The shader's
    // instance identifier is queued when its programs fail.
    const uint32_t* Apply(uint32_t stateKey, const ShaderPropertySheet* sheet, const ShaderPassContext& context,
                          int32_t shaderInstanceID, SubProgram** outPrograms);

private:
    SerializedPassType m_Type;
    PassState m_State;
};

// A hash of what the pass's variants for `keywords` receive from the sheets (with the pass's address and the
// set), MurmurHash2A with seed 0x9747B28C.
uint32_t ComputeProgramValuesHash(const PassState& pass, const ShaderKeywordSet& keywords,
                                  const ShaderPropertySheet* sheet, const ShaderPassContext& context);

// What a stored texture property declares, for a sheet's new value of it: its dimension, and its default
// texture's name as a property id (a built-in texture name gives the built-in id), which the value samples
// while no texture is set.
ShaderTextureDefault MakeTexturePropertyDefault(const SerializedTextureProperty& property);
} // namespace ShaderLab
