/*
 * Draws one texture, or the part of it that a uv rectangle selects, as a single quad over the
 * graphic's pixel-aligned rect. The setters mark what a changed value affects as dirty, and
 * OnPopulateMesh then turns the stored values into vertices. Drawing and native sizing both ask
 * get_mainTexture for the texture, so its fallbacks apply to both. The block at the end registers
 * the class, its fields and its methods with the script runtime.
 */
#include "UILibrary/Graphics/RawImage.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// A second name handed to MarkSerialized for m_Texture, beside the field's own.
constexpr char kRawImageFormerTexture[] = "m_Tex";
} // namespace

void RawImage::Construct()
{
    // The whole texture, until a caller selects less.
    m_UVRect = Rect::New(0.0f, 0.0f, 1.0f, 1.0f);
    ClippableGraphic::Construct();
    set_usesLegacyMeshPath(false);
}

void RawImage::set_texture(Texture* value)
{
    if (Object::op_Equality(m_Texture, value))
        return;
    m_Texture = value;
    SetVerticesDirty();
    // A new texture concerns the material too, whereas set_uvRect only moves uvs and leaves the
    // material alone.
    SetMaterialDirty();
}

void RawImage::set_uvRect(Rect value)
{
    if (m_UVRect == value)
        return;
    m_UVRect = value;
    SetVerticesDirty();
}

// A destroyed texture counts as none: next comes the material's texture, then the shared white
// one.
Texture* RawImage::get_mainTexture()
{
    if (IsAlive(m_Texture))
        return m_Texture;
    Material* material = get_material();
    if (IsAlive(material) && IsAlive(material->get_mainTexture()))
        return material->get_mainTexture();
    return s_WhiteTexture;
}

void RawImage::SnapToNativeSize()
{
    Texture* texture = get_mainTexture();
    if (!IsAlive(texture))
        return;
    // Only the selected part counts: half the width of a 256-pixel texture gives 128.
    const int32_t w = Mathf::RoundToInt(static_cast<float>(texture->get_width()) * m_UVRect.m_Width);
    const int32_t h = Mathf::RoundToInt(static_cast<float>(texture->get_height()) * m_UVRect.m_Height);
    RectTransform* rect = get_rectTransform();
    // The anchors are brought together first, because sizeDelta is the plain size only when they
    // coincide.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2{static_cast<float>(w), static_cast<float>(h)});
}

void RawImage::OnPopulateMesh(VertexHelper* helper)
{
    Texture* texture = get_mainTexture();
    // Cleared before the check, so a missing texture leaves an empty mesh and not the previous
    // one.
    helper->Clear();
    if (!IsAlive(texture))
        return;
    const Rect r = GetPixelAlignedRect();
    const float left = r.m_XMin;
    const float bottom = r.m_YMin;
    const float right = r.m_XMin + r.m_Width;
    const float top = r.m_YMin + r.m_Height;
    const Vector2 texel = texture->get_texelSize();
    // This is 1 when a texel is exactly one over the width, which leaves the uvs unchanged; any
    // other texel size scales them.
    const float sx = static_cast<float>(texture->get_width()) * texel.x;
    const float sy = static_cast<float>(texture->get_height()) * texel.y;
    const float uMin = m_UVRect.m_XMin * sx;
    const float uMax = (m_UVRect.m_XMin + m_UVRect.m_Width) * sx;
    const float vMin = m_UVRect.m_YMin * sy;
    const float vMax = (m_UVRect.m_YMin + m_UVRect.m_Height) * sy;
    const Color32 color = Color32::FromColor(get_color());
    helper->AddVertex(Vector3{left, bottom, 0.0f}, color, Vector2{uMin, vMin});
    helper->AddVertex(Vector3{left, top, 0.0f}, color, Vector2{uMin, vMax});
    helper->AddVertex(Vector3{right, top, 0.0f}, color, Vector2{uMax, vMax});
    helper->AddVertex(Vector3{right, bottom, 0.0f}, color, Vector2{uMax, vMin});
    helper->AddTriangle(0, 1, 2);
    helper->AddTriangle(2, 3, 0);
}

SCRIPTRT_CLASS(RawImage, kUIAssembly, kUINamespace, "RawImage", ClippableGraphic)
{
    using Self = RawImage;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Raw Image"), 12); });
    MarkSerialized<kRawImageFormerTexture>(c.AddField("m_Texture", &Self::m_Texture, kFieldPrivate));
    MarkSerialized(c.AddField("m_UVRect", &Self::m_UVRect, kFieldPrivate));

    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_texture>("get_texture");
    c.AddMethod<&Self::set_texture>("set_texture");
    c.AddMethod<&Self::get_uvRect>("get_uvRect");
    c.AddMethod<&Self::set_uvRect>("set_uvRect");
    c.AddMethod<&Self::get_mainTexture>("get_mainTexture", kVirtual);
    c.AddMethod<&Self::SnapToNativeSize>("SnapToNativeSize", kVirtual);
    // The cast picks the overload that takes a VertexHelper.
    c.AddMethod<static_cast<void (Self::*)(VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh", kVirtual);
}
} // namespace VantoEngine::UI
