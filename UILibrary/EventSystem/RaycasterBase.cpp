#include "UILibrary/EventSystem/RaycasterBase.h"

#include <string>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ObsoleteMember.h"
#include "UILibrary/EventSystem/EventText.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/EventSystem/RaycasterRegistry.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
constexpr char kRaycasterPriorityObsolete[] = "Please use sortOrderPriority and renderOrderPriority";
} // namespace

void RaycasterBase::Raycast(PointerEventData*, RaycastResultList*) {}

void RaycasterBase::OnEnable()
{
    WidgetBehaviour::OnEnable();
    RaycasterRegistry::Add(this);
}

void RaycasterBase::OnDisable()
{
    RaycasterRegistry::Remove(this);
    WidgetBehaviour::OnDisable();
}

scriptrt::String* RaycasterBase::ToString()
{
    std::string text;
    EventTextAppend(text, "gameObject: ", EventTextOf(get_gameObject()));
    EventTextAppend(text, "\nraycastCamera: ", EventTextOf(get_raycastCamera()));
    EventTextAppend(text, "\nsortOrderPriority: ", EventTextOf(get_sortOrderPriority()));
    EventTextAppend(text, "\nrenderOrderPriority: ", EventTextOf(get_renderOrderPriority()));
    return scriptrt::StringNew(text.c_str());
}

SCRIPTRT_CLASS(RaycasterBase, kUIAssembly, kUINamespace, "RaycasterBase", WidgetBehaviour)
{
    using Self = RaycasterBase;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Abstract();
    c.AddMethod<&Self::Raycast>("Raycast", kVirtual);
    c.AddMethod<&Self::get_raycastCamera>("get_raycastCamera", kVirtual);
    MarkObsolete<kRaycasterPriorityObsolete>(c.AddMethod<&Self::get_priority>("get_priority", kVirtual));
    c.AddMethod<&Self::get_sortOrderPriority>("get_sortOrderPriority", kVirtual);
    c.AddMethod<&Self::get_renderOrderPriority>("get_renderOrderPriority", kVirtual);
    c.AddMethod<&Self::ToString>("ToString", kVirtual);
}
} // namespace VantoEngine::UI
