/*
 * Reads a text asset's contents through two engine natives, one for decoded text and one for raw
 * bytes, and registers both readers together with ToString.
 */
#include "ScriptingAPI/Core/TextAsset.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<scriptrt::String*(TextAsset*)> s_TextAssetGetText("VantoEngine.TextAsset::get_text()");
const Binding::InternalCall<scriptrt::Array*(TextAsset*)> s_TextAssetGetBytes("VantoEngine.TextAsset::get_bytes()");
} // namespace

scriptrt::String* TextAsset::get_text()
{
    return s_TextAssetGetText(this);
}

scriptrt::TypedArray<uint8_t>* TextAsset::get_bytes()
{
    // The native is declared as returning an untyped array, so the result is viewed as bytes here.
    return scriptrt::ArrayAs<uint8_t>(s_TextAssetGetBytes(this));
}

scriptrt::String* TextAsset::ToString()
{
    return get_text();
}

SCRIPTRT_CLASS(TextAsset, "VantoEngine.dll", "VantoEngine", "TextAsset", Object)
{
    c.AddMethod<&TextAsset::get_text>("get_text");
    c.AddMethod<&TextAsset::get_bytes>("get_bytes");
    c.AddMethod<&TextAsset::ToString>("ToString");
}
} // namespace VantoEngine
