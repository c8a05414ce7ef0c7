// The natives of VantoEngine.TextMesh: its text, font, font size, anchor and colour.
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMesh.h"

namespace
{
using TextRendering::TextMesh;

ScriptingString* TextMesh_get_text(ScriptingObject* self)
{
    // The stored size is passed with the pointer, so the new string's length does not depend on
    // finding a terminator.
    const LabelledString& text = RequireNativeObject<TextMesh>(self)->GetText();
    return ScriptingStringNewLen(text.CStr(), text.Size());
}

void TextMesh_set_text(ScriptingObject* self, ICallString value)
{
    TextMesh* textMesh = RequireNativeObject<TextMesh>(self);
    // SetText takes a bare pointer and length, so the converted bytes must stay in a local that
    // outlives the call.
    const EngineString text = value.ToUTF8();
    textMesh->SetText(text.data(), text.size());
}

ScriptingObject* TextMesh_get_font(ScriptingObject* self)
{
    // GetFont falls back to the built-in font, so a component with no font set still reads back a
    // font here, not null.
    TextRendering::Font* font = RequireNativeObject<TextMesh>(self)->GetFont();
    return font != nullptr ? GetOrCreateScriptingWrapper(font) : nullptr;
}

void TextMesh_set_font(ScriptingObject* self, ScriptingObject* font)
{
    // The font travels as an instance ID, which the component keeps as a PPtr and resolves when it
    // needs the font.
    RequireNativeObject<TextMesh>(self)->SetFont(ScriptingObjectToInstanceID(font));
}

void TextMesh_set_fontSize(ScriptingObject* self, int32_t size)
{
    RequireNativeObject<TextMesh>(self)->SetFontSize(size);
}

void TextMesh_set_anchor(ScriptingObject* self, int32_t anchor)
{
    RequireNativeObject<TextMesh>(self)->SetAnchor(anchor);
}

void TextMesh_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf* out)
{
    *out = RequireNativeObject<TextMesh>(self)->GetColor().ToColorRGBAf();
}

// The float colour becomes 8 bits per channel before SetColor compares it, so a change too small
// to alter those bits causes no rebuild.
void TextMesh_INTERNAL_set_color(ScriptingObject* self, const ColorRGBAf* value)
{
    TextMesh* textMesh = RequireNativeObject<TextMesh>(self);
    textMesh->SetColor(ColorRGBA32(*value));
}

// The casts erase each signature, so the compiler cannot check a function against its script
// declaration; change both together.
const InternalCallEntry kTextMeshCalls[] = {
    {"get_text", reinterpret_cast<const void*>(&TextMesh_get_text)},
    {"set_text", reinterpret_cast<const void*>(&TextMesh_set_text)},
    {"get_font", reinterpret_cast<const void*>(&TextMesh_get_font)},
    {"set_font", reinterpret_cast<const void*>(&TextMesh_set_font)},
    {"set_fontSize", reinterpret_cast<const void*>(&TextMesh_set_fontSize)},
    {"set_anchor", reinterpret_cast<const void*>(&TextMesh_set_anchor)},
    {"INTERNAL_get_color", reinterpret_cast<const void*>(&TextMesh_INTERNAL_get_color)},
    {"INTERNAL_set_color", reinterpret_cast<const void*>(&TextMesh_INTERNAL_set_color)},
};
const InternalCallRegistrar s_TextMeshCalls("VantoEngine.TextMesh", kTextMeshCalls);
} // namespace
