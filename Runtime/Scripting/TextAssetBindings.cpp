// Natives of VantoEngine.TextAsset.
#include <cstring>

#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
// The text up to its first zero byte.
ScriptingString* TextAsset_get_text(ScriptingObject* self)
{
    return CreateScriptingStringFromCString(RequireNativeObject<TextAsset>(self)->GetScript().c_str());
}

// Every stored byte, zero bytes included.
ScriptingArray* TextAsset_get_bytes(ScriptingObject* self)
{
    const EngineString& bytes = RequireNativeObject<TextAsset>(self)->GetScript();
    ScriptingArray* array = CreateScriptingArray(scriptrt::ClassFor<uint8_t>(), 1, bytes.size());
    if (!bytes.empty())
        std::memcpy(GetScriptingArrayStart<uint8_t>(array), bytes.data(), bytes.size());
    return array;
}

const InternalCallEntry kTextAssetCalls[] = {
    {"get_text", reinterpret_cast<const void*>(&TextAsset_get_text)},
    {"get_bytes", reinterpret_cast<const void*>(&TextAsset_get_bytes)},
};
const InternalCallRegistrar s_TextAssetCalls("VantoEngine.TextAsset", kTextAssetCalls);
} // namespace
