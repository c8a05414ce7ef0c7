/*
 * Gives scripts access to an engine material: its shader, properties, keywords, tags and passes. A
 * property given by name is mostly turned into an integer ID by Shader::PropertyToID and handled
 * by the ID overload, which makes the internal call; texture offset and scale are the exception
 * and send the name itself. The main colour and texture accessors are shortcuts that use fixed
 * property names. Material values are not stored here, so each read asks the engine. A material
 * must be constructed, from a shader or from another material, before anything else is called on
 * it.
 */
#include "ScriptingAPI/Graphics/Material.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;
using StringArray = scriptrt::TypedArray<String*>;

// The two creation calls take the new, still empty managed object first and the shader or material
// to build from second.
const Binding::InternalCall<void(Material*, Shader*)> s_MaterialCreateWithShader(
    "VantoEngine.Material::Internal_CreateWithShader(VantoEngine.Material,VantoEngine.Shader)");
const Binding::InternalCall<void(Material*, Material*)> s_MaterialCreateWithMaterial(
    "VantoEngine.Material::Internal_CreateWithMaterial(VantoEngine.Material,VantoEngine.Material)");
const Binding::InternalCall<Shader*(Material*)> s_MaterialGetShader("VantoEngine.Material::get_shader()");
const Binding::InternalCall<void(Material*, Shader*)>
    s_MaterialSetShader("VantoEngine.Material::set_shader(VantoEngine.Shader)");
const Binding::InternalCall<void(Material*, int32_t, const Color*)> s_MaterialSetColor(
    "VantoEngine.Material::INTERNAL_CALL_SetColor(VantoEngine.Material,System.Int32,VantoEngine.Color&)");
const Binding::InternalCall<void(Material*, int32_t, Color*)> s_MaterialGetColor(
    "VantoEngine.Material::INTERNAL_CALL_GetColor(VantoEngine.Material,System.Int32,VantoEngine.Color&)");
// The C++ type always starts with the material, but the signature string lists it only where the
// managed method is static, as in the INTERNAL_CALL_ forms. For an instance method such as this
// one it is the implicit receiver and stays out of the string.
const Binding::InternalCall<void(Material*, int32_t, Texture*)>
    s_MaterialSetTexture("VantoEngine.Material::SetTexture(System.Int32,VantoEngine.Texture)");
const Binding::InternalCall<Texture*(Material*, int32_t)>
    s_MaterialGetTexture("VantoEngine.Material::GetTexture(System.Int32)");
// Takes the property name as a string, where the other property calls take an integer ID.
const Binding::InternalCall<void(Material*, String*, const Vector2*)> s_MaterialSetTextureOffset(
    "VantoEngine.Material::INTERNAL_CALL_SetTextureOffset(VantoEngine.Material,System.String,VantoEngine.Vector2&)");
const Binding::InternalCall<void(Material*, String*, const Vector2*)> s_MaterialSetTextureScale(
    "VantoEngine.Material::INTERNAL_CALL_SetTextureScale(VantoEngine.Material,System.String,VantoEngine.Vector2&)");
const Binding::InternalCall<void(Material*, int32_t, const Matrix4x4*)> s_MaterialSetMatrix(
    "VantoEngine.Material::INTERNAL_CALL_SetMatrix(VantoEngine.Material,System.Int32,VantoEngine.Matrix4x4&)");
const Binding::InternalCall<void(Material*, int32_t, float)>
    s_MaterialSetFloat("VantoEngine.Material::SetFloat(System.Int32,System.Single)");
const Binding::InternalCall<float(Material*, int32_t)>
    s_MaterialGetFloat("VantoEngine.Material::GetFloat(System.Int32)");
const Binding::InternalCall<void(Material*, int32_t, ComputeBuffer*)>
    s_MaterialSetBufferImpl("VantoEngine.Material::SetBufferImpl(System.Int32,VantoEngine.ComputeBuffer)");
const Binding::InternalCall<bool(Material*, int32_t)>
    s_MaterialHasProperty("VantoEngine.Material::HasProperty(System.Int32)");
const Binding::InternalCall<String*(Material*, String*, bool, String*)>
    s_MaterialGetTag("VantoEngine.Material::GetTag(System.String,System.Boolean,System.String)");
const Binding::InternalCall<int32_t(Material*)> s_MaterialGetPassCount("VantoEngine.Material::get_passCount()");
const Binding::InternalCall<bool(Material*, int32_t)> s_MaterialSetPass("VantoEngine.Material::SetPass(System.Int32)");
const Binding::InternalCall<int32_t(Material*)> s_MaterialGetRenderQueue("VantoEngine.Material::get_renderQueue()");
const Binding::InternalCall<void(Material*, int32_t)>
    s_MaterialSetRenderQueue("VantoEngine.Material::set_renderQueue(System.Int32)");
const Binding::InternalCall<void(Material*, Material*)>
    s_MaterialCopyPropertiesFromMaterial("VantoEngine.Material::CopyPropertiesFromMaterial(VantoEngine.Material)");
const Binding::InternalCall<void(Material*, String*)>
    s_MaterialEnableKeyword("VantoEngine.Material::EnableKeyword(System.String)");
const Binding::InternalCall<void(Material*, String*)>
    s_MaterialDisableKeyword("VantoEngine.Material::DisableKeyword(System.String)");
const Binding::InternalCall<StringArray*(Material*)>
    s_MaterialGetShaderKeywords("VantoEngine.Material::get_shaderKeywords()");
const Binding::InternalCall<void(Material*, StringArray*)>
    s_MaterialSetShaderKeywords("VantoEngine.Material::set_shaderKeywords(System.String[])");

// Shader property names behind the main colour and main texture accessors. A shader that names its
// properties differently is reached through the general getters and setters instead.
constexpr const char* kMaterialMainColor = "_Color";
constexpr const char* kMaterialMainTexture = "_MainTex";
} // namespace

// Allocation and construction are separate steps, and the null test has to stand between them
// because Construct is a member call on the new object. A literal nullptr argument does not
// compile, since it fits this overload and the one taking a Material equally well.
Material* Material::New(Shader* shader)
{
    auto* material = static_cast<Material*>(scriptrt::ObjectNew(StaticClass()));
    if (material == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a material.");
    material->Construct(shader);
    return material;
}

// Same steps as the shader form, but the engine builds the new material from an existing one.
Material* Material::New(Material* source)
{
    auto* material = static_cast<Material*>(scriptrt::ObjectNew(StaticClass()));
    if (material == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a material.");
    material->Construct(source);
    return material;
}

// Also registered as a script constructor, so it has to do all of the native creation itself and
// cannot rely on New having been called.
void Material::Construct(Shader* shader)
{
    s_MaterialCreateWithShader(this, shader);
}

void Material::Construct(Material* source)
{
    s_MaterialCreateWithMaterial(this, source);
}

Shader* Material::get_shader()
{
    return s_MaterialGetShader(this);
}

void Material::set_shader(Shader* value)
{
    s_MaterialSetShader(this, value);
}

// Goes through three layers: a new managed string for the name, the string overload that finds the
// ID, then the ID overload that calls the engine. Code that reads a colour often can keep the ID
// and call GetColor(int32_t) directly, which skips the string and the lookup.
Color Material::get_color()
{
    return GetColor(scriptrt::StringNew(kMaterialMainColor));
}

void Material::set_color(Color value)
{
    SetColor(scriptrt::StringNew(kMaterialMainColor), value);
}

Texture* Material::get_mainTexture()
{
    return GetTexture(scriptrt::StringNew(kMaterialMainTexture));
}

void Material::set_mainTexture(Texture* value)
{
    SetTexture(scriptrt::StringNew(kMaterialMainTexture), value);
}

// Offset and scale belong to a texture property, so they are set under the texture's name and have
// no property name of their own here.
void Material::set_mainTextureOffset(Vector2 value)
{
    SetTextureOffset(scriptrt::StringNew(kMaterialMainTexture), value);
}

void Material::set_mainTextureScale(Vector2 value)
{
    SetTextureScale(scriptrt::StringNew(kMaterialMainTexture), value);
}

Color Material::GetColor(String* propertyName)
{
    return GetColor(Shader::PropertyToID(propertyName));
}

// The engine writes the result through the pointer. The local starts as zeros, so the value is
// defined even if the engine writes nothing.
Color Material::GetColor(int32_t nameID)
{
    Color color{};
    s_MaterialGetColor(this, nameID, &color);
    return color;
}

void Material::SetColor(String* propertyName, Color color)
{
    SetColor(Shader::PropertyToID(propertyName), color);
}

void Material::SetColor(int32_t nameID, Color color)
{
    s_MaterialSetColor(this, nameID, &color);
}

Vector4 Material::GetVector(String* propertyName)
{
    return GetVector(Shader::PropertyToID(propertyName));
}

// Vectors have no internal call of their own and are read as colours, with r, g, b and a becoming
// x, y, z and w in that order. GetVector and GetColor on one ID therefore read the same engine
// value.
Vector4 Material::GetVector(int32_t nameID)
{
    const Color color = GetColor(nameID);
    return Vector4{color.r, color.g, color.b, color.a};
}

void Material::SetVector(String* propertyName, Vector4 vector)
{
    SetVector(Shader::PropertyToID(propertyName), vector);
}

// The reverse of the mapping in GetVector: (1, 2, 3, 4) is sent as r 1, g 2, b 3, a 4. Components
// are not clamped to the colour range here, so values above 1 or below 0 are passed on. A change
// to the order in one method must be made in the other.
void Material::SetVector(int32_t nameID, Vector4 vector)
{
    SetColor(nameID, Color{vector.x, vector.y, vector.z, vector.w});
}

Texture* Material::GetTexture(String* propertyName)
{
    return GetTexture(Shader::PropertyToID(propertyName));
}

// The pointer is the engine's answer, returned without a liveness check.
Texture* Material::GetTexture(int32_t nameID)
{
    return s_MaterialGetTexture(this, nameID);
}

void Material::SetTexture(String* propertyName, Texture* texture)
{
    SetTexture(Shader::PropertyToID(propertyName), texture);
}

void Material::SetTexture(int32_t nameID, Texture* texture)
{
    s_MaterialSetTexture(this, nameID, texture);
}

// The name is not turned into an ID, because the native signature asks for a System.String. For
// the same reason there is no ID overload.
void Material::SetTextureOffset(String* propertyName, Vector2 offset)
{
    s_MaterialSetTextureOffset(this, propertyName, &offset);
}

void Material::SetTextureScale(String* propertyName, Vector2 scale)
{
    s_MaterialSetTextureScale(this, propertyName, &scale);
}

void Material::SetMatrix(String* propertyName, Matrix4x4 matrix)
{
    SetMatrix(Shader::PropertyToID(propertyName), matrix);
}

// The matrix is this call's own copy, and its address is valid only until the engine call returns.
void Material::SetMatrix(int32_t nameID, Matrix4x4 matrix)
{
    s_MaterialSetMatrix(this, nameID, &matrix);
}

float Material::GetFloat(String* propertyName)
{
    return GetFloat(Shader::PropertyToID(propertyName));
}

float Material::GetFloat(int32_t nameID)
{
    return s_MaterialGetFloat(this, nameID);
}

void Material::SetFloat(String* propertyName, float value)
{
    SetFloat(Shader::PropertyToID(propertyName), value);
}

void Material::SetFloat(int32_t nameID, float value)
{
    s_MaterialSetFloat(this, nameID, value);
}

// Integers travel as floats, so the value is read back with GetFloat. A float holds every whole
// number up to 16777216 exactly; beyond that some are rounded, and 16777217 is sent as 16777216.
void Material::SetInt(String* propertyName, int32_t value)
{
    SetFloat(Shader::PropertyToID(propertyName), static_cast<float>(value));
}

void Material::SetBuffer(String* propertyName, ComputeBuffer* buffer)
{
    SetBuffer(Shader::PropertyToID(propertyName), buffer);
}

// The native method is called SetBufferImpl, while scripts see this one as SetBuffer, so a search
// for the engine side needs the longer name.
void Material::SetBuffer(int32_t nameID, ComputeBuffer* buffer)
{
    s_MaterialSetBufferImpl(this, nameID, buffer);
}

// Looks the name up first like the other string overloads, so the engine is asked about an ID, not
// about text.
bool Material::HasProperty(String* propertyName)
{
    return HasProperty(Shader::PropertyToID(propertyName));
}

bool Material::HasProperty(int32_t nameID)
{
    return s_MaterialHasProperty(this, nameID);
}

// Hands the engine a new string object as the default, so a caller who leaves the argument out
// does not send a null pointer.
String* Material::GetTag(String* tag, bool searchFallbacks)
{
    return GetTag(tag, searchFallbacks, scriptrt::StringNew(""));
}

String* Material::GetTag(String* tag, bool searchFallbacks, String* defaultValue)
{
    return s_MaterialGetTag(this, tag, searchFallbacks, defaultValue);
}

int32_t Material::get_passCount()
{
    return s_MaterialGetPassCount(this);
}

// The result is the engine's own answer and is passed back for the caller to act on; nothing is
// thrown here when it is false.
bool Material::SetPass(int32_t pass)
{
    return s_MaterialSetPass(this, pass);
}

int32_t Material::get_renderQueue()
{
    return s_MaterialGetRenderQueue(this);
}

void Material::set_renderQueue(int32_t value)
{
    s_MaterialSetRenderQueue(this, value);
}

// The receiver is the material that changes, and the argument is the one read from.
void Material::CopyPropertiesFromMaterial(Material* source)
{
    s_MaterialCopyPropertiesFromMaterial(this, source);
}

void Material::EnableKeyword(String* keyword)
{
    s_MaterialEnableKeyword(this, keyword);
}

void Material::DisableKeyword(String* keyword)
{
    s_MaterialDisableKeyword(this, keyword);
}

// Returns the managed array supplied by the engine. Writing to its elements makes no engine call;
// to change the keywords, pass an array to set_shaderKeywords.
StringArray* Material::get_shaderKeywords()
{
    return s_MaterialGetShaderKeywords(this);
}

void Material::set_shaderKeywords(StringArray* value)
{
    s_MaterialSetShaderKeywords(this, value);
}

// Lists the methods that the script runtime can find by name. A new public method has to be added
// here as well as to the class, and the text must match the managed name exactly, including the
// get_ and set_ prefixes of property accessors.
SCRIPTRT_CLASS(Material, "VantoEngine.dll", "VantoEngine", "Material", Object)
{
    using Self = Material;
    // Both constructors share the name .ctor, and the parameter type tells them apart. New is not
    // registered, as a script's own object creation does the allocation.
    c.AddMethod<static_cast<void (Self::*)(Shader*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(Material*)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::get_shader>("get_shader");
    c.AddMethod<&Self::set_shader>("set_shader");
    c.AddMethod<&Self::get_color>("get_color");
    c.AddMethod<&Self::set_color>("set_color");
    c.AddMethod<&Self::get_mainTexture>("get_mainTexture");
    c.AddMethod<&Self::set_mainTexture>("set_mainTexture");
    c.AddMethod<&Self::set_mainTextureOffset>("set_mainTextureOffset");
    c.AddMethod<&Self::set_mainTextureScale>("set_mainTextureScale");
    // The cast selects one overload by return type and parameters. Each name and ID pair needs two
    // entries; with one left out, that form would be missing from this table while the C++ code
    // still compiled.
    c.AddMethod<static_cast<Color (Self::*)(String*)>(&Self::GetColor)>("GetColor");
    c.AddMethod<static_cast<Color (Self::*)(int32_t)>(&Self::GetColor)>("GetColor");
    c.AddMethod<static_cast<void (Self::*)(String*, Color)>(&Self::SetColor)>("SetColor");
    c.AddMethod<static_cast<void (Self::*)(int32_t, Color)>(&Self::SetColor)>("SetColor");
    c.AddMethod<static_cast<Vector4 (Self::*)(String*)>(&Self::GetVector)>("GetVector");
    c.AddMethod<static_cast<Vector4 (Self::*)(int32_t)>(&Self::GetVector)>("GetVector");
    c.AddMethod<static_cast<void (Self::*)(String*, Vector4)>(&Self::SetVector)>("SetVector");
    c.AddMethod<static_cast<void (Self::*)(int32_t, Vector4)>(&Self::SetVector)>("SetVector");
    c.AddMethod<static_cast<Texture* (Self::*)(String*)>(&Self::GetTexture)>("GetTexture");
    c.AddMethod<static_cast<Texture* (Self::*)(int32_t)>(&Self::GetTexture)>("GetTexture");
    c.AddMethod<static_cast<void (Self::*)(String*, Texture*)>(&Self::SetTexture)>("SetTexture");
    c.AddMethod<static_cast<void (Self::*)(int32_t, Texture*)>(&Self::SetTexture)>("SetTexture");
    // No cast is needed here because the method has a single form; adding an overload would make
    // this address ambiguous and require one.
    c.AddMethod<&Self::SetTextureOffset>("SetTextureOffset");
    c.AddMethod<&Self::SetTextureScale>("SetTextureScale");
    c.AddMethod<static_cast<void (Self::*)(String*, Matrix4x4)>(&Self::SetMatrix)>("SetMatrix");
    c.AddMethod<static_cast<void (Self::*)(int32_t, Matrix4x4)>(&Self::SetMatrix)>("SetMatrix");
    c.AddMethod<static_cast<float (Self::*)(String*)>(&Self::GetFloat)>("GetFloat");
    c.AddMethod<static_cast<float (Self::*)(int32_t)>(&Self::GetFloat)>("GetFloat");
    c.AddMethod<static_cast<void (Self::*)(String*, float)>(&Self::SetFloat)>("SetFloat");
    c.AddMethod<static_cast<void (Self::*)(int32_t, float)>(&Self::SetFloat)>("SetFloat");
    c.AddMethod<&Self::SetInt>("SetInt");
    c.AddMethod<static_cast<void (Self::*)(String*, ComputeBuffer*)>(&Self::SetBuffer)>("SetBuffer");
    c.AddMethod<static_cast<void (Self::*)(int32_t, ComputeBuffer*)>(&Self::SetBuffer)>("SetBuffer");
    c.AddMethod<static_cast<bool (Self::*)(String*)>(&Self::HasProperty)>("HasProperty");
    c.AddMethod<static_cast<bool (Self::*)(int32_t)>(&Self::HasProperty)>("HasProperty");
    c.AddMethod<static_cast<String* (Self::*)(String*, bool)>(&Self::GetTag)>("GetTag");
    c.AddMethod<static_cast<String* (Self::*)(String*, bool, String*)>(&Self::GetTag)>("GetTag");
    c.AddMethod<&Self::get_passCount>("get_passCount");
    c.AddMethod<&Self::SetPass>("SetPass");
    c.AddMethod<&Self::get_renderQueue>("get_renderQueue");
    c.AddMethod<&Self::set_renderQueue>("set_renderQueue");
    c.AddMethod<&Self::CopyPropertiesFromMaterial>("CopyPropertiesFromMaterial");
    c.AddMethod<&Self::EnableKeyword>("EnableKeyword");
    c.AddMethod<&Self::DisableKeyword>("DisableKeyword");
    c.AddMethod<&Self::get_shaderKeywords>("get_shaderKeywords");
    c.AddMethod<&Self::set_shaderKeywords>("set_shaderKeywords");
}
} // namespace VantoEngine
