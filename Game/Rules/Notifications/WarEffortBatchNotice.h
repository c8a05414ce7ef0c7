#pragma once

// The player's alert (kind 0, category 2, type id 39) that a war-effort batch (an army's recruitment
// order) is running; it carries the batch, so the HUD's icon of it shows its amount, due date and
// progress. It stays while the batch runs in its nation's army.

#include <cstdint>

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class ArmyOrder;

class WarEffortBatchNotice : public Notification
{
    SCRIPTRT_MANAGED_CLASS(WarEffortBatchNotice)
public:
    static constexpr int32_t kCategory = 2;
    static constexpr int32_t kTypeId = 39;

    static WarEffortBatchNotice* New(ArmyOrder* batch);
    // The notification as this class; null for null and for another class.
    static WarEffortBatchNotice* Of(Notification* notification);

    // Done once the batch was closed, has no day left or has left its army's list.
    void Update() override;

    ArmyOrder* GetBatch() const { return batch; }

    ArmyOrder* batch = nullptr;
};
} // namespace Game
