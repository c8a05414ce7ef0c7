#pragma once

// The HUD's row of notification icons beside the war-effort button: one icon per pending alert that one
// of its icon prefabs shows (the first prefab whose class takes the alert), made when the alert is filed
// and dropped once the manager no longer holds it, it was dismissed or it has expired; and its standing
// icons, bound to no alert, each shown while its class Shows no alert. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace Game
{
class Notification;
class NotificationIcon;

class NotificationIconStrip : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NotificationIconStrip)
public:
    // Scene data: the icon prefabs, asked in order.
    scriptrt::List<NotificationIcon*>* iconPrefabs = nullptr;
    scriptrt::List<NotificationIcon*>* standingIcons = nullptr;
    VantoEngine::Transform* container = nullptr;
    // State: the shown icons, in filing order.
    GameList<NotificationIcon*> icons;

    void Update() { Refresh(); }
    void Refresh();
    const GameList<NotificationIcon*>& GetIcons() const { return icons; }

private:
    bool IsShown(const Notification* notice) const;
    void Add(NotificationIcon* prefab, Notification* notice);
};
} // namespace Game
