#pragma once

// What the player hears of wars, posted to the session's notification manager when there is one (and
// nothing without it): a declaration between two computer nations as an alert carrying a message
// whose button looks at the attacker, the declaration and the end of a war and a truce between two
// leaders as dated reports. A party in a bloc is named by its bloc in the end and truce reports.

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class Nation;
class War;

// The declaration message's button: the map looks at the attacker's capital.
class WarFocusAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(WarFocusAction)
public:
    static WarFocusAction* New(War* war);
    // The map camera glides to the attacker's capital (WarManager::FocusAttackerCapital).
    bool Open() override;

    War* war = nullptr; // whose attacker's capital the camera is to look at
};

namespace WarNotices
{
// The message's popup style and the alert's category, as the notification screens group them.
constexpr int32_t kDeclarationStyle = 33;
constexpr int32_t kDeclarationCategory = 5;

void PostDeclarationAlert(War* war, Nation* attacker, Nation* defender);
void PostDeclarationReport(Nation* attacker, Nation* defender);
void PostEndReport(Nation* x, Nation* y);
void PostTruceReport(Nation* x, Nation* y);
// A treaty concluded or ended: the parties named by their blocs unless `useNationNames`; nothing when
// either is gone.
void PostTreatyReport(Nation* x, Nation* y, const char* titleKey, bool useNationNames);
} // namespace WarNotices
} // namespace Game
