#pragma once

// One started rebellion's war and the peace terms collected for it, kept for the two answers the
// screens may give: the player's confirmation makes and starts the rebel front, and the notification's
// button looks at the attacker.

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
class PeaceTerm;
class RebellionManager;
class War;

class RebellionStartContext : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(RebellionStartContext)
public:
    static RebellionStartContext* New(War* war, const GameList<PeaceTerm*>& terms, RebellionManager* manager);

    // The rebel front with the collected terms, started; once, and only while the war still runs
    // without a front.
    void Confirm();
    // The notification's button: the rebellion manager's look at the war's attacker.
    bool Open() override;

    War* GetWar() const { return war; }
    const GameList<PeaceTerm*>& GetTerms() const { return terms; }

private:
    War* war = nullptr;
    GameList<PeaceTerm*> terms;
    RebellionManager* manager = nullptr;
};
} // namespace Game
