#include "Game/UI/War/WarMarkerLayer.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
VantoEngine::GameObject* WarMarkerLayer::FindMarker(const Nation* nation) const
{
    VantoEngine::GameObject* const* found = markers.Find(nation);
    return found != nullptr && VantoEngine::IsAlive(*found) ? *found : nullptr;
}

void WarMarkerLayer::SetMarker(Nation* nation, bool wanted)
{
    VantoEngine::GameObject* present = FindMarker(nation);
    if (wanted && present == nullptr && VantoEngine::IsAlive(markerPrefab) && VantoEngine::IsAlive(markerRoot))
    {
        VantoEngine::GameObject* marker = VantoEngine::Object::Instantiate(markerPrefab);
        marker->get_transform()->SetParent(markerRoot->get_transform(), false);
        marker->get_transform()->set_localPosition({0.0f, 0.0f, 0.0f});
        marker->SetActive(true);
        markers.Set(nation, marker);
    }
    else if (!wanted && markers.Contains(nation))
    {
        if (present != nullptr)
            VantoEngine::Object::Destroy(present);
        markers.Remove(nation);
    }
    if (VantoEngine::IsAlive(markerRoot))
        SetActiveIfChanged(markerRoot, markers.Count() > 0);
}

SCRIPTRT_CLASS(WarMarkerLayer, "Game.dll", "Game", "WarMarkerLayer", NationComponent)
{
    c.AddField("markerPrefab", &WarMarkerLayer::markerPrefab);
    c.AddField("markerRoot", &WarMarkerLayer::markerRoot);
}
} // namespace Game
