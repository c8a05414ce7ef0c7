/*
 * Puts a recoloured, shifted copy of a mesh in front of the mesh in drawing order. ModifyMesh
 * pulls the triangle vertices into a pooled list, AddShadowNoAlloc doubles them there, and the
 * helper is emptied and refilled from the result. The setters only store a value and dirty the
 * graphic's vertices; the shadow itself is made in ModifyMesh.
 */
#include "UILibrary/Effects/Shadow.h"

#include <algorithm>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
// Registered below as the script constructor; it repeats the header's member initialisers, so a
// changed default has to be changed in both places.
void Shadow::Construct()
{
    m_EffectColor = Color{0.0f, 0.0f, 0.0f, 0.5f};
    m_EffectDistance = Vector2{1.0f, -1.0f};
    m_UseGraphicAlpha = true;
}

void Shadow::set_effectColor(Color value)
{
    m_EffectColor = value;
    SetGraphicVerticesDirty();
}

void Shadow::set_effectDistance(Vector2 value)
{
    // Clamping comes before the comparison, so setting x to 1000 while 600 is stored, with y
    // unchanged, compares equal and dirties nothing.
    const Vector2 clamped{std::clamp(value.x, -kShadowMaxEffectDistance, kShadowMaxEffectDistance),
                          std::clamp(value.y, -kShadowMaxEffectDistance, kShadowMaxEffectDistance)};
    if (m_EffectDistance == clamped)
        return;
    m_EffectDistance = clamped;
    SetGraphicVerticesDirty();
}

void Shadow::set_useGraphicAlpha(bool value)
{
    m_UseGraphicAlpha = value;
    SetGraphicVerticesDirty();
}

void Shadow::AddShadowNoAlloc(scriptrt::List<UIVertex>* verts, Color32 color, int32_t start, int32_t end, float x,
                              float y)
{
    const int32_t needed = verts->Count() + end - start;
    if (verts->get_Capacity() < needed)
        verts->set_Capacity(needed);
    for (int32_t i = start; i < end; ++i)
    {
        // v is a copy: the unmodified vertex is appended first, and the edits below reach slot i
        // only with the final write.
        UIVertex v = (*verts)[i];
        verts->Add(v);
        v.position.x += x;
        v.position.y += y;
        Color32 c = color;
        // Slot i still holds the original vertex here, so its own alpha scales the shadow's: 128 *
        // 128 / 255 gives 64. The quotient cannot exceed 255, so it fits the byte.
        if (m_UseGraphicAlpha)
            c.a = static_cast<uint8_t>(static_cast<int32_t>(color.a) * static_cast<int32_t>((*verts)[i].color.a) / 255);
        v.color = c;
        (*verts)[i] = v;
    }
}

void Shadow::ModifyMesh(VertexHelper* helper)
{
    if (!IsActive())
        return;
    scriptrt::List<UIVertex>* list = ListRecycler<UIVertex>::Acquire();
    helper->GetTriangleStream(list);
    // The count is taken before the call, so the loop covers the original vertices and not the
    // copies it appends.
    AddShadowNoAlloc(list, Color32::FromColor(m_EffectColor), 0, list->Count(), m_EffectDistance.x, m_EffectDistance.y);
    helper->Clear();
    helper->AddTriangleStream(list);
    ListRecycler<UIVertex>::Recycle(list);
}

SCRIPTRT_CLASS(Shadow, kUIAssembly, kUINamespace, "Shadow", BaseMeshEffect)
{
    using Self = Shadow;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Effects/Shadow"), 14); });
    MarkSerialized(c.AddField("m_EffectColor", &Self::m_EffectColor, kFieldPrivate));
    MarkSerialized(c.AddField("m_EffectDistance", &Self::m_EffectDistance, kFieldPrivate));
    MarkSerialized(c.AddField("m_UseGraphicAlpha", &Self::m_UseGraphicAlpha, kFieldPrivate));

    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_effectColor>("get_effectColor");
    c.AddMethod<&Self::set_effectColor>("set_effectColor");
    c.AddMethod<&Self::get_effectDistance>("get_effectDistance");
    c.AddMethod<&Self::set_effectDistance>("set_effectDistance");
    c.AddMethod<&Self::get_useGraphicAlpha>("get_useGraphicAlpha");
    c.AddMethod<&Self::set_useGraphicAlpha>("set_useGraphicAlpha");
    c.AddMethod<&Self::AddShadowNoAlloc>("AddShadowNoAlloc");
    c.AddMethod<&Self::AddShadow>("AddShadow");
    // The cast picks the VertexHelper overload, since the header's using declaration brings the
    // base class's ModifyMesh into scope as well.
    c.AddMethod<static_cast<void (Self::*)(VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh", kVirtual);
}
} // namespace VantoEngine::UI
