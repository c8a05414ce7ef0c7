#pragma once

// The HUD icon of a running war-effort batch of the player's: bound to its batch notice, it shows the
// batch's points and due date in its text and tooltip and its progress in the progress image; a tap
// runs the notice's action while the map is in an ordinary mode. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ArmyOrder;

class WarEffortBatchIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(WarEffortBatchIcon)
public:
    // Scene data.
    VantoEngine::UI::Text* textLabel = nullptr;
    // State.
    Notification* notice = nullptr;
    ArmyOrder* batch = nullptr;
    scriptrt::String* text = nullptr;

    // The player's batch notices.
    bool Shows(Notification* notice) override;
    // For a batch notice: its batch, and the kind's title filled with the points and the due date.
    void Setup(Notification* bound) override;
    bool ShowTooltip() override;
    // The progress image follows the batch.
    void Refresh() override;
    void OnShortcut();

    ArmyOrder* GetBatch() const { return batch; }
    scriptrt::String* GetText() const { return text; }
};
} // namespace Game
