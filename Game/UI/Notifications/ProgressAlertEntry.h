#pragma once

// The tray's entry of a province's alert on its way to secession: the chain's province picture as its icon,
// a bar of the province's progress with the chain's rebel emblem beside it, and a tooltip of the chain's
// province text with the province's name. Once the progress reaches 100 (or the province is decided) the
// alert is done and the tray drops the entry. Bound to any other alert it behaves as the plain entry.

#include "Game/UI/Notifications/NotificationEntry.h"

namespace VantoEngine::UI
{
class Slider;
} // namespace VantoEngine::UI

namespace Game
{
class SecessionChain;
class SecessionProvinceNotification;

class ProgressAlertEntry : public NotificationEntry
{
    SCRIPTRT_MANAGED_CLASS(ProgressAlertEntry)
public:
    // Scene data.
    VantoEngine::UI::Slider* progressSlider = nullptr;
    VantoEngine::UI::Image* secondIcon = nullptr;
    // State: the alert when it is a province's, and its record's chain.
    SecessionProvinceNotification* alert = nullptr;
    SecessionChain* definition = nullptr;

    void Init(Notification* shown) override;
    // The bar follows the progress (written only when it differs), then the alert tests whether it is done.
    void RefreshView() override;
    bool FillTooltip() override;

    SecessionProvinceNotification* GetAlert() const { return alert; }
    SecessionChain* GetDefinition() const { return definition; }
};
} // namespace Game
