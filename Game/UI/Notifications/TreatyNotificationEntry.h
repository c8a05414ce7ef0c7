#pragma once

// The tray's entry of a treaty alert: the other party's flag (followed while the entry lives, as a flag
// may change in play) and that party in the entry's nation view, the treaty's end date, and a tooltip of
// the style's text with the other party's name, the end date and the alert's body. Bound to any other
// alert it behaves as the plain entry. Main thread only.

#include "Game/UI/Notifications/NotificationEntry.h"

namespace Game
{
class NationFlagButton;
class PairRecordNotification;

class TreatyNotificationEntry : public NotificationEntry
{
    SCRIPTRT_MANAGED_CLASS(TreatyNotificationEntry)
public:
    // "{0} {1}": the end-date key's text, then the date.
    static constexpr const char* kEndDateFormat = "{0} {1}";

    // Scene data: the image whose override sprite shows the other party's flag.
    VantoEngine::UI::Image* flagImage = nullptr;
    // State.
    PairRecordNotification* treatyNotification = nullptr;
    scriptrt::String* endDateText = nullptr;
    // Found below the entry as it wakes; shows the treaty's other party.
    NationFlagButton* nationView = nullptr;

    void SetUp() override;
    void Init(Notification* shown) override;
    // The flag image follows the other party's flag.
    void RefreshView() override;
    // The style's tooltip text (else the entry's own key's, else the alert's title) filled with the other
    // party's name, one line per text line, then the end date and the body.
    bool FillTooltip() override;

    PairRecordNotification* GetTreatyNotification() const { return treatyNotification; }
    scriptrt::String* GetEndDateText() const { return endDateText; }
    NationFlagButton* GetNationView() const { return nationView; }

private:
    scriptrt::String* TooltipFormat() const;
};
} // namespace Game
