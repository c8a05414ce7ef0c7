#pragma once

// The map's war markers: one marker at the capital of a nation losing a front, made and removed by
// the fronts. The manager is a scene behaviour; without one no marker is made. Headless the markers
// are only their positions.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace Game
{
class WarMarker : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarMarker)
public:
    VantoEngine::Vector3 position;
};

class WarMarkers : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarMarkers)
public:
    // The scene's manager while one is awake; null otherwise.
    static WarMarkers* GetInstance();

    void Awake();
    void OnDestroy();

    // A marker at the position; the two leading numbers select the marker's look (0, 0: the war
    // marker).
    WarMarker* CreateMarker(int32_t look, int32_t variant, float x, float y, float z);
    // Nothing for a marker this manager did not make.
    void RemoveMarker(WarMarker* marker);
    const GameList<WarMarker*>& GetMarkers() const { return markers; }
    // Made by this manager and not removed (a marker of a manager destroyed since is not).
    bool Holds(const WarMarker* marker) const;

private:
    GameList<WarMarker*> markers;
};
} // namespace Game
