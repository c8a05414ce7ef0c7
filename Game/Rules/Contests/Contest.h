#pragma once

// A timed competition open to every nation: while it runs any nation may contribute, each contribution
// costing money and a second resource and followed by a cooldown; when its days are over the
// participants are ranked by their contributions and the best places receive their place's reward, a
// list of nation actions in force for a fixed number of days. A live contest copies its template (the
// designer part) and keeps its entries; it is saved by template id. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class AppliedActions;
class BinaryReader;
class BinaryWriter;
class Contest;
class ContestRegistry;
class Nation;
class NationActionDefinition;
class StateHash;

// The reward of one place.
class ContestReward : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ContestReward)
public:
    // An empty action list.
    static ContestReward* New();

    scriptrt::List<NationActionDefinition*>* actions = nullptr;
    bool flag = false; // stored and read back only
};

// One nation's participation.
class ContestEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ContestEntry)
public:
    static ContestEntry* New(Nation* participant, Contest* owner);
    // A loading entry: no nation yet.
    static ContestEntry* New();

    // The nation's primary value is at least the contest's money cost.
    bool CanAfford() const;
    // False on cooldown or without the money. Otherwise the resource (the state set's treasury, not
    // tested) and the money are charged, the contribution counted and the cooldown started.
    bool Contribute();
    bool IsOnCooldown() const { return cooldownDays > 0; }
    // One day of the cooldown, never below 0; whether days were left after it.
    bool CountDownCooldown();
    // The share of all contributions; 0 while there are none.
    float GetShare() const;
    int32_t GetMoneyCost() const;
    int32_t GetResourceCost() const;

    Nation* nation = nullptr;
    int32_t nationIndex = -1;
    Contest* contest = nullptr;
    int32_t contributions = 0;
    int32_t place = 0; // 0: no reward, else the 1-based place whose reward it received
    ContestReward* reward = nullptr;
    int32_t cooldownDays = 0;
    AppliedActions* applied = nullptr; // the reward as it is in force
};

class Contest : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Contest)
public:
    // Empty lists (a template, or a contest about to be read).
    static Contest* New();
    // A live contest of the template: copied, its texts looked up, listening for removed nations, begun.
    static Contest* New(ContestRegistry* owner, const Contest* contestTemplate);

    // The template part; the reward list is shared. Nothing for a null template.
    void CopyFrom(const Contest* contestTemplate);
    void ResolveTexts();
    // Counting starts today: no contributions, the running days left, the end date text.
    void Begin();
    ContestEntry* GetOrCreateEntry(Nation* participant);
    // The nation-removed handler: its entry leaves every list.
    void RemoveParticipant(Nation* participant);
    // Each entry's nation found again by index; entries of nations that are gone are dropped.
    void Relink();
    // One running day: ranked once the days are over, otherwise a day less and every cooldown a day less.
    void Tick();
    // Ranked: sorted by contributions (ties as the ranking rule says), and the places rewarded.
    void Finish();
    // The actions put into force on the nation for `days` (with `temporaryOnly`, the once-only actions
    // skipped); a restored game only files the records (`writeValues` false).
    AppliedActions* ApplyActions(Nation* participant, scriptrt::List<NationActionDefinition*>* actions, int32_t days,
                                 bool temporaryOnly, bool writeValues);
    // Every rewarded entry's actions ended on its nation.
    void EndEffects();
    void Unlisten();
    // More contributions first; on equal counts, with strict ranking, the player's nation and then the
    // larger economy value first (equal otherwise). Negative: a before b.
    int32_t CompareEntries(const ContestEntry* a, const ContestEntry* b) const;
    // The entries in the order the contest would rank them today (equal ones in entry order).
    GameList<ContestEntry*> GetStandings() const;
    // The share of the running days gone, 0 to 1 (1 once finished or for a contest without days).
    float GetProgress() const;

    void Write(BinaryWriter& writer) const;
    // The saved fields only, each count bounded by the bytes left: nothing of the session is touched
    // until the contest is restored.
    void Read(BinaryReader& reader);
    // A read contest made live in the registry: the template found again by id (without one the
    // template part stays empty), the texts, the entries of nations that still exist (the total still
    // counts the others), the rewarded entries found again by place and their rewards' records filed
    // again for the effect days left.
    void Restore(ContestRegistry* owner);

    void AddToStateHash(StateHash& hash) const;

    // Template part.
    scriptrt::String* id = nullptr;
    scriptrt::ManagedObject* recordList = nullptr;
    VantoEngine::Sprite* icon = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* descriptionKey = nullptr;
    scriptrt::String* thirdKey = nullptr;
    int32_t moneyCost = 0;
    bool strictRanking = false;
    int32_t resourceCost = 0;
    int32_t cooldownDays = 0;
    int32_t durationDays = 0;
    int32_t effectDays = 0;
    scriptrt::List<ContestReward*>* rewards = nullptr;

    // Live state.
    GameList<ContestEntry*> participants;
    OrderedMap<Nation*, ContestEntry*> entryByNation;
    GameList<ContestEntry*> rewarded;
    scriptrt::String* titleText = nullptr;
    scriptrt::String* descriptionText = nullptr;
    scriptrt::String* thirdText = nullptr;
    int32_t startDay = 0;
    int32_t finishDay = 0;
    ContestRegistry* registry = nullptr;
    int32_t totalContributions = 0;
    bool isFinished = false;
    int32_t daysLeft = 0;
    scriptrt::String* endDateText = nullptr;

private:
    void Listen();
    void RefreshEndDate();
    bool listening = false;
};
} // namespace Game
