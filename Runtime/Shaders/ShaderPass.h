#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/ShaderPassState.h"

class ShaderPropertySheet;
struct ShaderPassContext;

namespace ShaderLab
{
class GrabCache;

// Pass flag bits read from the pass's tags.
enum PassFlagBits : uint32_t
{
    kPassFlagSoftVegetation = 1u << 0,
    kPassFlagOnlyDirectional = 1u << 1,
};

// A runtime pass: a normal pass (programs and render state), a use-pass placeholder or a grab pass.
// Sub-shaders share passes by reference count (main thread only); the creator holds the first reference.
class Pass
{
public:
    explicit Pass(SerializedPassType type) : m_Type(type) {}
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void AddRef() { ++m_RefCount; }
    // Destroys a pass made with VANTO_NEW (shader label) when the last reference goes.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    SerializedPassType GetType() const { return m_Type; }
    PassState& GetState() { return m_State; }
    const PassState& GetState() const { return m_State; }

    // Brings the device into the pass's state for one draw: the variant of each program kind for the
    // context's keywords with its property values (sheet first, then the context's), and the state objects
    // of `stateKey`. A grab pass grabs the target into its texture instead, published in the context (from
    // `grabCache` when the render loop prepared one). `outPrograms` (may be null) receives the six chosen
    // variants, nulls for other kinds of pass. Answers the vertex variant's channel mask, null without one or
    // for other kinds. The shader's instance identifier is queued when its programs fail.
    const uint32_t* Apply(uint32_t stateKey, const ShaderPropertySheet* sheet, ShaderPassContext& context,
                          int32_t shaderInstanceID, SubProgram** outPrograms, GrabCache* grabCache = nullptr);

    EngineString name;
    uint32_t passFlags = 0;
    int32_t lightMode = 0;
    SerializedTagMap::TagMap tags;
    // A grab pass's texture property; -1 for the default grab texture.
    int32_t grabTextureName = -1;
    // The properties the pass's programs read, sorted; its variants add to it as their programs are made.
    ProgramPropertyList programProperties;
    bool hasInstancingVariant = false;

private:
    SerializedPassType m_Type;
    PassState m_State;
    int m_RefCount = 1;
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
