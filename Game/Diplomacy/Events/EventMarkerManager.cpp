#include "Game/Diplomacy/Events/EventMarkerManager.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
EventMarkerManager* EventMarkerManager::New()
{
    auto* manager = static_cast<EventMarkerManager*>(scriptrt::ObjectNew(StaticClass()));
    manager->modes = scriptrt::List<int32_t>::New();
    return manager;
}

scriptrt::List<int32_t>* EventMarkerManager::GetModes()
{
    if (modes == nullptr)
        modes = scriptrt::List<int32_t>::New();
    return modes;
}

void EventMarkerManager::OnMapModeChanged(int32_t mode)
{
    visible = false;
    scriptrt::List<int32_t>* list = GetModes();
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        if ((*list)[i] == mode)
            visible = true;
    }
}

SCRIPTRT_CLASS(EventMarkerManager, "Game.dll", "Game", "EventMarkerManager", scriptrt::ManagedObject)
{
    c.AddField("modes", &EventMarkerManager::modes);
}
} // namespace Game
