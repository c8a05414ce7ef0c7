#include "ScriptingAPI/Text/Font.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Events/AtomicDelegateField.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<Material*(Font*)> s_FontGetMaterial("VantoEngine.Font::get_material()");
const Binding::InternalCall<bool(Font*, char16_t)> s_FontHasCharacter("VantoEngine.Font::HasCharacter(System.Char)");
const Binding::InternalCall<scriptrt::TypedArray<scriptrt::String*>*(Font*)>
    s_FontGetFontNames("VantoEngine.Font::get_fontNames()");
const Binding::InternalCall<void(Font*, scriptrt::String*, int32_t, FontStyle)> s_FontRequestCharactersInTexture(
    "VantoEngine.Font::RequestCharactersInTexture(System.String,System.Int32,VantoEngine.FontStyle)");
const Binding::InternalCall<bool(Font*, char16_t, CharacterInfo*, int32_t, FontStyle)> s_FontGetCharacterInfo(
    "VantoEngine.Font::GetCharacterInfo(System.Char,VantoEngine.CharacterInfo&,System.Int32,VantoEngine.FontStyle)");
const Binding::InternalCall<bool(Font*)> s_FontGetDynamic("VantoEngine.Font::get_dynamic()");
const Binding::InternalCall<int32_t(Font*)> s_FontGetFontSize("VantoEngine.Font::get_fontSize()");

AtomicDelegateField<Font::TextureRebuiltHandler> s_FontTextureRebuilt;
} // namespace

void Font::add_textureRebuilt(TextureRebuiltHandler* value)
{
    s_FontTextureRebuilt.Add(value);
}

void Font::remove_textureRebuilt(TextureRebuiltHandler* value)
{
    s_FontTextureRebuilt.Remove(value);
}

void Font::InvokeTextureRebuilt_Internal(Font* font)
{
    if (TextureRebuiltHandler* handlers = s_FontTextureRebuilt.Load())
        scriptrt::DelegateCall(handlers, font);
    if (font == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    if (FontTextureRebuildCallback* own = font->m_FontTextureRebuildCallback)
        scriptrt::DelegateCall(own);
}

Material* Font::get_material()
{
    return s_FontGetMaterial(this);
}

bool Font::HasCharacter(char16_t c)
{
    return s_FontHasCharacter(this, c);
}

scriptrt::TypedArray<scriptrt::String*>* Font::get_fontNames()
{
    return s_FontGetFontNames(this);
}

void Font::RequestCharactersInTexture(scriptrt::String* characters, int32_t size, FontStyle style)
{
    s_FontRequestCharactersInTexture(this, characters, size, style);
}

bool Font::GetCharacterInfo(char16_t ch, CharacterInfo* info, int32_t size, FontStyle style)
{
    *info = CharacterInfo{};
    return s_FontGetCharacterInfo(this, ch, info, size, style);
}

bool Font::get_dynamic()
{
    return s_FontGetDynamic(this);
}

int32_t Font::get_fontSize()
{
    return s_FontGetFontSize(this);
}

using FontFontTextureRebuildCallback = Font::FontTextureRebuildCallback;
using FontTextureRebuiltHandler = Font::TextureRebuiltHandler;
// Registered on their own and linked as nested by Font: creating them never waits on Font.
SCRIPTRT_CLASS(FontFontTextureRebuildCallback, "VantoEngine.dll", "", "FontTextureRebuildCallback", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void()>::Add(c);
}

SCRIPTRT_CLASS(FontTextureRebuiltHandler, "VantoEngine.dll", "", "TextureRebuiltHandler", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(Font*)>::Add(c);
}

SCRIPTRT_CLASS(Font, "VantoEngine.dll", "VantoEngine", "Font", Object)
{
    using Self = Font;
    c.Nested(FontFontTextureRebuildCallback::StaticClass());
    c.Nested(FontTextureRebuiltHandler::StaticClass());
    c.Sealed();
    c.AddField("m_FontTextureRebuildCallback", &Self::m_FontTextureRebuildCallback, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::add_textureRebuilt>("add_textureRebuilt");
    c.AddMethod<&Self::remove_textureRebuilt>("remove_textureRebuilt");
    c.AddMethod<&Self::InvokeTextureRebuilt_Internal>("InvokeTextureRebuilt_Internal");
    c.AddMethod<&Self::get_material>("get_material");
    c.AddMethod<&Self::HasCharacter>("HasCharacter");
    c.AddMethod<&Self::get_fontNames>("get_fontNames");
    c.AddMethod<&Self::RequestCharactersInTexture>("RequestCharactersInTexture");
    c.AddMethod<&Self::get_dynamic>("get_dynamic");
    c.AddMethod<&Self::get_fontSize>("get_fontSize");
}

SCRIPTRT_VALUE_TYPE(CharacterInfo, "VantoEngine.dll", "VantoEngine", "CharacterInfo")
{
    using Self = CharacterInfo;
    const auto obsolete = [](scriptrt::Field& field, scriptrt::AttributeFactory factory) {
        field.attributes.push_back({scriptrt::ObsoleteAttribute::StaticClass(), factory});
    };
    c.AddField("index", &Self::index);
    obsolete(c.AddField("uv", &Self::uv),
             []() -> scriptrt::ManagedObject*
             {
                 return scriptrt::ObsoleteAttribute::New("CharacterInfo.uv is deprecated. Use uvBottomLeft, "
                                                         "uvBottomRight, uvTopRight or uvTopLeft instead.");
             });
    obsolete(c.AddField("vert", &Self::vert),
             []() -> scriptrt::ManagedObject*
             {
                 return scriptrt::ObsoleteAttribute::New("CharacterInfo.vert is deprecated. Use minX, maxX, minY, "
                                                         "maxY instead.");
             });
    obsolete(c.AddField("width", &Self::width),
             []() -> scriptrt::ManagedObject*
             { return scriptrt::ObsoleteAttribute::New("CharacterInfo.width is deprecated. Use advance instead."); });
    c.AddField("size", &Self::size);
    c.AddField("style", &Self::style);
    obsolete(c.AddField("flipped", &Self::flipped),
             []() -> scriptrt::ManagedObject*
             {
                 return scriptrt::ObsoleteAttribute::New(
                     "CharacterInfo.flipped is deprecated. Use uvBottomLeft, uvBottomRight, uvTopRight or uvTopLeft "
                     "instead, which will be correct regardless of orientation.");
             });
    c.AddMethod<&Self::get_advance>("get_advance");
    c.AddMethod<&Self::get_minX>("get_minX");
    c.AddMethod<&Self::get_maxX>("get_maxX");
    c.AddMethod<&Self::get_minY>("get_minY");
    c.AddMethod<&Self::get_maxY>("get_maxY");
    c.AddMethod<&Self::get_uvBottomLeft>("get_uvBottomLeft");
    c.AddMethod<&Self::get_uvBottomRight>("get_uvBottomRight");
    c.AddMethod<&Self::get_uvTopRight>("get_uvTopRight");
    c.AddMethod<&Self::get_uvTopLeft>("get_uvTopLeft");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::FontStyle, FontStyle, "VantoEngine.dll", "VantoEngine", "FontStyle")
{
    c.EnumValue("Normal", 0);
    c.EnumValue("Bold", 1);
    c.EnumValue("Italic", 2);
    c.EnumValue("BoldAndItalic", 3);
}
