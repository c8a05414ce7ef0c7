/*
 * Turns the state values of a pass, each a plain number or the name of a property, into device
 * state objects and caches these under a key. CollectStateProperties lists the bound names,
 * ComputeStateKey hashes their present values, PrepareStateObjects builds and stores a set for a
 * new key, and PickStateObjects finds it again for SetRenderStates to bind. The list has to be
 * collected before a key is computed, and key and objects must come from the same sheets. The
 * stencil reference stays outside the cache and is resolved at binding.
 */
#include "Runtime/Shaders/ShaderPassState.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Math/SaturatingTrunc.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace ShaderLab
{
namespace
{
constexpr uint32_t kStateKeySeed = 0x9747B28Cu;
constexpr size_t kStateKeyStackBytes = 2000;

// Clamps, then truncates toward zero; NaN takes the low end.
int ClampStateValue(float value, int low, int high)
{
    // The negated test is also true for NaN, so the cast below sees only numbers between the
    // bounds and stays defined. With bounds 0 and 8, -0.5 gives 0, 7.9 gives 7 and 8.5 gives 8.
    if (!(value > static_cast<float>(low)))
        return low;
    if (value >= static_cast<float>(high))
        return high;
    return static_cast<int>(value);
}

bool IsPlainPropertyID(int32_t id)
{
    return id != kShaderPropertyNoName && GetShaderPropertyIdKind(id) == kShaderPropertyRegistered;
}

float FindFloatInSheet(const ShaderPropertySheet* sheet, int32_t nameID, int& index)
{
    // Callers must look at `index`, since the 0.0 returned for a missing property could also be a
    // stored value.
    index = sheet != nullptr ? sheet->FindPropertyIndex(FastPropertyName::FromIndex(nameID), kShaderPropFloat) : -1;
    return index >= 0 ? sheet->GetFloatAt(index) : 0.0f;
}

void SetFloatLocation(uint64_t* location, ShaderValueSource source, int index)
{
    // The source sits in the upper 32 bits; the index goes through uint32_t so that a negative one
    // could not spread its sign into them.
    if (location != nullptr)
        *location = uint64_t(source) << 32 | static_cast<uint32_t>(index);
}

void FillStencilFace(const ShaderStencilOpValues& values, const ShaderPropertySheet* sheet,
                     const ShaderPropertySheet* contextSheet, uint8_t& compare, uint8_t& pass, uint8_t& fail,
                     uint8_t& zFail)
{
    compare = static_cast<uint8_t>(ClampStateValue(ResolveShaderFloatValue(values.compare, sheet, contextSheet), 0, 8));
    pass = static_cast<uint8_t>(ClampStateValue(ResolveShaderFloatValue(values.pass, sheet, contextSheet), 0, 7));
    fail = static_cast<uint8_t>(ClampStateValue(ResolveShaderFloatValue(values.fail, sheet, contextSheet), 0, 7));
    zFail = static_cast<uint8_t>(ClampStateValue(ResolveShaderFloatValue(values.zFail, sheet, contextSheet), 0, 7));
}
} // namespace

bool ShaderStencilOpValues::IsDefault() const
{
    // A bound value rules out the default even if its property now holds 8 or 0, because that can
    // change and this check sees no sheet.
    return !compare.IsBound() && compare.value == 8.0f && !pass.IsBound() && pass.value == 0.0f && !fail.IsBound() &&
           fail.value == 0.0f && !zFail.IsBound() && zFail.value == 0.0f;
}

float FindFloatValue(const ShaderPropertySheet* sheet, const ShaderPropertySheet* contextSheet, int32_t nameID,
                     uint64_t* location)
{
    if (nameID == kShaderPropertyNoName)
    {
        SetFloatLocation(location, kShaderValueNoName, 0);
        return 0.0f;
    }
    int index = -1;
    // The first sheet wins over the context's sheet, and a builtin vector is asked only when
    // neither has the name.
    float value = FindFloatInSheet(sheet, nameID, index);
    if (index >= 0)
    {
        SetFloatLocation(location, kShaderValueInSheet, index);
        return value;
    }
    value = FindFloatInSheet(contextSheet, nameID, index);
    if (index >= 0)
    {
        SetFloatLocation(location, kShaderValueInContextSheet, index);
        return value;
    }
    if (GetShaderPropertyIdKind(nameID) == kShaderPropertyBuiltinVector)
    {
        const int builtin = static_cast<int>(static_cast<uint32_t>(nameID) & ~kShaderPropertyKindMask);
        // The device is fetched unchecked and may be null; the lookup then ends as not found, with
        // 0.
        const GfxDevice* device = GetUncheckedGfxDevice();
        if (device != nullptr && builtin < kBuiltinVectorCount)
        {
            SetFloatLocation(location, kShaderValueBuiltin, builtin);
            return device->GetBuiltinVector(builtin).x;
        }
    }
    SetFloatLocation(location, kShaderValueNotFound, 0);
    return 0.0f;
}

float ResolveShaderFloatValue(const ShaderFloatValue& value, const ShaderPropertySheet* sheet,
                              const ShaderPropertySheet* contextSheet)
{
    return value.IsBound() ? FindFloatValue(sheet, contextSheet, value.nameID) : value.value;
}

uint32_t ComputeStateKey(const dynamic_array<int32_t>& stateProperties, const ShaderPropertySheet* sheet,
                         const ShaderPropertySheet* contextSheet)
{
    // Without bound state the values are the same for any sheet, so one cache entry under key 0
    // serves them all.
    if (stateProperties.empty())
        return 0;
    const size_t bytes = stateProperties.size() * sizeof(float);
    float onStack[kStateKeyStackBytes / sizeof(float)];
    dynamic_array<float> inTemp(kMemTempAlloc);
    float* values = onStack;
    // 2000 bytes hold 500 floats: 499 values, 1996 bytes, stay on the stack, and from 500 on the
    // temporary array is used.
    if (bytes >= kStateKeyStackBytes)
    {
        inTemp.resize_uninitialized(stateProperties.size());
        values = inTemp.data();
    }
    // The hash runs over the raw floats in list order, so keys compare only when made from the
    // same list. A property found nowhere counts as 0.
    for (size_t i = 0; i < stateProperties.size(); ++i)
        values[i] = FindFloatValue(sheet, contextSheet, stateProperties[i]);
    return MurmurHash2A(values, static_cast<uint32_t>(bytes), kStateKeySeed);
}

void PassState::CollectStateProperties(const ShaderPropertySheet& shaderDefaults,
                                       dynamic_array<int32_t>& shaderStateProperties)
{
    m_StateProperties.clear();
    m_StateNeedsGlobals = false;
    const auto visit = [&](const ShaderFloatValue& value)
    {
        if (!IsPlainPropertyID(value.nameID))
            return;
        if (std::find(m_StateProperties.begin(), m_StateProperties.end(), value.nameID) == m_StateProperties.end())
            m_StateProperties.push_back(value.nameID);
        // A name the shader does not declare as a float can get its value from elsewhere, so its
        // state is not taken from the cache: PickStateObjects builds it each time.
        if (shaderDefaults.FindPropertyIndex(FastPropertyName::FromIndex(value.nameID), kShaderPropFloat) < 0)
            m_StateNeedsGlobals = true;
    };
    const int targets = separateBlend ? kMaxSupportedRenderTargets : 1;
    // The visit order fixes the order of m_StateProperties and thereby the key.
    static constexpr ShaderBlendValueIndex kVisitOrder[kShaderBlendValueCount] = {
        kShaderBlendSrc,       kShaderBlendDst, kShaderBlendSrcAlpha, kShaderBlendDstAlpha,
        kShaderBlendWriteMask, kShaderBlendOp,  kShaderBlendOpAlpha};
    for (int target = 0; target < targets; ++target)
    {
        for (ShaderBlendValueIndex index : kVisitOrder)
            visit(blend[target][index]);
    }
    // stencilRef is not visited because the state objects do not contain it.
    for (const ShaderFloatValue* value :
         {&alphaToMask, &zWrite, &zTest, &culling, &offsetUnits, &offsetFactor, &stencilReadMask, &stencilWriteMask})
        visit(*value);
    for (const ShaderStencilOpValues* op : {&stencilOp, &stencilOpFront, &stencilOpBack})
    {
        visit(op->compare);
        visit(op->pass);
        visit(op->fail);
        visit(op->zFail);
    }
    // Adds to the caller's list without clearing it, so one list can gather the names of several
    // passes without duplicates.
    for (int32_t id : m_StateProperties)
    {
        if (std::find(shaderStateProperties.begin(), shaderStateProperties.end(), id) == shaderStateProperties.end())
            shaderStateProperties.push_back(id);
    }
}

StateObjectSet PassState::BuildStateObjects(const ShaderPropertySheet* sheet,
                                            const ShaderPropertySheet* contextSheet) const
{
    const auto resolve = [&](const ShaderFloatValue& value)
    { return ResolveShaderFloatValue(value, sheet, contextSheet); };

    BlendStateDesc blendDesc;
    // Each target first gets opaque values; without separateBlend only target 0 is overwritten
    // below and the rest keep them.
    for (BlendTargetDesc& target : blendDesc.rt)
    {
        target.writeMask = kColorWriteAll;
        target.srcBlend = 1;
        target.srcBlendAlpha = 1;
    }
    const int targets = separateBlend ? kMaxSupportedRenderTargets : 1;
    for (int i = 0; i < targets; ++i)
    {
        BlendTargetDesc& target = blendDesc.rt[i];
        const ShaderFloatValue(&values)[kShaderBlendValueCount] = blend[i];
        target.srcBlend = static_cast<uint8_t>(ClampStateValue(resolve(values[kShaderBlendSrc]), 0, 10));
        target.destBlend = static_cast<uint8_t>(ClampStateValue(resolve(values[kShaderBlendDst]), 0, 10));
        target.srcBlendAlpha = static_cast<uint8_t>(ClampStateValue(resolve(values[kShaderBlendSrcAlpha]), 0, 10));
        target.destBlendAlpha = static_cast<uint8_t>(ClampStateValue(resolve(values[kShaderBlendDstAlpha]), 0, 10));
        target.blendOp = static_cast<uint8_t>(ClampStateValue(resolve(values[kShaderBlendOp]), 0, 35));
        target.blendOpAlpha = static_cast<uint8_t>(ClampStateValue(resolve(values[kShaderBlendOpAlpha]), 0, 35));
        target.writeMask = static_cast<uint8_t>(ClampStateValue(resolve(values[kShaderBlendWriteMask]), 0, 15));
    }
    blendDesc.flags =
        (separateBlend ? kBlendSeparateMRT : 0u) | (resolve(alphaToMask) != 0.0f ? kBlendAlphaToMask : 0u);

    DepthStateDesc depthDesc;
    depthDesc.depthWrite = resolve(zWrite) != 0.0f ? 1 : 0;
    depthDesc.depthFunc = static_cast<uint8_t>(ClampStateValue(resolve(zTest), 0, 8));

    RasterStateDesc rasterDesc;
    rasterDesc.cullMode = ClampStateValue(resolve(culling), 0, 2);
    // The units are cut to a whole number and saturate at the int32 limits, while the slope factor
    // stays a float.
    rasterDesc.depthBias = SaturatingTruncToInt32(resolve(offsetUnits));
    rasterDesc.slopeScaledDepthBias = resolve(offsetFactor);

    StencilStateDesc stencilDesc;
    // The masks are not clamped to a byte's range but cut to the low eight bits: 255 gives 0xFF,
    // -1 also gives 0xFF and 256 gives 0.
    stencilDesc.readMask = static_cast<uint8_t>(SaturatingTruncToInt32(resolve(stencilReadMask)));
    stencilDesc.writeMask = static_cast<uint8_t>(SaturatingTruncToInt32(resolve(stencilWriteMask)));
    stencilDesc.stencilFuncFront = kFuncAlways;
    stencilDesc.stencilFuncBack = kFuncAlways;
    const ShaderStencilOpValues* front = &stencilOpFront;
    const ShaderStencilOpValues* back = &stencilOpBack;
    // A non-default stencilOp replaces the per-face values, except on the culled face, which keeps
    // its own. With kCullBack the front uses stencilOp and the back stencilOpBack; with neither
    // face culled both use stencilOp. The choice reads cullMode, so the raster description must be
    // filled first.
    if (!stencilOp.IsDefault())
    {
        front = rasterDesc.cullMode == kCullFront ? &stencilOpFront : &stencilOp;
        back = rasterDesc.cullMode == kCullBack ? &stencilOpBack : &stencilOp;
    }
    if (!front->IsDefault())
    {
        FillStencilFace(*front, sheet, contextSheet, stencilDesc.stencilFuncFront, stencilDesc.stencilPassOpFront,
                        stencilDesc.stencilFailOpFront, stencilDesc.stencilZFailOpFront);
        // One non-default face enables the test for both; a face left at its default keeps the
        // kFuncAlways set above and so passes.
        stencilDesc.stencilEnable = 1;
    }
    if (!back->IsDefault())
    {
        FillStencilFace(*back, sheet, contextSheet, stencilDesc.stencilFuncBack, stencilDesc.stencilPassOpBack,
                        stencilDesc.stencilFailOpBack, stencilDesc.stencilZFailOpBack);
        stencilDesc.stencilEnable = 1;
    }

    GfxDevice& device = GetGfxDevice();
    StateObjectSet objects;
    objects.blend = device.CreateBlendState(blendDesc);
    objects.depth = device.CreateDepthState(depthDesc);
    objects.raster = device.CreateRasterState(rasterDesc);
    objects.stencil = device.CreateStencilState(stencilDesc);
    return objects;
}

bool PassState::PrepareStateObjects(uint32_t key, const ShaderPropertySheet* sheet,
                                    const ShaderPropertySheet* contextSheet)
{
    for (const StateObjectSet& entry : m_StateCache)
    {
        // The key alone decides, so state values changed under an old key do not lead to new
        // objects.
        if (entry.key == key)
            return false;
    }
    StateObjectSet objects = BuildStateObjects(sheet, contextSheet);
    objects.key = key;
    m_StateCache.push_back(objects);
    return true;
}

StateObjectSet PassState::PickStateObjects(uint32_t key, const ShaderPropertySheet* sheet,
                                           const ShaderPropertySheet* contextSheet) const
{
    if (m_StateNeedsGlobals || m_StateCache.empty())
        return BuildStateObjects(sheet, contextSheet);
    for (const StateObjectSet& entry : m_StateCache)
    {
        if (entry.key == key)
            return entry;
    }
    // An unknown key gets the set prepared first, so whoever fills the cache has to start with the
    // state that can serve as the fallback.
    return m_StateCache[0];
}

void PassState::SetRenderStates(GfxDevice& device, const ShaderPassContext& context, const ShaderPropertySheet* sheet,
                                const StateObjectSet& objects) const
{
    device.SetBlendState(objects.blend);
    device.SetDepthState(objects.depth);
    device.SetRasterState(objects.raster);
    const int reference = SaturatingTruncToInt32(ResolveShaderFloatValue(stencilRef, sheet, &context.properties));
    // Without applyPassStencil the pass's stencil object is not bound and just the reference is
    // handed on.
    if (context.applyPassStencil)
        device.SetStencilState(objects.stencil, reference);
    else
        device.SetStateOption(reference);
}
} // namespace ShaderLab
