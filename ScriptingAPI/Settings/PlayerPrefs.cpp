/*
 * Wraps the engine's preference natives as static calls and adds two rules on top. A setter asks a
 * native that answers with a bool, and a false answer becomes a raised PlayerPrefsException, so
 * the setters themselves return nothing. The short getters fill in a default and go through the
 * longer overloads, which hand key and default to the native. Nothing is cached here, so each read
 * reaches the engine, and saving is a separate call that no setter makes.
 */
#include "ScriptingAPI/Settings/PlayerPrefs.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;

// The result tells whether the value was stored; the setter must pass it to the check below or a
// refusal goes unnoticed.
const Binding::InternalCall<bool(String*, int32_t)>
    s_PlayerPrefsTrySetInt("VantoEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)");
const Binding::InternalCall<bool(String*, float)>
    s_PlayerPrefsTrySetFloat("VantoEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)");
// The engine registers the string setter under this name.
const Binding::InternalCall<bool(String*, String*)>
    s_PlayerPrefsTrySetString("VantoEngine.PlayerPrefs::TrySetSetString(System.String,System.String)");
const Binding::InternalCall<int32_t(String*, int32_t)>
    s_PlayerPrefsGetInt("VantoEngine.PlayerPrefs::GetInt(System.String,System.Int32)");
const Binding::InternalCall<float(String*, float)>
    s_PlayerPrefsGetFloat("VantoEngine.PlayerPrefs::GetFloat(System.String,System.Single)");
const Binding::InternalCall<String*(String*, String*)>
    s_PlayerPrefsGetString("VantoEngine.PlayerPrefs::GetString(System.String,System.String)");
const Binding::InternalCall<bool(String*)> s_PlayerPrefsHasKey("VantoEngine.PlayerPrefs::HasKey(System.String)");
const Binding::InternalCall<void(String*)> s_PlayerPrefsDeleteKey("VantoEngine.PlayerPrefs::DeleteKey(System.String)");
const Binding::InternalCall<void()> s_PlayerPrefsSave("VantoEngine.PlayerPrefs::Save()");

// Shared by the three setters so that a refusal reads the same whichever type was being stored. A
// true answer passes through without allocating anything.
void PlayerPrefsRequireStored(bool stored)
{
    if (!stored)
        scriptrt::Raise(PlayerPrefsException::New(scriptrt::StringNew(kPlayerPrefsRefusedMessage)));
}
} // namespace

// Allocates the managed object first and then runs Construct on it, the same function that is
// registered as the script-visible constructor, so both ways of making the exception set the
// message alike.
PlayerPrefsException* PlayerPrefsException::New(String* message)
{
    auto* made = static_cast<PlayerPrefsException*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(message);
    return made;
}

void PlayerPrefs::SetInt(String* key, int32_t value)
{
    PlayerPrefsRequireStored(s_PlayerPrefsTrySetInt(key, value));
}

void PlayerPrefs::SetFloat(String* key, float value)
{
    PlayerPrefsRequireStored(s_PlayerPrefsTrySetFloat(key, value));
}

void PlayerPrefs::SetString(String* key, String* value)
{
    PlayerPrefsRequireStored(s_PlayerPrefsTrySetString(key, value));
}

int32_t PlayerPrefs::GetInt(String* key)
{
    // The default travels to the native like a caller's own, so a stored 0 and a missing key can't
    // be told apart here; HasKey can.
    return GetInt(key, 0);
}

int32_t PlayerPrefs::GetInt(String* key, int32_t defaultValue)
{
    return s_PlayerPrefsGetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(String* key)
{
    return GetFloat(key, 0.0f);
}

float PlayerPrefs::GetFloat(String* key, float defaultValue)
{
    return s_PlayerPrefsGetFloat(key, defaultValue);
}

String* PlayerPrefs::GetString(String* key)
{
    // A new empty string rather than null goes down as the default, which is what keeps a missing
    // key from reading as null.
    return GetString(key, scriptrt::StringNew(""));
}

String* PlayerPrefs::GetString(String* key, String* defaultValue)
{
    return s_PlayerPrefsGetString(key, defaultValue);
}

bool PlayerPrefs::HasKey(String* key)
{
    return s_PlayerPrefsHasKey(key);
}

void PlayerPrefs::DeleteKey(String* key)
{
    s_PlayerPrefsDeleteKey(key);
}

void PlayerPrefs::Save()
{
    s_PlayerPrefsSave();
}

SCRIPTRT_CLASS(PlayerPrefsException, "VantoEngine.dll", "VantoEngine", "PlayerPrefsException", scriptrt::Exception)
{
    c.Sealed();
    c.AddMethod<&PlayerPrefsException::Construct>(".ctor");
}

SCRIPTRT_CLASS(PlayerPrefs, "VantoEngine.dll", "VantoEngine", "PlayerPrefs", scriptrt::ManagedObject)
{
    using Self = PlayerPrefs;
    c.Sealed();
    c.AddMethod<&Self::SetInt>("SetInt");
    c.AddMethod<&Self::SetFloat>("SetFloat");
    c.AddMethod<&Self::SetString>("SetString");
    // Both overloads are registered under one name and differ by parameter list, so a cast is
    // needed to say which address is meant.
    c.AddMethod<static_cast<int32_t (*)(String*)>(&Self::GetInt)>("GetInt");
    c.AddMethod<static_cast<int32_t (*)(String*, int32_t)>(&Self::GetInt)>("GetInt");
    c.AddMethod<static_cast<float (*)(String*)>(&Self::GetFloat)>("GetFloat");
    c.AddMethod<static_cast<float (*)(String*, float)>(&Self::GetFloat)>("GetFloat");
    c.AddMethod<static_cast<String* (*)(String*)>(&Self::GetString)>("GetString");
    c.AddMethod<static_cast<String* (*)(String*, String*)>(&Self::GetString)>("GetString");
    c.AddMethod<&Self::HasKey>("HasKey");
    c.AddMethod<&Self::DeleteKey>("DeleteKey");
    c.AddMethod<&Self::Save>("Save");
}
} // namespace VantoEngine
