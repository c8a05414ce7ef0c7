#pragma once

// The tray's entry of a secession chain's alert while the chain is active: the chain's alert icon and a
// tooltip of its alert text. Bound to any other alert it behaves as the plain entry.

#include "Game/UI/Notifications/NotificationEntry.h"

namespace Game
{
class SecessionChain;
class SecessionChainNotification;

class WarAlertEntry : public NotificationEntry
{
    SCRIPTRT_MANAGED_CLASS(WarAlertEntry)
public:
    // State: the alert when it is a chain's, and its chain (the alert's subject).
    SecessionChainNotification* alert = nullptr;
    SecessionChain* subject = nullptr;

    void Init(Notification* shown) override;
    bool FillTooltip() override;

    SecessionChainNotification* GetAlert() const { return alert; }
    SecessionChain* GetSubject() const { return subject; }
};
} // namespace Game
