#pragma once

// The HUD's row of war-effort batch icons beside the war-effort button: one icon per pending batch
// notice of the player's, made from the prefab when the notice is filed and dropped once the manager
// no longer holds it or it has expired. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace Game
{
class Notification;
class WarEffortBatchIcon;

class WarEffortBatchIconStrip : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarEffortBatchIconStrip)
public:
    // Scene data.
    WarEffortBatchIcon* iconPrefab = nullptr;
    VantoEngine::Transform* container = nullptr;
    // State: the shown icons, in filing order.
    GameList<WarEffortBatchIcon*> icons;

    void Update() { Refresh(); }
    void Refresh();
    const GameList<WarEffortBatchIcon*>& GetIcons() const { return icons; }

private:
    bool IsShown(const Notification* notice) const;
    void Add(Notification* notice);
};
} // namespace Game
