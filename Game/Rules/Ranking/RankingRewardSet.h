#pragma once

// The rewards of one ranking period: reward i is put into force for the nation ranked i (0 the first)
// for the period's days, and ended when the period ends. Designer data of the ranking manager; a set
// read from a save is a name-only reference, found again among the designer sets by its name.

#include <cstdint>

#include "Game/Model/Base/OrderedMap.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class AppliedActions;
class Nation;
class NationActionDefinition;

class RankingReward : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RankingReward)
public:
    // No holder (position -1), no actions.
    static RankingReward* New();

    // Puts the actions into force on the nation for `days`, titled `title`, with the record list. A
    // restored reward skips the actions applied once (the save holds what they did) and only files the
    // records of the others: the saved values hold what they wrote.
    void Apply(Nation* holder, int32_t rankPosition, int32_t days, scriptrt::String* title,
               scriptrt::ManagedObject* records, bool restoring);
    // The reversible actions ended on the holder; no holder then.
    void Remove();

    int32_t GetPosition() const { return position; }
    Nation* GetNation() const { return nation; }
    scriptrt::List<NationActionDefinition*>* GetActions() const { return actions; }

    int32_t position = -1;
    Nation* nation = nullptr;
    scriptrt::List<NationActionDefinition*>* actions = nullptr;
    int32_t extra = 0; // designer field the rules do not read
    AppliedActions* applied = nullptr;
};

class RankingRewardSet : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RankingRewardSet)
public:
    // The default name, empty keys and lists.
    static RankingRewardSet* New();
    // A saved game's reference: the name and the days left only.
    static RankingRewardSet* Reference(scriptrt::String* setName, int32_t daysLeftValue);

    // The three texts looked up, and each reward's actions sorted for display.
    void LoadTexts();
    // Days left := days; reward i for the nation at ranking position i, while both last.
    void ApplyToRanking(int32_t days);
    // Nothing for a position past the rewards or without a nation.
    void ApplyTo(Nation* holder, int32_t days, int32_t rankPosition, bool restoring);
    // Every held reward removed, the holders cleared.
    void EndAll();
    RankingReward* GetRewardOf(Nation* holder) const;

    scriptrt::String* GetName() const { return name; }
    scriptrt::String* GetTitle() const { return title; }
    scriptrt::String* GetStartText() const { return startText; }
    scriptrt::String* GetAnnouncementText() const { return announcementText; }
    scriptrt::List<RankingReward*>* GetRewards() const { return rewards; }
    int32_t GetRewardCount() const { return rewards != nullptr ? rewards->Count() : 0; }
    int32_t GetDaysLeft() const { return daysLeft; }
    void SetDaysLeft(int32_t value) { daysLeft = value; }
    bool GetFirstFlag() const { return firstFlag; }
    bool GetSecondFlag() const { return secondFlag; }
    // The nations holding a reward, in the order they received it.
    const OrderedMap<Nation*, RankingReward*>& GetHolders() const { return holders; }

    scriptrt::String* name = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* startTextKey = nullptr;
    scriptrt::String* announcementTextKey = nullptr;
    scriptrt::ManagedObject* effectRecords = nullptr;
    scriptrt::List<RankingReward*>* rewards = nullptr;
    OrderedMap<Nation*, RankingReward*> holders;
    int32_t daysLeft = 0;
    bool firstFlag = false;
    bool secondFlag = false;
    scriptrt::String* title = nullptr;
    scriptrt::String* startText = nullptr;
    scriptrt::String* announcementText = nullptr;
};
} // namespace Game
