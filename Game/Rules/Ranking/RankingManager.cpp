/*
 * Runs a repeating ranking period in which one reward set is in force while the next is already
 * drawn. Start fills the pool of sets and joins the clock's time group; OnDay then counts down,
 * and at the period's end it ends the current set, activates the next and draws another. Sets move
 * from the remaining list to the used list as they are drawn, and the used ones return once none
 * remain. Windows are requested through an event, and the whole cycle can be saved, loaded and
 * hashed.
 */
#include "Game/Rules/Ranking/RankingManager.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Ranking/RankingRewardSet.h"
#include "Game/Rules/Ranking/RankingSaveData.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Null without a current session; the callers check for it.
WorldRegistry* RankingRegistry()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

// The first set with the name wins, so names must be unique for a saved set to be found again. A
// null list gives null.
RankingRewardSet* RankingFindIn(const scriptrt::List<RankingRewardSet*>* sets, const scriptrt::String* setName)
{
    for (int32_t i = 0; sets != nullptr && i < sets->Count(); ++i)
    {
        RankingRewardSet* set = (*const_cast<scriptrt::List<RankingRewardSet*>*>(sets))[i];
        if (set != nullptr && scriptrt::StringEquals(set->GetName(), setName))
            return set;
    }
    return nullptr;
}
} // namespace

RankingManager::RankingManager()
{
    announcementTitleKey = scriptrt::StringNew(Keys::kRankingWindowTitleKey);
    startTitleKey = scriptrt::StringNew(Keys::kRankingWindowTitleKey);
    rewardSets = scriptrt::List<RankingRewardSet*>::New();
}

void RankingManager::Start(bool joinClock)
{
    ResetCountdown();
    remainingSets.clear();
    // Runs backwards because RemoveAt shifts the entries behind the removed one. The remaining
    // sets therefore stand in reverse: A, null, B becomes B, A.
    for (int32_t i = rewardSets != nullptr ? rewardSets->Count() - 1 : -1; i >= 0; --i)
    {
        RankingRewardSet* set = (*rewardSets)[i];
        if (set == nullptr)
        {
            rewardSets->RemoveAt(i);
            continue;
        }
        set->LoadTexts();
        remainingSets.push_back(set);
    }
    // Without a set the manager never joins the clock and nothing is drawn.
    if (remainingSets.empty())
        return;
    if (GameClock* clock = TimeGroup::GetClock(); joinClock && VantoEngine::IsAlive(clock))
    {
        clock->AddToTimeGroup(this, kTimeGroup);
        joined = true;
    }
    // A next set that is already chosen is kept, so no second draw replaces it.
    if (nextSet == nullptr)
        DrawNextSet();
}

void RankingManager::LeaveClock()
{
    // Only a manager that joined is removed, so a repeated call does nothing. The flag is cleared
    // even when the clock is gone.
    if (GameClock* clock = TimeGroup::GetClock(); joined && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
    joined = false;
}

void RankingManager::DrawNextSet()
{
    if (remainingSets.empty())
    {
        // Refilled only when all sets have been drawn, so with three sets each comes up once in
        // every three draws. The set drawn last goes back too and may be drawn twice in a row.
        remainingSets.insert(remainingSets.end(), usedSets.begin(), usedSets.end());
        usedSets.clear();
    }
    if (remainingSets.empty())
        return;
    const int32_t drawn = VantoEngine::Random::Range(0, static_cast<int32_t>(remainingSets.size()));
    nextSet = remainingSets[static_cast<size_t>(drawn)];
    remainingSets.erase(remainingSets.begin() + drawn);
    // The set counts as used from the draw on, while it still waits as the next one.
    usedSets.push_back(nextSet);
}

void RankingManager::OnDay()
{
    const int32_t periodBefore = daysToPeriodEnd;
    --daysToPeriodEnd;
    --daysToAnnouncement;
    bool activated = false;
    // Tests the value from before the decrement: with 1 day left the period ends on this call and
    // the countdown restarts, so it is not left at 0. A period of 30 days thus takes 30 calls.
    if (periodBefore < 2)
    {
        ResetCountdown();
        // The order matters. The old set must end before ActivateNext overwrites currentSet, or
        // its rewards would stay in force. DrawNextSet comes last, because activation and its
        // window still use nextSet.
        EndCurrent();
        activated = ActivateNext();
        DrawNextSet();
    }
    if (daysToAnnouncement <= 0)
    {
        // On a day that activated a set its start window has been requested already, so the
        // announcement is skipped; its interval restarts all the same.
        if (!activated)
            ShowPopup(false);
        daysToAnnouncement = announcementInterval;
    }
    // Runs after the activation, so a set that came into force on this call already has this day
    // counted.
    if (currentSet != nullptr && currentSet->GetDaysLeft() > 0)
        currentSet->SetDaysLeft(currentSet->GetDaysLeft() - 1);
}

bool RankingManager::ActivateNext()
{
    if (nextSet == nullptr)
        return false;
    nextSet->ApplyToRanking(periodDays);
    ShowPopup(true);
    currentSet = nextSet;
    return true;
}

void RankingManager::ShowPopup(bool started)
{
    if (nextSet == nullptr)
        return;
    scriptrt::String* title = TextTable::LookUp(started ? startTitleKey : announcementTitleKey);
    // Only an event is raised: the window itself belongs to whoever listens.
    WindowRequested.Raise(nextSet, title, started);
}

void RankingManager::EndCurrent()
{
    if (currentSet == nullptr)
        return;
    currentSet->EndAll();
    currentSet = nullptr;
}

void RankingManager::ResetCountdown()
{
    daysToPeriodEnd = periodDays;
    RefreshPeriodEndText();
}

void RankingManager::RefreshPeriodEndText()
{
    const GameClock* clock = TimeGroup::GetClock();
    // The date is absolute, so it holds while the clock's day rises by one for each day the
    // countdown falls; it needs a refresh only when the countdown is set anew. Null without a
    // living clock.
    periodEndText = VantoEngine::IsAlive(const_cast<GameClock*>(clock))
                        ? clock->FormatDate(clock->GetDay() + daysToPeriodEnd)
                        : nullptr;
}

int32_t RankingManager::GetRankBonus(int32_t rank, int32_t total) const
{
    const WorldRegistry* registry = RankingRegistry();
    // No bonus is given until the registry reports a changed ranking.
    if (registry == nullptr || !registry->HasRankingChanged())
        return 0;
    const float scale = registry->GetProgressFactor();
    const float curve = rankCurve != nullptr ? rankCurve->Evaluate(static_cast<float>(rank)) : 0.0f;
    // With a scale of 2 and a curve value of 1.5 the flat bonus is 3, whatever the total;
    // otherwise a total of 10 makes it 30. Rounding comes last, so fractions are not lost before
    // the multiplication.
    if (flatBonus)
        return VantoEngine::Mathf::RoundToInt(scale * curve);
    if (total <= 0)
        return 0;
    return VantoEngine::Mathf::RoundToInt(scale * curve * static_cast<float>(total));
}

RankingRewardSet* RankingManager::FindSet(const scriptrt::String* setName) const
{
    return RankingFindIn(rewardSets, setName);
}

float RankingManager::GetProgress() const
{
    // Guards the division. With a period of 30 and 12 days to go the result is 1 - 12/30 = 0.6.
    if (periodDays == 0)
        return 0.0f;
    return 1.0f - static_cast<float>(daysToPeriodEnd) / static_cast<float>(periodDays);
}

RankingSaveData* RankingManager::CreateSaveData() const
{
    RankingSaveData* data = RankingSaveData::New();
    data->daysToPeriodEnd = daysToPeriodEnd;
    data->remaining = remainingSets;
    data->used = usedSets;
    data->nextSet = nextSet;
    data->currentSet = currentSet;
    // Holders are saved as a nation index and a reward position, with -1 for a missing one, and
    // only while a set is in force.
    if (currentSet != nullptr)
        for (auto [nation, reward] : currentSet->GetHolders())
            data->holders.push_back(
                {nation != nullptr ? nation->GetIndex() : -1, reward != nullptr ? reward->GetPosition() : -1});
    return data;
}

void RankingManager::WriteSave(BinaryWriter& writer) const
{
    CreateSaveData()->Write(writer);
}

// Saved sets serve only as references by name: each is replaced by this manager's own set, and a
// name it does not know is dropped. The random generator is not used, so the next set stays the
// one drawn before the save.
void RankingManager::ApplySaveData(const RankingSaveData& data)
{
    daysToPeriodEnd = data.daysToPeriodEnd;
    // A set's days are set when it comes into force: the next set's saved days are not taken.
    nextSet = data.nextSet != nullptr ? FindSet(data.nextSet->GetName()) : nullptr;
    // The rewards in force now end before the saved holders get theirs: two loads do not stack.
    EndCurrent();
    currentSet = data.currentSet != nullptr ? FindSet(data.currentSet->GetName()) : nullptr;
    // Must come before the holders are restored, since ApplyTo below is given these remaining
    // days.
    if (currentSet != nullptr)
        currentSet->SetDaysLeft(data.currentSet->GetDaysLeft());
    remainingSets.clear();
    usedSets.clear();
    // Both lists keep their saved order. The draw picks by index, so another order would make the
    // same random number choose another set.
    for (const auto& [from, to] : {std::pair{&data.remaining, &remainingSets}, std::pair{&data.used, &usedSets}})
        for (const RankingRewardSet* reference : *from)
            if (RankingRewardSet* set = reference != nullptr ? FindSet(reference->GetName()) : nullptr)
                to->push_back(set);
    if (currentSet != nullptr)
    {
        const WorldRegistry* registry = RankingRegistry();
        // An entry whose nation is not found is skipped; the other holders still get their
        // rewards.
        for (const RankingHolderEntry& entry : data.holders)
            if (Nation* nation = registry != nullptr ? registry->GetNationByIndex(entry.nationIndex) : nullptr)
                currentSet->ApplyTo(nation, currentSet->GetDaysLeft(), entry.position, true);
    }
    // The text is not taken from the save but made again from the loaded countdown.
    RefreshPeriodEndText();
}

void RankingManager::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(daysToPeriodEnd);
    // Not saved: a loaded game announces the next set on its first day.
    if (hash.IncludesUnsavedState())
        hash.AddInt(daysToAnnouncement);
    for (const GameList<RankingRewardSet*>* list : {&remainingSets, &usedSets})
    {
        // The size goes in before the names, so a set moved from one list to the other changes the
        // hash even if the sequence of names stays the same.
        hash.AddInt(static_cast<int64_t>(list->size()));
        for (const RankingRewardSet* set : *list)
            hash.AddText(set != nullptr ? set->GetName() : nullptr);
    }
    for (const RankingRewardSet* set : {nextSet, currentSet})
    {
        // The flag keeps apart a set that is only next from one that is only current.
        hash.AddBool(set != nullptr);
        if (set != nullptr)
            hash.AddText(set->GetName());
    }
    if (currentSet == nullptr)
        return;
    hash.AddInt(currentSet->GetDaysLeft());
    for (auto [nation, reward] : currentSet->GetHolders())
    {
        hash.AddInt(nation != nullptr ? nation->GetIndex() : -1);
        hash.AddInt(reward != nullptr ? reward->GetPosition() : -1);
    }
}

// Only settings are registered as fields. The countdown, the drawn sets and the two lists go
// through CreateSaveData instead.
SCRIPTRT_CLASS(RankingManager, "Game.dll", "Game", "RankingManager", VantoEngine::NovaBehaviour)
{
    c.AddField("announcementTitleKey", &RankingManager::announcementTitleKey);
    c.AddField("startTitleKey", &RankingManager::startTitleKey);
    c.AddField("periodDays", &RankingManager::periodDays);
    c.AddField("announcementInterval", &RankingManager::announcementInterval);
    c.AddField("rankCurve", &RankingManager::rankCurve);
    c.AddField("flatBonus", &RankingManager::flatBonus);
    c.AddField("rewardSets", &RankingManager::rewardSets);
}
} // namespace Game
