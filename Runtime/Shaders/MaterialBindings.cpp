// Natives of VantoEngine.Shader and VantoEngine.Material.
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialBindings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SoftVegetation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Written by Material_SetPass and read back by the accessors at the end of the file. Neither
// variable has a lock or is atomic, so the calls that write and read them must be kept in order by
// the caller.
int32_t s_LastSetPassShaderID = 0;
// A borrowed address, exactly as Material::SetPass returned it. It is not freed here, and
// ClearLastSetPassForShader has to null it when the shader behind it goes.
const uint32_t* s_LastSetPassChannels = nullptr;

// The lenient counterpart of RequireNativeObject, for arguments where null is a legal value.
// dynamic_cast turns a native object of another type into null and passes a null pointer through,
// so callers have one case to handle.
template <class T> T* NativeOrNull(const ScriptingObject* object)
{
    return dynamic_cast<T*>(ScriptingObjectToNativePtr(object));
}

// The null test keeps GetOrCreateScriptingWrapper for real objects, so a missing native object
// reaches the script as a plain null.
ScriptingObject* WrapperOrNull(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

// Shader -----------------------------------------------------------------------------------------------

ScriptingObject* Shader_Find(ScriptingString* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    // Without a script mapper the script gets null, the same answer as when FindShader returns
    // null.
    if (mapper == nullptr)
        return nullptr;
    return WrapperOrNull(mapper->FindShader(ScriptingStringToUTF8(name)));
}

bool Shader_get_isSupported(ScriptingObject* self)
{
    return RequireNativeObject<Shader>(self)->IsSupported();
}

// Changes the keyword set of the shared pass context, unlike Material_EnableKeyword, which changes
// one material. Without a context nothing happens, and the name is not added to the keyword map
// either, because Create runs inside the test.
void Shader_EnableKeyword(ScriptingString* keyword)
{
    if (gShaderPassContext != nullptr)
        gShaderPassContext->keywords.Enable(GetShaderKeywordMap().Create(ScriptingStringToUTF8(keyword)));
}

// Turning a keyword off goes through the same Create as turning it on, so a name needs no earlier
// Shader_EnableKeyword call.
void Shader_DisableKeyword(ScriptingString* keyword)
{
    if (gShaderPassContext != nullptr)
        gShaderPassContext->keywords.Disable(GetShaderKeywordMap().Create(ScriptingStringToUTF8(keyword)));
}

void Shader_set_maximumLOD(ScriptingObject* self, int32_t lod)
{
    RequireNativeObject<Shader>(self)->SetMaximumLOD(lod);
}

int32_t Shader_get_maximumLOD(ScriptingObject* self)
{
    return RequireNativeObject<Shader>(self)->GetMaximumLOD();
}

bool Shader_IsKeywordEnabled(ScriptingString* keyword)
{
    // The && stops at a missing context, so the answer is then false and the keyword text is not
    // converted at all.
    return gShaderPassContext != nullptr &&
           gShaderPassContext->keywords.IsEnabled(GetShaderKeywordMap().Create(ScriptingStringToUTF8(keyword)));
}

void Shader_SetGlobalFloat(int32_t nameID, float value)
{
    // The value goes into the property sheet of the pass context, not into a material. With no
    // context it is dropped, not kept for later.
    if (gShaderPassContext != nullptr)
        gShaderPassContext->properties.SetFloat(FastPropertyName::FromIndex(nameID), 0, value);
}

// Uses the same conversion as the texture offset and scale natives, so an index fetched once by a
// script names the same property as the string does there.
int32_t Shader_PropertyToID(ScriptingString* name)
{
    return ScriptingStringToPropertyID(name);
}

// Material ---------------------------------------------------------------------------------------------

ScriptingObject* Material_get_shader(ScriptingObject* self)
{
    return WrapperOrNull(RequireNativeObject<Material>(self)->GetShader());
}

// Only self is required. A null argument, or a native object that is no Shader, arrives at
// SetShader as null.
void Material_set_shader(ScriptingObject* self, ScriptingObject* shader)
{
    RequireNativeObject<Material>(self)->SetShader(NativeOrNull<Shader>(shader));
}

// The colour comes by address and is read during the call, so the pointer must be valid and
// non-null. The vector and matrix arguments of the other INTERNAL_CALL_ natives follow the same
// rule.
void Material_INTERNAL_CALL_SetColor(ScriptingObject* self, int32_t nameID, const ColorRGBAf* color)
{
    RequireNativeObject<Material>(self)->SetColor(FastPropertyName::FromIndex(nameID), *color);
}

// The result is written through the caller's pointer instead of being returned. For a property the
// material lacks, the tests expect an alpha of 0.
void Material_INTERNAL_CALL_GetColor(ScriptingObject* self, int32_t nameID, ColorRGBAf* color)
{
    *color = RequireNativeObject<Material>(self)->GetColor(FastPropertyName::FromIndex(nameID));
}

void Material_SetTexture(ScriptingObject* self, int32_t nameID, ScriptingObject* texture)
{
    RequireNativeObject<Material>(self)->SetTexture(FastPropertyName::FromIndex(nameID),
                                                    NativeOrNull<Texture>(texture));
}

ScriptingObject* Material_GetTexture(ScriptingObject* self, int32_t nameID)
{
    return WrapperOrNull(RequireNativeObject<Material>(self)->GetTexture(FastPropertyName::FromIndex(nameID)));
}

void Material_INTERNAL_CALL_SetTextureOffset(ScriptingObject* self, ScriptingString* propertyName,
                                             const Vector2f* offset)
{
    Material& material = *RequireNativeObject<Material>(self);
    const FastPropertyName name = FastPropertyName::FromIndex(ScriptingStringToPropertyID(propertyName));
    // The material sets scale and offset together, so the current pair is read first to keep the
    // half that is not changing. x and y are the scale, z and w the offset: (1, 1, 0, 0) with a
    // new offset of (0.5, 0.25) becomes (1, 1, 0.5, 0.25).
    const Vector4f current = material.GetTextureScaleAndOffset(name);
    material.SetTextureScaleAndOffset(name, Vector2f(current.x, current.y), *offset);
}

void Material_INTERNAL_CALL_SetTextureScale(ScriptingObject* self, ScriptingString* propertyName, const Vector2f* scale)
{
    Material& material = *RequireNativeObject<Material>(self);
    const FastPropertyName name = FastPropertyName::FromIndex(ScriptingStringToPropertyID(propertyName));
    const Vector4f current = material.GetTextureScaleAndOffset(name);
    // The mirror of the offset native: z and w are carried over. (1, 1, 0.5, 0.25) with a new
    // scale of (3, 3) becomes (3, 3, 0.5, 0.25).
    material.SetTextureScaleAndOffset(name, *scale, Vector2f(current.z, current.w));
}

void Material_INTERNAL_CALL_SetMatrix(ScriptingObject* self, int32_t nameID, const Matrix4x4f* matrix)
{
    RequireNativeObject<Material>(self)->SetMatrix(FastPropertyName::FromIndex(nameID), *matrix);
}

void Material_SetFloat(ScriptingObject* self, int32_t nameID, float value)
{
    RequireNativeObject<Material>(self)->SetFloat(FastPropertyName::FromIndex(nameID), value);
}

float Material_GetFloat(ScriptingObject* self, int32_t nameID)
{
    return RequireNativeObject<Material>(self)->GetFloat(FastPropertyName::FromIndex(nameID));
}

void Material_SetBufferImpl(ScriptingObject* self, int32_t nameID, ScriptingObject* buffer)
{
    Material& material = *RequireNativeObject<Material>(self);
    // The wrapper's stored pointer is cast without a type check, unlike NativeOrNull, so the
    // object passed must be one whose pointer is a ComputeBuffer.
    const auto* native = buffer != nullptr ? static_cast<ComputeBuffer*>(GetScriptingWrapperPointer(buffer)) : nullptr;
    // The material is given the buffer's number, not its address. Both a null wrapper and a
    // wrapper whose native buffer is gone are passed on as 0.
    material.SetComputeBuffer(FastPropertyName::FromIndex(nameID),
                              native != nullptr ? static_cast<int32_t>(native->GetBufferID()) : 0);
}

bool Material_HasProperty(ScriptingObject* self, int32_t nameID)
{
    return RequireNativeObject<Material>(self)->HasProperty(FastPropertyName::FromIndex(nameID));
}

ScriptingString* Material_GetTag(ScriptingObject* self, ScriptingString* tag, bool searchFallbacks,
                                 ScriptingString* defaultValue)
{
    Material& material = *RequireNativeObject<Material>(self);
    // The result is held in a local so that the characters behind c_str() stay alive until the
    // script string has been made from them.
    const EngineString value =
        material.GetTag(ScriptingStringToUTF8(tag), searchFallbacks, ScriptingStringToUTF8(defaultValue));
    return CreateScriptingStringFromCString(value.c_str());
}

int32_t Material_get_passCount(ScriptingObject* self)
{
    return RequireNativeObject<Material>(self)->GetPassCount();
}

// Checks the pass number, then the context, then the soft vegetation rule, and only then applies
// the pass. Each early return leaves the two recorded values as they were, so they still describe
// the pass applied before. True means that SetPass returned channels to draw with.
bool Material_SetPass(ScriptingObject* self, int32_t pass)
{
    Material& material = *RequireNativeObject<Material>(self);
    const int passCount = material.GetPassCount();
    // With 2 passes, 0 and 1 go on while -1 and 2 are logged and refused.
    if (pass < 0 || pass >= passCount)
    {
        ErrorString(Format("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.", pass,
                           material.GetName(), passCount)
                        .c_str());
        return false;
    }
    // These two refusals write no log here: a script sees just false. The context test comes first
    // because the pass is applied into that context below.
    if (gShaderPassContext == nullptr || !IsPassAllowedBySoftVegetation(pass, material))
        return false;
    // The shader is recorded next to the channels so that ClearLastSetPassForShader can tell whose
    // channels they are. It is set even when SetPass then returns null.
    s_LastSetPassShaderID = material.GetShaderID();
    s_LastSetPassChannels = material.SetPass(pass, *gShaderPassContext);
    return s_LastSetPassChannels != nullptr;
}

int32_t Material_get_renderQueue(ScriptingObject* self)
{
    // Reads the queue in effect, while the setter changes only the custom one. With no custom
    // queue set, a shader tagged AlphaTest makes this 2450.
    return RequireNativeObject<Material>(self)->GetActualRenderQueue();
}

void Material_set_renderQueue(ScriptingObject* self, int32_t queue)
{
    RequireNativeObject<Material>(self)->SetCustomRenderQueue(queue);
}

void Material_Internal_CreateWithShader(ScriptingObject* mono, ScriptingObject* shader)
{
    // The shader is resolved before CreateMaterial runs, so no material is made for an argument
    // that does not resolve.
    Shader& native = *RequireNativeObject<Shader>(shader);
    // Ties the new native material to the managed object under construction, so later natives
    // called with that object find it.
    ConnectScriptingWrapper(mono, Material::CreateMaterial(&native, 0));
}

void Material_Internal_CreateWithMaterial(ScriptingObject* mono, ScriptingObject* source)
{
    Material& native = *RequireNativeObject<Material>(source);
    // CreateCopy takes over the shader as well as the values, whereas CopyPropertiesFrom leaves
    // the target's shader alone.
    ConnectScriptingWrapper(mono, Material::CreateCopy(native, 0));
}

void Material_CopyPropertiesFromMaterial(ScriptingObject* self, ScriptingObject* source)
{
    // The source is checked before self is resolved. A null source therefore gives a log entry and
    // a normal return even when self is null too, which the bindings test relies on.
    Material* other = NativeOrNull<Material>(source);
    if (other == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    RequireNativeObject<Material>(self)->CopyPropertiesFrom(*other);
}

void Material_EnableKeyword(ScriptingObject* self, ScriptingString* keyword)
{
    RequireNativeObject<Material>(self)->EnableKeyword(ScriptingStringToUTF8(keyword));
}

void Material_DisableKeyword(ScriptingObject* self, ScriptingString* keyword)
{
    RequireNativeObject<Material>(self)->DisableKeyword(ScriptingStringToUTF8(keyword));
}

ScriptingArray* Material_get_shaderKeywords(ScriptingObject* self)
{
    const std::vector<EngineString> names = RequireNativeObject<Material>(self)->GetShaderKeywords();
    // The elements are references to managed strings, hence the pointer size. With no keywords the
    // script gets an array of length 0 made the same way.
    ScriptingArray* array = CreateScriptingArray(scriptrt::ClassFor<scriptrt::String*>(), sizeof(void*), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        SetScriptingArrayElement(
            array, i, reinterpret_cast<ScriptingObject*>(CreateScriptingStringFromCString(names[i].c_str())));
    return array;
}

void Material_set_shaderKeywords(ScriptingObject* self, ScriptingArray* keywords)
{
    Material& material = *RequireNativeObject<Material>(self);
    const size_t length = GetScriptingArrayLength(keywords);
    // Sized in advance, so a null element leaves an empty string in its place instead of shifting
    // the rest: "A", null, "B" becomes "A", "", "B".
    std::vector<EngineString> names(length);
    for (size_t i = 0; i < length; ++i)
    {
        auto* element = reinterpret_cast<ScriptingString*>(GetScriptingArrayElement(keywords, i));
        if (element != nullptr)
            names[i] = ScriptingStringToUTF8(element);
    }
    // Replaces the whole keyword set in one call. The tests show that the order of the array does
    // not matter: Q, B is stored as B, Q.
    material.SetShaderKeywords(names);
}

// The casts erase the signatures, so the compiler cannot compare them with the managed
// declarations. A change to a native's parameters has to be made on both sides together.
const InternalCallEntry kShaderCalls[] = {
    {"Find", reinterpret_cast<const void*>(&Shader_Find)},
    {"get_isSupported", reinterpret_cast<const void*>(&Shader_get_isSupported)},
    {"EnableKeyword", reinterpret_cast<const void*>(&Shader_EnableKeyword)},
    {"DisableKeyword", reinterpret_cast<const void*>(&Shader_DisableKeyword)},
    {"set_maximumLOD", reinterpret_cast<const void*>(&Shader_set_maximumLOD)},
    {"get_maximumLOD", reinterpret_cast<const void*>(&Shader_get_maximumLOD)},
    {"IsKeywordEnabled", reinterpret_cast<const void*>(&Shader_IsKeywordEnabled)},
    {"SetGlobalFloat", reinterpret_cast<const void*>(&Shader_SetGlobalFloat)},
    {"PropertyToID", reinterpret_cast<const void*>(&Shader_PropertyToID)},
};
// Declared after its table because namespace-scope objects in one file are initialised in the
// order they appear.
const InternalCallRegistrar s_ShaderCalls("VantoEngine.Shader", kShaderCalls);

// A native is reachable from scripts only through its entry here, so a new one needs both the
// function and a line in this table.
const InternalCallEntry kMaterialCalls[] = {
    {"get_shader", reinterpret_cast<const void*>(&Material_get_shader)},
    {"set_shader", reinterpret_cast<const void*>(&Material_set_shader)},
    {"INTERNAL_CALL_SetColor", reinterpret_cast<const void*>(&Material_INTERNAL_CALL_SetColor)},
    {"INTERNAL_CALL_GetColor", reinterpret_cast<const void*>(&Material_INTERNAL_CALL_GetColor)},
    {"SetTexture", reinterpret_cast<const void*>(&Material_SetTexture)},
    {"GetTexture", reinterpret_cast<const void*>(&Material_GetTexture)},
    {"INTERNAL_CALL_SetTextureOffset", reinterpret_cast<const void*>(&Material_INTERNAL_CALL_SetTextureOffset)},
    {"INTERNAL_CALL_SetTextureScale", reinterpret_cast<const void*>(&Material_INTERNAL_CALL_SetTextureScale)},
    {"INTERNAL_CALL_SetMatrix", reinterpret_cast<const void*>(&Material_INTERNAL_CALL_SetMatrix)},
    {"SetFloat", reinterpret_cast<const void*>(&Material_SetFloat)},
    {"GetFloat", reinterpret_cast<const void*>(&Material_GetFloat)},
    {"SetBufferImpl", reinterpret_cast<const void*>(&Material_SetBufferImpl)},
    {"HasProperty", reinterpret_cast<const void*>(&Material_HasProperty)},
    {"GetTag", reinterpret_cast<const void*>(&Material_GetTag)},
    {"get_passCount", reinterpret_cast<const void*>(&Material_get_passCount)},
    {"SetPass", reinterpret_cast<const void*>(&Material_SetPass)},
    {"get_renderQueue", reinterpret_cast<const void*>(&Material_get_renderQueue)},
    {"set_renderQueue", reinterpret_cast<const void*>(&Material_set_renderQueue)},
    {"Internal_CreateWithShader", reinterpret_cast<const void*>(&Material_Internal_CreateWithShader)},
    {"Internal_CreateWithMaterial", reinterpret_cast<const void*>(&Material_Internal_CreateWithMaterial)},
    {"CopyPropertiesFromMaterial", reinterpret_cast<const void*>(&Material_CopyPropertiesFromMaterial)},
    {"EnableKeyword", reinterpret_cast<const void*>(&Material_EnableKeyword)},
    {"DisableKeyword", reinterpret_cast<const void*>(&Material_DisableKeyword)},
    {"get_shaderKeywords", reinterpret_cast<const void*>(&Material_get_shaderKeywords)},
    {"set_shaderKeywords", reinterpret_cast<const void*>(&Material_set_shaderKeywords)},
};
// The class name and an entry's name together form the lookup key, for example
// "VantoEngine.Material::SetPass".
const InternalCallRegistrar s_MaterialCalls("VantoEngine.Material", kMaterialCalls);
} // namespace

int32_t ScriptingStringToPropertyID(ScriptingString* name)
{
    if (name == nullptr)
        return -1;
    // Building a FastPropertyName from the text enters a new name in the process-wide table, which
    // keeps it, so the index can be stored by a script and passed to FromIndex later.
    return FastPropertyName(ScriptingStringToUTF8(name).c_str()).index;
}

int32_t GetLastSetPassShaderID()
{
    return s_LastSetPassShaderID;
}

// The pointer stays owned elsewhere. It can be null while GetLastSetPassShaderID still gives a
// shader, after a failed SetPass or a clear.
const uint32_t* GetLastSetPassChannels()
{
    return s_LastSetPassChannels;
}

// Drops just the channels, and only on a match. If the last pass came from shader 12, a call with
// 12 nulls them and a call with 13 changes nothing. The recorded ID is kept in both cases.
void ClearLastSetPassForShader(int32_t shaderInstanceID)
{
    if (s_LastSetPassShaderID == shaderInstanceID)
        s_LastSetPassChannels = nullptr;
}
