// The natives of the scripting API's VantoEngine.PlayerPrefs. The managed setters raise the
// preferences exception when a "TrySet" native answers false, which the store does when the entry
// would make the preferences file too large.
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
std::string_view View(const EngineString& text)
{
    return std::string_view(text.data(), text.size());
}

bool TrySetInt(ICallString key, int32_t value)
{
    return PlayerPrefs::SetInt(View(key.ToUTF8()), value);
}

bool TrySetFloat(ICallString key, float value)
{
    return PlayerPrefs::SetFloat(View(key.ToUTF8()), value);
}

bool TrySetSetString(ICallString key, ICallString value)
{
    return PlayerPrefs::SetString(View(key.ToUTF8()), View(value.ToUTF8()));
}

int32_t GetInt(ICallString key, int32_t defaultValue)
{
    return PlayerPrefs::GetInt(View(key.ToUTF8()), defaultValue);
}

float GetFloat(ICallString key, float defaultValue)
{
    return PlayerPrefs::GetFloat(View(key.ToUTF8()), defaultValue);
}

ScriptingString* GetString(ICallString key, ICallString defaultValue)
{
    const EngineString value = PlayerPrefs::GetString(View(key.ToUTF8()), View(defaultValue.ToUTF8()));
    return ScriptingStringNewLen(value.data(), value.size());
}

bool HasKey(ICallString key)
{
    return PlayerPrefs::HasKey(View(key.ToUTF8()));
}

void DeleteKey(ICallString key)
{
    PlayerPrefs::DeleteKey(View(key.ToUTF8()));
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
