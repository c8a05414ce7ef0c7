/*
 * Forwards the script-facing shader API to the engine: each method passes its arguments unchanged
 * to one internal call and hands back what that returns. The call objects sit at file scope, each
 * bound to a text that spells the managed type, method and parameter types. Instance methods pass
 * this as the native's first argument, while the static ones carry no shader at all. The
 * registration at the end lists the methods under their managed names.
 */
#include "ScriptingAPI/Graphics/Shader.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;

const Binding::InternalCall<Shader*(String*)> s_ShaderFind("VantoEngine.Shader::Find(System.String)");
const Binding::InternalCall<bool(Shader*)> s_ShaderGetIsSupported("VantoEngine.Shader::get_isSupported()");
// The template type and the text describe one native separately: Shader* is the managed this,
// which the text leaves out, so a change to either must be carried into the other by hand.
const Binding::InternalCall<void(Shader*, int32_t)>
    s_ShaderSetMaximumLOD("VantoEngine.Shader::set_maximumLOD(System.Int32)");
const Binding::InternalCall<int32_t(Shader*)> s_ShaderGetMaximumLOD("VantoEngine.Shader::get_maximumLOD()");
const Binding::InternalCall<bool(String*)>
    s_ShaderIsKeywordEnabled("VantoEngine.Shader::IsKeywordEnabled(System.String)");
const Binding::InternalCall<void(String*)> s_ShaderEnableKeyword("VantoEngine.Shader::EnableKeyword(System.String)");
const Binding::InternalCall<void(String*)> s_ShaderDisableKeyword("VantoEngine.Shader::DisableKeyword(System.String)");
const Binding::InternalCall<void(int32_t, float)>
    s_ShaderSetGlobalFloat("VantoEngine.Shader::SetGlobalFloat(System.Int32,System.Single)");
const Binding::InternalCall<int32_t(String*)> s_ShaderPropertyToID("VantoEngine.Shader::PropertyToID(System.String)");
} // namespace

Shader* Shader::Find(String* name)
{
    return s_ShaderFind(name);
}

bool Shader::get_isSupported()
{
    return s_ShaderGetIsSupported(this);
}

void Shader::set_maximumLOD(int32_t value)
{
    s_ShaderSetMaximumLOD(this, value);
}

int32_t Shader::get_maximumLOD()
{
    return s_ShaderGetMaximumLOD(this);
}

bool Shader::IsKeywordEnabled(String* keyword)
{
    return s_ShaderIsKeywordEnabled(keyword);
}

void Shader::EnableKeyword(String* keyword)
{
    s_ShaderEnableKeyword(keyword);
}

void Shader::DisableKeyword(String* keyword)
{
    s_ShaderDisableKeyword(keyword);
}

// Takes the integer PropertyToID gives for a name, not the name itself, so a caller can convert
// once and reuse the result.
void Shader::SetGlobalFloat(int32_t nameID, float value)
{
    s_ShaderSetGlobalFloat(nameID, value);
}

int32_t Shader::PropertyToID(String* name)
{
    return s_ShaderPropertyToID(name);
}

SCRIPTRT_CLASS(Shader, "VantoEngine.dll", "VantoEngine", "Shader", Object)
{
    using Self = Shader;
    // Agrees with final on the C++ class.
    c.Sealed();
    c.AddMethod<&Self::Find>("Find");
    c.AddMethod<&Self::get_isSupported>("get_isSupported");
    c.AddMethod<&Self::set_maximumLOD>("set_maximumLOD");
    c.AddMethod<&Self::get_maximumLOD>("get_maximumLOD");
    c.AddMethod<&Self::IsKeywordEnabled>("IsKeywordEnabled");
    c.AddMethod<&Self::EnableKeyword>("EnableKeyword");
    c.AddMethod<&Self::DisableKeyword>("DisableKeyword");
    c.AddMethod<&Self::SetGlobalFloat>("SetGlobalFloat");
    c.AddMethod<&Self::PropertyToID>("PropertyToID");
}
} // namespace VantoEngine
