#pragma once

// Tells the player of the treaties that involve it: the watcher keeps one alert per agreement of the
// war manager's list (the pair-record list) that names the player's nation, posted once when it is first
// seen and forgotten once the agreement has run out, so that the same agreement running again is
// announced again. The alert itself stays with the notification manager until its agreement ends.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationSource.h"

namespace Game
{
class AgreementRecord;
class AgreementRegistry;
class GameSession;
class NationDefinition;

// (also called TreatyNotification) Kind 0, category 1; its type id is the watcher's: 36 for a pact, 0 for
// a truce. Titled with the other nation and the days left.
class PairRecordNotification : public Notification
{
    SCRIPTRT_MANAGED_CLASS(PairRecordNotification)
public:
    static constexpr int32_t kCategory = 1;
    static constexpr int32_t kPactTypeId = 36;

    static PairRecordNotification* New(GameSession* session, Nation* player, WorldRegistry* registry,
                                       AgreementRecord* record);
    // Done once the agreement has run out or a nation of it is gone.
    void Update() override;
    // The definition of the party that is not the player: the second nation's when the first one's
    // definition bears the player's name, else the first one's (none without a record or a definition).
    void ResolveDefinition();
    AgreementRecord* GetRecord() const { return record; }
    AgreementRecord* GetTreaty() const { return record; }
    // The party of the treaty that is not the player (none without a record).
    Nation* GetOtherNation() const;
    // The flag of the other party's definition, read anew on each call (a flag may change in play); none
    // without that party, its definition or a flag.
    VantoEngine::Sprite* GetOtherNationFlag() const;
    // The display name of the other party's definition; empty without one.
    scriptrt::String* GetOtherNationName() const;
    GameSession* GetSession() const { return session; }
    Nation* GetPlayer() const { return player; }
    WorldRegistry* GetRegistry() const { return registry; }
    NationDefinition* GetDefinition() const { return definition; }

    GameSession* session = nullptr;
    Nation* player = nullptr;
    WorldRegistry* registry = nullptr;
    AgreementRecord* record = nullptr;
    NationDefinition* definition = nullptr;
};

// A session watcher: SessionWatcher is the notification source, its Check the source's refresh. The
// pair-record list is the war manager's AgreementRegistry.
class PairRecordWatcher : public NotificationSource
{
    SCRIPTRT_MANAGED_CLASS(PairRecordWatcher)
public:
    // Watches `agreements` (null: the session's war manager's).
    static PairRecordWatcher* New(NotificationManager* manager, Nation* player, WorldRegistry* registry,
                                  AgreementRegistry* agreements = nullptr);

    void Check();
    void Refresh() override { Check(); }
    void Withdraw() override;

    const OrderedMap<AgreementRecord*, Notification*>& GetShown() const { return shown; }

private:
    OrderedMap<AgreementRecord*, Notification*> shown;
    GameList<AgreementRecord*> current;
    AgreementRegistry* agreements = nullptr;
};
} // namespace Game
