// The natives of VantoEngine.Font: the default material, characters and the dynamic glyph texture, the
// family names and the font's size.
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextLayout.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace
{
using TextRendering::Font;
using TextRendering::FontImpl;

// The scripting CharacterInfo as it lies in the caller's record.
struct ManagedCharacterInfo
{
    // Scripts read this record by offset, so the order and sizes are fixed: index at 0, uv at 4,
    // vert at 20, advance at 36, size at 40, style at 44 and flipped at 48, padded to 52 bytes.
    int32_t index;
    Rectf uv;
    Rectf vert;
    float advance;
    int32_t size;
    int32_t style;
    bool flipped;
};
static_assert(sizeof(ManagedCharacterInfo) == 52 && offsetof(ManagedCharacterInfo, advance) == 36 &&
              offsetof(ManagedCharacterInfo, flipped) == 48);

ScriptingObject* Font_get_material(ScriptingObject* self)
{
    const Font* font = RequireNativeObject<Font>(self);
    // The reference holds an instance ID, which may resolve to nothing or to an object of another
    // type. Both cases give the script null, not a wrapper of the wrong kind.
    Object* material = ResolvePPtr(font->GetDefaultMaterial().GetInstanceID());
    return material != nullptr && material->IsDerivedFrom(&TypeOf::Material) ? GetOrCreateScriptingWrapper(material)
                                                                             : nullptr;
}

bool Font_HasCharacter(ScriptingObject* self, char16_t character)
{
    return RequireNativeObject<Font>(self)->GetImpl().HasCharacter(character, 0, 0);
}

ScriptingArray* Font_get_fontNames(ScriptingObject* self)
{
    const TextRendering::FontNames& names = RequireNativeObject<Font>(self)->GetImpl().m_FontNames;
    ScriptingArray* array =
        CreateScriptingArray(scriptrt::ClassFor<scriptrt::String*>(), sizeof(ScriptingString*), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        SetScriptingArrayElement(array, i, ScriptingStringNewLen(names[i].data(), names[i].size()));
    return array;
}

void Font_RequestCharactersInTexture(ScriptingObject* self, ICallString characters, int32_t size, int32_t style)
{
    FontImpl& font = RequireNativeObject<Font>(self)->GetImpl();
    // The script string goes through UTF-8 to UTF-16 because CacheFontForText takes a run of
    // UTF-16 units with its length.
    const EngineString utf8 = characters.ToUTF8();
    dynamic_array<char16_t> units(kMemTempAlloc);
    TextRendering::ConvertTextToUTF16(utf8.data(), utf8.size(), units);
    font.CacheFontForText(units.data(), static_cast<int32_t>(units.size()), size, style, nullptr, 1.0f);
}

bool Font_GetCharacterInfo(ScriptingObject* self, char16_t character, ManagedCharacterInfo* info, int32_t size,
                           int32_t style)
{
    FontImpl& font = RequireNativeObject<Font>(self)->GetImpl();
    // A character not in the texture at this size and style returns false before anything is
    // written, so the caller's record keeps its old contents.
    if (!font.HasCharacterInTexture(character, size, style, nullptr, 1.0f))
        return false;
    info->index = character;
    info->size = size;
    info->style = style;
    // The null and 1.0f arguments match those in Font_RequestCharactersInTexture, so both natives
    // ask about the same glyph.
    font.GetCharacterRenderInfo(character, size, style, info->vert, info->uv, info->flipped, nullptr, 1.0f);
    info->advance = font.GetCharacterAdvance(character, size, style, nullptr, 1.0f);
    return true;
}

bool Font_get_dynamic(ScriptingObject* self)
{
    return RequireNativeObject<Font>(self)->GetImpl().IsDynamic();
}

int32_t Font_get_fontSize(ScriptingObject* self)
{
    return RequireNativeObject<Font>(self)->m_FontSize;
}

// The casts to a void pointer drop the signatures, so the compiler cannot check them: a change to
// a native's parameters or return type needs the matching change in its script declaration.
const InternalCallEntry kFontCalls[] = {
    {"get_material", reinterpret_cast<const void*>(&Font_get_material)},
    {"HasCharacter", reinterpret_cast<const void*>(&Font_HasCharacter)},
    {"get_fontNames", reinterpret_cast<const void*>(&Font_get_fontNames)},
    {"RequestCharactersInTexture", reinterpret_cast<const void*>(&Font_RequestCharactersInTexture)},
    {"GetCharacterInfo", reinterpret_cast<const void*>(&Font_GetCharacterInfo)},
    {"get_dynamic", reinterpret_cast<const void*>(&Font_get_dynamic)},
    {"get_fontSize", reinterpret_cast<const void*>(&Font_get_fontSize)},
};
const InternalCallRegistrar s_FontCalls("VantoEngine.Font", kFontCalls);
} // namespace
