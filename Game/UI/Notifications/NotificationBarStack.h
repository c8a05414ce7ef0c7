#pragma once

// The HUD's bars of alerts: at start, one bar from the bar prefab per channel record of the notification
// manager's style catalogue, in the catalogue's order, each set to its channel. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class NotificationManager;
class NotificationStyleCatalogue;

class NotificationBarStack : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NotificationBarStack)
public:
    // Scene data. The bar prefab, and the catalogue the HUD brings for a manager the scene gave none.
    VantoEngine::GameObject* barPrefab = nullptr;
    NotificationStyleCatalogue* hudCatalogue = nullptr;
    // State.
    NotificationManager* manager = nullptr;

    void Start();
};
} // namespace Game
