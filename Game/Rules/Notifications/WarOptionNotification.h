#pragma once

// The player's alert about an entry of a nation's war options (kind 0, category 1, type id 30): done
// once the entry is gone, reports itself finished or its count has run out. Its click carries the
// entry, the owning nation's war-option module and the panel manager for the war-option window, which
// this game does not have yet: it opens nothing.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class PanelManager;
class WarOptionEntry;
class WarOptionModule;

class WarOptionAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(WarOptionAction)
public:
    static WarOptionAction* New(WarOptionEntry* entry);

    WarOptionEntry* entry = nullptr;
    WarOptionModule* module = nullptr;
    PanelManager* panels = nullptr;
};

class WarOptionNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(WarOptionNotification)
public:
    static constexpr int32_t kCategory = 1;
    static constexpr int32_t kTypeId = 30;

    static WarOptionNotification* New(WarOptionEntry* entry);

    void CheckDone();
    void Update() override { CheckDone(); }
    WarOptionEntry* GetEntry() const { return entry; }
    void SetEntry(WarOptionEntry* value) { entry = value; }

    WarOptionEntry* entry = nullptr;
};
} // namespace Game
