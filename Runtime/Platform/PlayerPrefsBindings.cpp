// The natives of the scripting API's VantoEngine.PlayerPrefs. The managed setters raise the
// preferences exception when a "TrySet" native answers false, which the store does when the entry
// would make the preferences file too large.
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
std::string_view PrefsView(const EngineString& text)
{
    return std::string_view(text.data(), text.size());
}

bool TrySetInt(ICallString key, int32_t value)
{
    return PlayerPrefs::SetInt(PrefsView(key.ToUTF8()), value);
}

bool TrySetFloat(ICallString key, float value)
{
    return PlayerPrefs::SetFloat(PrefsView(key.ToUTF8()), value);
}

bool TrySetSetString(ICallString key, ICallString value)
{
    return PlayerPrefs::SetString(PrefsView(key.ToUTF8()), PrefsView(value.ToUTF8()));
}

int32_t GetInt(ICallString key, int32_t defaultValue)
{
    return PlayerPrefs::GetInt(PrefsView(key.ToUTF8()), defaultValue);
}

float GetFloat(ICallString key, float defaultValue)
{
    return PlayerPrefs::GetFloat(PrefsView(key.ToUTF8()), defaultValue);
}

ScriptingString* GetString(ICallString key, ICallString defaultValue)
{
    const EngineString value = PlayerPrefs::GetString(PrefsView(key.ToUTF8()), PrefsView(defaultValue.ToUTF8()));
    return ScriptingStringNewLen(value.data(), value.size());
}

bool HasKey(ICallString key)
{
    return PlayerPrefs::HasKey(PrefsView(key.ToUTF8()));
}

void DeleteKey(ICallString key)
{
    PlayerPrefs::DeleteKey(PrefsView(key.ToUTF8()));
}

void Save()
{
    // A failed write is reported to the log by the store; the managed method returns nothing.
    (void)PlayerPrefs::Sync();
}

const InternalCallEntry kPlayerPrefsCalls[] = {
    {"TrySetInt", reinterpret_cast<const void*>(&TrySetInt)},
    {"TrySetFloat", reinterpret_cast<const void*>(&TrySetFloat)},
    {"TrySetSetString", reinterpret_cast<const void*>(&TrySetSetString)},
    {"GetInt", reinterpret_cast<const void*>(&GetInt)},
    {"GetFloat", reinterpret_cast<const void*>(&GetFloat)},
    {"GetString", reinterpret_cast<const void*>(&GetString)},
    {"HasKey", reinterpret_cast<const void*>(&HasKey)},
    {"DeleteKey", reinterpret_cast<const void*>(&DeleteKey)},
    {"Save", reinterpret_cast<const void*>(&Save)},
};
const InternalCallRegistrar s_PlayerPrefsCalls("VantoEngine.PlayerPrefs", kPlayerPrefsCalls);
} // namespace
