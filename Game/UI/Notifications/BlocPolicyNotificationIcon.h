#pragma once

// The HUD icon of the policy (a bloc project) the player's bloc is establishing: it fills as the days
// pass, shows the policy's icon, names the policy and the days left in its tooltip, and asks on a tap
// whether to abandon the policy. The policy is always the bloc manager's one in progress; the icon keeps
// none of its own. On the last day it marks its notice done. Main thread only.

#include "Game/UI/Notifications/NotificationIcon.h"

namespace Game
{
class BlocManager;
class BlocProject;

class BlocPolicyNotificationIcon : public NotificationIcon
{
    SCRIPTRT_MANAGED_CLASS(BlocPolicyNotificationIcon)
public:
    // State.
    scriptrt::String* daysText = nullptr; // the days-left caption, looked up once

    bool Shows(Notification* notice) override;
    void Setup(Notification* bound) override;
    void Refresh() override;
    bool ShowTooltip() override;
    void Click() override;
    // The question's answers: the first cancels the policy in progress; the second leaves it running.
    void OnConfirmCancel();

    // The session's bloc manager's policy in progress; none without one.
    static BlocProject* GetPolicy();
    static scriptrt::String* PolicyName(const BlocProject& policy);
};
} // namespace Game
