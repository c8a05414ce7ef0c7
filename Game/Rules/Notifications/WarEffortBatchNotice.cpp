/*
 * Ties an alert to an army's recruitment order and ends it when the order stops running. Update
 * searches for the order in its nation's army each time.
 */
#include "Game/Rules/Notifications/WarEffortBatchNotice.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ArmyModule.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
WarEffortBatchNotice* WarEffortBatchNotice::New(ArmyOrder* batch)
{
    auto* notice = static_cast<WarEffortBatchNotice*>(scriptrt::ObjectNew(StaticClass()));
    notice->Init(0, kCategory, kTypeId);
    notice->batch = batch;
    notice->nation = batch != nullptr ? batch->nation : nullptr;
    return notice;
}

WarEffortBatchNotice* WarEffortBatchNotice::Of(Notification* notification)
{
    return dynamic_cast<WarEffortBatchNotice*>(notification);
}

void WarEffortBatchNotice::Update()
{
    const ArmyModule* army =
        batch != nullptr && batch->nation != nullptr ? ArmyModule::Of(batch->nation->GetKind24Module()) : nullptr;
    // Compared by pointer: an equal order in the list does not count.
    const bool listed =
        army != nullptr && std::find(army->orders.begin(), army->orders.end(), batch) != army->orders.end();
    // The listed test must come first: it is false for a null batch, which the later tests would
    // dereference. One day left keeps the alert, 0 ends it.
    if (!listed || batch->cancelled || batch->daysLeft <= 0)
        MarkDone(true);
}

SCRIPTRT_CLASS(WarEffortBatchNotice, "Game.dll", "Game", "WarEffortBatchNotice", Notification)
{
    c.AddField("batch", &WarEffortBatchNotice::batch);
}
} // namespace Game
