#include "UILibrary/EventSystem/RaycastResult.h"

#include <string>

#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventText.h"
#include "UILibrary/EventSystem/RaycasterBase.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
bool RaycastResult::get_isValid() const
{
    return IsAlive(raycaster) && IsAlive(m_GameObject);
}

void RaycastResult::Clear()
{
    *this = RaycastResult();
    worldNormal = Vector3::get_up();
}

scriptrt::String* RaycastResult::ToString() const
{
    if (!get_isValid())
        return scriptrt::StringNew("(no hit)");
    std::string text;
    EventTextAppend(text, "gameObject: ", EventTextOf(m_GameObject));
    EventTextAppend(text, "\nraycaster: ", EventTextOf(raycaster));
    EventTextAppend(text, "\ndistance: ", EventTextOf(distance));
    EventTextAppend(text, "\nindex: ", EventTextOf(index));
    EventTextAppend(text, "\ndepth: ", EventTextOf(depth));
    EventTextAppend(text, "\nworldNormal: ", EventTextOf(worldNormal));
    EventTextAppend(text, "\nworldPosition: ", EventTextOf(worldPosition));
    EventTextAppend(text, "\nscreenPosition: ", EventTextOf(screenPosition));
    EventTextAppend(text, "\nraycaster sortOrderPriority: ", EventTextOf(raycaster->get_sortOrderPriority()));
    EventTextAppend(text, "\nraycaster renderOrderPriority: ", EventTextOf(raycaster->get_renderOrderPriority()));
    EventTextAppend(text, "\nsortingLayer: ", EventTextOf(sortingLayer));
    EventTextAppend(text, "\nsortingOrder: ", EventTextOf(sortingOrder));
    return scriptrt::StringNew(text.c_str());
}

SCRIPTRT_VALUE_TYPE(RaycastResult, kUIAssembly, kUINamespace, "RaycastResult")
{
    using Self = RaycastResult;
    c.AddField("m_GameObject", &Self::m_GameObject, scriptrt::kFieldPrivate);
    c.AddField("raycaster", &Self::raycaster);
    c.AddField("distance", &Self::distance);
    c.AddField("index", &Self::index);
    c.AddField("depth", &Self::depth);
    c.AddField("sortingLayer", &Self::sortingLayer);
    c.AddField("sortingOrder", &Self::sortingOrder);
    c.AddField("worldPosition", &Self::worldPosition);
    c.AddField("worldNormal", &Self::worldNormal);
    c.AddField("screenPosition", &Self::screenPosition);
    c.AddMethod<&Self::get_gameObject>("get_gameObject");
    c.AddMethod<&Self::set_gameObject>("set_gameObject");
    c.AddMethod<&Self::get_isValid>("get_isValid");
    c.AddMethod<&Self::Clear>("Clear");
    c.AddMethod<&Self::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine::UI
