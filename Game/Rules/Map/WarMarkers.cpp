/*
 * Keeps the one live manager of war markers reachable and the list of markers it has made.
 * CreateMarker adds to that list, and RemoveMarker and Holds search it by pointer, so a marker
 * from another manager is never matched.
 */
#include "Game/Rules/Map/WarMarkers.h"

#include <algorithm>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
WarMarkers* s_WarMarkers = nullptr;
} // namespace

WarMarkers* WarMarkers::GetInstance()
{
    return VantoEngine::IsAlive(s_WarMarkers) ? s_WarMarkers : nullptr;
}

void WarMarkers::Awake()
{
    s_WarMarkers = this;
}

void WarMarkers::OnDestroy()
{
    // A manager that woke later has taken the pointer over and must keep it when this one goes.
    if (s_WarMarkers == this)
        s_WarMarkers = nullptr;
    markers.clear();
}

WarMarker* WarMarkers::CreateMarker(int32_t, int32_t, float x, float y, float z)
{
    auto* marker = static_cast<WarMarker*>(scriptrt::ObjectNew(WarMarker::StaticClass()));
    marker->position = {x, y, z};
    markers.push_back(marker);
    return marker;
}

void WarMarkers::RemoveMarker(WarMarker* marker)
{
    // An unknown or null marker gives end(), which erase must not receive.
    const auto found = std::find(markers.begin(), markers.end(), marker);
    if (found != markers.end())
        markers.erase(found);
}

bool WarMarkers::Holds(const WarMarker* marker) const
{
    return marker != nullptr && std::find(markers.begin(), markers.end(), marker) != markers.end();
}

SCRIPTRT_CLASS(WarMarker, "Game.dll", "Game", "WarMarker", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(WarMarkers, "Game.dll", "Game", "WarMarkers", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&WarMarkers::Awake>("Awake");
    c.AddMethod<&WarMarkers::OnDestroy>("OnDestroy");
}
} // namespace Game
