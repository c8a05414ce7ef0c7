#pragma once

// The HUD's bars of alerts: one bar from the bar prefab per channel record of the notification manager's
// style catalogue, in the catalogue's order, each set to its channel; made at start, or on the first frame
// the session has its manager (the HUD wakes before a game is under way). Main thread only.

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
    bool barsMade = false;

    void Start() { MakeBars(); }
    void Update();
    // Once: the bars, when the session has its manager.
    void MakeBars();
};
} // namespace Game
