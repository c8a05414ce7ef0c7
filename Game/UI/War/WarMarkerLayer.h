#pragma once

// The map layer of the war markers: one marker per nation whose army is active, an instance of the
// marker prefab under the marker root, made when wanted and destroyed when no longer wanted, and kept over
// its nation's capital as the map camera shows it (hidden while the capital is off the screen or unknown).
// The root shows only while the layer holds markers; the layer lies under the windows of its canvas. The war module
// host sets the markers through its screen hook; the first layer of the war module window is the one it reaches.

#include <cstdint>

#include "Game/Model/Base/OrderedMap.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class Nation;

class WarMarkerLayer : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WarMarkerLayer)
public:
    // Scene data.
    VantoEngine::GameObject* markerPrefab = nullptr;
    VantoEngine::GameObject* markerRoot = nullptr;

    // A map layer: it goes under every window of its canvas.
    void SetUp() override;
    void SetMarker(Nation* nation, bool wanted);
    // Engine message: each marker moved over its nation's capital, once the map camera has moved.
    void LateUpdate();
    VantoEngine::GameObject* FindMarker(const Nation* nation) const;
    int32_t GetMarkerCount() const { return markers.Count(); }

private:
    // The marker over the nation's capital on the screen; false (nothing moved) without a capital or a map
    // camera, or with the capital behind the camera.
    static bool PlaceOverCapital(VantoEngine::GameObject* marker, const Nation* nation);

    OrderedMap<const Nation*, VantoEngine::GameObject*> markers;
};
} // namespace Game
