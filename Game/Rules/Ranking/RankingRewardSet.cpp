/*
 * Hands the rewards of a set to nations by ranking position and takes them back later.
 * ApplyToRanking pairs reward i with the nation ranked i and goes through ApplyTo, which has the
 * RankingReward create its actions and notes the pair in holders. EndAll walks holders to undo
 * this, so a reward missing from that map is not reached. ApplyTo can also be called directly with
 * restoring set, to rebuild one holder at a time.
 */
#include "Game/Rules/Ranking/RankingRewardSet.h"

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Actions/AppliedActions.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
RankingReward* RankingReward::New()
{
    auto* reward = static_cast<RankingReward*>(scriptrt::ObjectNew(StaticClass()));
    reward->actions = scriptrt::List<NationActionDefinition*>::New();
    return reward;
}

// Keeps what AppliedActions::Apply returns, as Remove needs it to end the actions. A reward has
// room for one holder: applying it again before Remove overwrites that handle. When restoring, the
// two last arguments swap to false and true, because the nation's saved values already contain the
// effect; days is then what is left, for example 14 of a period of 20.
void RankingReward::Apply(Nation* holder, int32_t rankPosition, int32_t days, scriptrt::String* title,
                          scriptrt::ManagedObject* records, bool restoring)
{
    if (holder == nullptr)
        return;
    nation = holder;
    position = rankPosition;
    ActionCreation creation;
    creation.duration = days;
    creation.text = title;
    creation.recordList = records;
    creation.sourceName = scriptrt::StringNew(Keys::kRankingRewardSourceName);
    applied = AppliedActions::Apply(holder, actions, creation, !restoring, restoring);
}

// Does no harm on a reward that was never applied or is already removed, since applied is null
// then. Actions applied without tracking keep their effect. Position goes back to -1 because 0 is
// the first rank.
void RankingReward::Remove()
{
    if (applied != nullptr)
        applied->End();
    applied = nullptr;
    nation = nullptr;
    position = -1;
}

RankingRewardSet* RankingRewardSet::New()
{
    auto* set = static_cast<RankingRewardSet*>(scriptrt::ObjectNew(StaticClass()));
    set->name = scriptrt::StringNew(Keys::kRankingSetDefaultName);
    set->rewards = scriptrt::List<RankingReward*>::New();
    return set;
}

// Carries a name and days left only, as save records need; unlike New it creates no reward list.
RankingRewardSet* RankingRewardSet::Reference(scriptrt::String* setName, int32_t daysLeftValue)
{
    auto* set = static_cast<RankingRewardSet*>(scriptrt::ObjectNew(StaticClass()));
    set->name = setName;
    set->daysLeft = daysLeftValue;
    return set;
}

// ApplyTo passes title to the created actions, so the lookup has to come first for them to carry
// it. The action lists are sorted in place.
void RankingRewardSet::LoadTexts()
{
    title = TextTable::LookUp(titleKey);
    startText = TextTable::LookUp(startTextKey);
    announcementText = TextTable::LookUp(announcementTextKey);
    for (int32_t i = 0; rewards != nullptr && i < rewards->Count(); ++i)
        if (RankingReward* reward = (*rewards)[i])
            SortActionsForDisplay(reward->actions);
}

// Clears holders without removing their rewards, so a set still in force must go through EndAll
// first. Without a session or registry the days are set but nobody holds a reward.
void RankingRewardSet::ApplyToRanking(int32_t days)
{
    daysLeft = days;
    holders.Clear();
    const GameSession* session = GameSession::GetCurrent();
    const WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    if (registry == nullptr)
        return;
    // The ranking as it stands on this tick; later rank changes do not move the rewards.
    const GameList<Nation*>& ranking = registry->GetRankedNations();
    // The shorter list decides: two rewards and four nations fill positions 0 and 1, and the
    // nations at 2 and 3 get nothing.
    for (int32_t i = 0; i < GetRewardCount() && i < static_cast<int32_t>(ranking.size()); ++i)
        ApplyTo(ranking[static_cast<size_t>(i)], days, i, false);
}

// Leaves daysLeft alone; days only sets how long the actions last.
void RankingRewardSet::ApplyTo(Nation* holder, int32_t days, int32_t rankPosition, bool restoring)
{
    if (rankPosition < 0 || rankPosition >= GetRewardCount() || holder == nullptr)
        return;
    RankingReward* reward = (*rewards)[rankPosition];
    if (reward == nullptr)
        return;
    reward->Apply(holder, rankPosition, days, title, effectRecords, restoring);
    // One entry per nation: a second position for the same holder would replace the first, which
    // EndAll could then no longer end.
    holders.Set(holder, reward);
    if (AchievementManager* achievements = AchievementManager::GetInstance();
        holder->IsPlayer() && achievements != nullptr)
        achievements->CheckAchievement(achievements->rankingReward);
}

void RankingRewardSet::EndAll()
{
    for (auto [holder, reward] : holders)
        if (reward != nullptr)
            reward->Remove();
    holders.Clear();
}

// Null for a nation without a reward in this set.
RankingReward* RankingRewardSet::GetRewardOf(Nation* holder) const
{
    RankingReward* const* found = holders.Find(holder);
    return found != nullptr ? *found : nullptr;
}

SCRIPTRT_CLASS(RankingReward, "Game.dll", "Game", "RankingReward", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("position", &RankingReward::position, scriptrt::kFieldPublicNotSerialized);
    c.AddField("nation", &RankingReward::nation, scriptrt::kFieldPublicNotSerialized);
    c.AddField("actions", &RankingReward::actions);
    c.AddField("extra", &RankingReward::extra);
    c.AddField("applied", &RankingReward::applied, scriptrt::kFieldPublicNotSerialized);
}

// The days left and looked-up texts are runtime state, kept out of serialization; holders is not
// registered at all.
SCRIPTRT_CLASS(RankingRewardSet, "Game.dll", "Game", "RankingRewardSet", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("name", &RankingRewardSet::name);
    c.AddField("titleKey", &RankingRewardSet::titleKey);
    c.AddField("startTextKey", &RankingRewardSet::startTextKey);
    c.AddField("announcementTextKey", &RankingRewardSet::announcementTextKey);
    c.AddField("effectRecords", &RankingRewardSet::effectRecords);
    c.AddField("rewards", &RankingRewardSet::rewards);
    c.AddField("daysLeft", &RankingRewardSet::daysLeft, scriptrt::kFieldPublicNotSerialized);
    c.AddField("firstFlag", &RankingRewardSet::firstFlag);
    c.AddField("secondFlag", &RankingRewardSet::secondFlag);
    c.AddField("title", &RankingRewardSet::title, scriptrt::kFieldPublicNotSerialized);
    c.AddField("startText", &RankingRewardSet::startText, scriptrt::kFieldPublicNotSerialized);
    c.AddField("announcementText", &RankingRewardSet::announcementText, scriptrt::kFieldPublicNotSerialized);
}
} // namespace Game
