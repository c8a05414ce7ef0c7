#include "ScriptingAPI/IMGUI/TextMesh.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<scriptrt::String*(TextMesh*)> s_TextMeshGetText("VantoEngine.TextMesh::get_text()");
const Binding::InternalCall<void(TextMesh*, scriptrt::String*)>
    s_TextMeshSetText("VantoEngine.TextMesh::set_text(System.String)");
const Binding::InternalCall<Font*(TextMesh*)> s_TextMeshGetFont("VantoEngine.TextMesh::get_font()");
const Binding::InternalCall<void(TextMesh*, Font*)>
    s_TextMeshSetFont("VantoEngine.TextMesh::set_font(VantoEngine.Font)");
const Binding::InternalCall<void(TextMesh*, int32_t)>
    s_TextMeshSetFontSize("VantoEngine.TextMesh::set_fontSize(System.Int32)");
const Binding::InternalCall<void(TextMesh*, int32_t)>
    s_TextMeshSetAnchor("VantoEngine.TextMesh::set_anchor(VantoEngine.TextAnchor)");
const Binding::InternalCall<void(TextMesh*, Color*)>
    s_TextMeshGetColor("VantoEngine.TextMesh::INTERNAL_get_color(VantoEngine.Color&)");
const Binding::InternalCall<void(TextMesh*, const Color*)>
    s_TextMeshSetColor("VantoEngine.TextMesh::INTERNAL_set_color(VantoEngine.Color&)");
} // namespace

scriptrt::String* TextMesh::get_text()
{
    return s_TextMeshGetText(this);
}
void TextMesh::set_text(scriptrt::String* value)
{
    s_TextMeshSetText(this, value);
}
Font* TextMesh::get_font()
{
    return s_TextMeshGetFont(this);
}
void TextMesh::set_font(Font* value)
{
    s_TextMeshSetFont(this, value);
}
void TextMesh::set_fontSize(int32_t value)
{
    s_TextMeshSetFontSize(this, value);
}
void TextMesh::set_anchor(int32_t value)
{
    s_TextMeshSetAnchor(this, value);
}
Color TextMesh::get_color()
{
    Color color{};
    s_TextMeshGetColor(this, &color);
    return color;
}
void TextMesh::set_color(Color value)
{
    s_TextMeshSetColor(this, &value);
}

SCRIPTRT_CLASS(TextMesh, "VantoEngine.dll", "VantoEngine", "TextMesh", Component)
{
    using Self = TextMesh;
    c.Sealed();
    c.AddMethod<&Self::get_text>("get_text");
    c.AddMethod<&Self::set_text>("set_text");
    c.AddMethod<&Self::get_font>("get_font");
    c.AddMethod<&Self::set_font>("set_font");
    c.AddMethod<&Self::set_fontSize>("set_fontSize");
    c.AddMethod<&Self::set_anchor>("set_anchor");
    c.AddMethod<&Self::get_color>("get_color");
    c.AddMethod<&Self::set_color>("set_color");
}
} // namespace VantoEngine
