#pragma once

// The ranking turned into periodic rewards and penalties: the game runs in ranking periods of a fixed
// number of days; for each period one reward set, drawn at random from the scenario's sets (each set
// once per cycle), is put into force for the nations by their ranking position, and the next set is
// announced at a fixed interval. Apart from the periods, every nation's monthly score gets a bonus from
// a curve over its rank. A scenario component of the session, in the clock's time group 0. Main thread
// only.
// also called NationScheduleManager, NationEntryScheduler (the rank bonus)

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
} // namespace VantoEngine

namespace Game
{
class BinaryWriter;
class RankingRewardSet;
class RankingSaveData;
class StateHash;

class RankingManager : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(RankingManager)
public:
    static constexpr int32_t kTimeGroup = 0;

    RankingManager();

    // Raised for the ranking window with the next set, the window's title and whether the set has just
    // come into force (false: it is announced). The window, when there is one, listens.
    CallbackList<RankingRewardSet*, scriptrt::String*, bool> WindowRequested;

    // A new game or a new scenario: the countdown restarted, the designer sets (empty entries dropped)
    // made the remaining list in reverse designer order, the clock joined when asked and the next set
    // drawn. Without sets the manager stays idle.
    void Start(bool joinClock);
    void LeaveClock();
    void Tick() override { OnDay(); }
    // Both countdowns down; at the period's end the current set ends and the next comes into force and
    // a new next set is drawn; the next set is announced every interval unless one came into force on
    // the tick; the current set's days left count down.
    void OnDay();
    // The nation income sum's bonus for a rank: 0 until the registry has ranked since the game began;
    // otherwise the progress factor times the curve at the rank, times the total unless the bonus is
    // flat (then 0 for a total of 0 or less), rounded.
    int32_t GetRankBonus(int32_t rank, int32_t total) const;
    void ResetCountdown();
    void EndCurrent();
    // Hands the ranking window the next set; nothing without one.
    void ShowPopup(bool started);
    void DrawNextSet();
    bool ActivateNext();
    // The first designer set with the name, or null.
    RankingRewardSet* FindSet(const scriptrt::String* setName) const;
    // The share of the period gone by; 0 for a period of 0 days.
    float GetProgress() const;

    RankingSaveData* CreateSaveData() const;
    void WriteSave(BinaryWriter& writer) const;
    // A saved state over the designer sets: the sets found again by name, the current set's holders
    // ended and its saved holders given their rewards again for the set's days left.
    void ApplySaveData(const RankingSaveData& data);

    RankingRewardSet* GetNextSet() const { return nextSet; }
    RankingRewardSet* GetCurrentSet() const { return currentSet; }
    int32_t GetDaysToPeriodEnd() const { return daysToPeriodEnd; }
    int32_t GetDaysToAnnouncement() const { return daysToAnnouncement; }
    scriptrt::String* GetPeriodEndText() const { return periodEndText; }
    int32_t GetPeriodDays() const { return periodDays; }
    const GameList<RankingRewardSet*>& GetRemainingSets() const { return remainingSets; }
    const GameList<RankingRewardSet*>& GetUsedSets() const { return usedSets; }

    // Countdowns, set names by list and the holders of the current set.
    void AddToStateHash(StateHash& hash) const;

    // Designer data.
    scriptrt::String* announcementTitleKey = nullptr;
    scriptrt::String* startTitleKey = nullptr;
    int32_t periodDays = 300;
    int32_t announcementInterval = 60;
    VantoEngine::AnimationCurve* rankCurve = nullptr;
    bool flatBonus = false;
    scriptrt::List<RankingRewardSet*>* rewardSets = nullptr;

private:
    void RefreshPeriodEndText();

    GameList<RankingRewardSet*> remainingSets;
    GameList<RankingRewardSet*> usedSets;
    RankingRewardSet* nextSet = nullptr;
    RankingRewardSet* currentSet = nullptr;
    int32_t daysToPeriodEnd = 0;
    int32_t daysToAnnouncement = 0;
    scriptrt::String* periodEndText = nullptr;
    bool joined = false;
};
} // namespace Game
