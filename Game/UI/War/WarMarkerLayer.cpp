#include "Game/UI/War/WarMarkerLayer.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace Game
{
VantoEngine::GameObject* WarMarkerLayer::FindMarker(const Nation* nation) const
{
    VantoEngine::GameObject* const* found = markers.Find(nation);
    return found != nullptr && VantoEngine::IsAlive(*found) ? *found : nullptr;
}

void WarMarkerLayer::SetUp()
{
    NationComponent::SetUp();
    get_transform()->SetAsFirstSibling();
}

void WarMarkerLayer::SetMarker(Nation* nation, bool wanted)
{
    VantoEngine::GameObject* present = FindMarker(nation);
    if (wanted && present == nullptr && VantoEngine::IsAlive(markerPrefab) && VantoEngine::IsAlive(markerRoot))
    {
        VantoEngine::GameObject* marker = VantoEngine::Object::Instantiate(markerPrefab);
        marker->get_transform()->SetParent(markerRoot->get_transform(), false);
        marker->get_transform()->set_localPosition({0.0f, 0.0f, 0.0f});
        // Never at the layer's origin, the screen's centre: over the capital, or hidden until it shows.
        marker->SetActive(PlaceOverCapital(marker, nation));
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

void WarMarkerLayer::LateUpdate()
{
    for (const auto& [nation, marker] : markers)
        if (VantoEngine::IsAlive(marker))
            SetActiveIfChanged(marker, PlaceOverCapital(marker, nation));
}

bool WarMarkerLayer::PlaceOverCapital(VantoEngine::GameObject* marker, const Nation* nation)
{
    const GameSession* session = GameSession::GetCurrent();
    const MapCameraController* map = session != nullptr ? session->GetMapCamera() : nullptr;
    VantoEngine::Camera* camera =
        VantoEngine::IsAlive(const_cast<MapCameraController*>(map)) ? map->GetCamera() : nullptr;
    const ProvinceView* capital = Nation::IsAlive(nation) ? nation->GetCapitalView() : nullptr;
    if (!VantoEngine::IsAlive(camera) || capital == nullptr)
        return false;
    const VantoEngine::Vector3 screen = camera->WorldToScreenPoint(capital->GetAnchorPosition());
    if (!(screen.z > 0.0f))
        return false;
    // The layer lies on an overlay canvas, whose world units are the screen's pixels.
    marker->get_transform()->set_position({screen.x, screen.y, 0.0f});
    return true;
}

SCRIPTRT_CLASS(WarMarkerLayer, "Game.dll", "Game", "WarMarkerLayer", NationComponent)
{
    c.AddField("markerPrefab", &WarMarkerLayer::markerPrefab);
    c.AddField("markerRoot", &WarMarkerLayer::markerRoot);
    c.AddMethod<&WarMarkerLayer::LateUpdate>("LateUpdate");
}
} // namespace Game
