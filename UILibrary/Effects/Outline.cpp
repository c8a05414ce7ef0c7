/*
 * Builds an outline by running the inherited shadow step four times over one pooled vertex list,
 * each pass working on the untouched copies that the pass before it appended. Colour, distance and
 * alpha handling come from Shadow's fields, so the class registers no field of its own.
 */
#include "UILibrary/Effects/Outline.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void Outline::ModifyMesh(VertexHelper* helper)
{
    if (!IsActive())
        return;
    scriptrt::List<UIVertex>* list = ListRecycler<UIVertex>::Acquire();
    helper->GetTriangleStream(list);
    const int32_t n = list->Count();
    // Reserving all five sets here means none of the four passes has to grow the list.
    if (list->get_Capacity() < 5 * n)
        list->set_Capacity(5 * n);
    const Color32 color = Color32::FromColor(m_EffectColor);
    const Vector2 d = m_EffectDistance;
    // With n = 6, this pass turns 0..5 into a shadow and appends clean copies at 6..11, which the
    // next pass takes; after the fourth, the clean mesh is 24..29, last in the list.
    AddShadowNoAlloc(list, color, 0, n, d.x, d.y);
    AddShadowNoAlloc(list, color, n, 2 * n, d.x, -d.y);
    AddShadowNoAlloc(list, color, 2 * n, 3 * n, -d.x, d.y);
    AddShadowNoAlloc(list, color, 3 * n, 4 * n, -d.x, -d.y);
    helper->Clear();
    helper->AddTriangleStream(list);
    ListRecycler<UIVertex>::Recycle(list);
}

SCRIPTRT_CLASS(Outline, kUIAssembly, kUINamespace, "Outline", Shadow)
{
    using Self = Outline;
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Effects/Outline"), 15); });
    c.AddMethod<static_cast<void (Self::*)(VertexHelper*)>(&Self::ModifyMesh)>(
        "ModifyMesh", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine::UI
