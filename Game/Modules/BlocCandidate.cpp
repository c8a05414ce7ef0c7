/*
 * Keeps one nation that a bloc leadership is courting: its score, level and countdown, and what
 * its economy is worth to the courting side. The score is not worked out here but taken from the
 * courted nation's own leadership, which holds scores by courting leadership. Shares, attracted
 * value and contribution are then derived from it on demand. Saving stores nation indices in place
 * of pointers, so a record that was read needs RelinkAfterLoad before those values mean anything.
 */
#include "Game/Modules/BlocCandidate.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/LeadershipValueComparer.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
namespace
{
// The zero-value notice: an alert of category 3 and type 23 about the candidate's nation.
constexpr int32_t kZeroNoticeCategory = 3;
constexpr int32_t kZeroNoticeType = 23;

int32_t CandidateFloorClamped(float value)
{
    // Rounds down and holds the result at 0 or above: 3.7 gives 3, and -0.2 floors to -1 and so
    // gives 0.
    return std::clamp(VantoEngine::Mathf::FloorToInt(value), 0, std::numeric_limits<int32_t>::max());
}

std::string CandidateNameOf(Nation* nation)
{
    scriptrt::String* name = Nation::IsAlive(nation) ? nation->GetDisplayName() : nullptr;
    return name != nullptr ? scriptrt::StringToUTF8(name) : std::string();
}
} // namespace

BlocCandidate* BlocCandidate::New()
{
    return static_cast<BlocCandidate*>(scriptrt::ObjectNew(StaticClass()));
}

BlocCandidate* BlocCandidate::New(Nation* courted, BlocLeadership* by)
{
    BlocCandidate* candidate = New();
    candidate->SetNation(courted);
    candidate->leadership = by;
    // Must come after both links are set, since the lookup goes from the courted nation to the
    // courting leadership.
    candidate->TakeKeptScore();
    return candidate;
}

void BlocCandidate::TakeKeptScore()
{
    const BlocLeadership* own = BlocLeadership::OfNation(nation);
    // A nation without a leadership of its own has no kept scores, so the score is 0.
    score = own != nullptr ? own->FindKeptScore(leadership) : 0.0f;
}

BlocScoreBreakdown* BlocCandidate::GetBreakdown() const
{
    const BlocLeadership* own = BlocLeadership::OfNation(nation);
    return own != nullptr ? own->FindBreakdown(leadership) : nullptr;
}

bool BlocCandidate::IsZeroNotice(const Notification* notice)
{
    return notice != nullptr && notice->GetKind() == kNotificationAlert &&
           notice->GetCategory() == kZeroNoticeCategory && notice->GetTypeId() == kZeroNoticeType;
}

void BlocCandidate::SetNation(Nation* value)
{
    // The notice names the nation, so a change of nation needs a new one, while setting the same
    // nation again keeps the notice and its state.
    if (value != nation)
    {
        zeroNotice = Notification::New(kNotificationAlert, kZeroNoticeCategory, kZeroNoticeType);
        zeroNotice->SetNation(value);
        // Starts as done, which is the state GetAttractedValue looks for before it posts.
        zeroNotice->MarkDone(true);
    }
    nation = value;
}

int32_t BlocCandidate::GetEconomy() const
{
    const NationStateSet* set = Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
    return set != nullptr ? Nation::GetEconomicValue(set->GetEconomyModule()) : 0;
}

float BlocCandidate::GetShare() const
{
    const BlocLeadership* own = BlocLeadership::OfNation(nation);
    const float sum = own != nullptr ? own->GetScoreSum() : 0.0f;
    // With a score of 30 in a sum of 120 the share is 0.25. A sum of 0 gives 0 instead of a
    // division by zero.
    return sum != 0.0f ? score / sum : 0.0f;
}

// Not a plain getter: when the courting nation is the player's, asking for the value also posts or
// retires the zero-value notice.
int32_t BlocCandidate::GetAttractedValue()
{
    const BlocScoring* scoring = GetScoring();
    const float factor = scoring != nullptr ? scoring->attractedValueFactor : 0.0f;
    const BlocLeadership* own = BlocLeadership::OfNation(nation);
    const int32_t value = LeadershipValueComparer::AttractedValue(
        factor, score, own != nullptr ? own->GetScoreSum() : 0.0f, GetEconomy());
    Nation* owner = leadership != nullptr ? leadership->GetNation() : nullptr;
    if (owner != nullptr && owner->IsPlayer() && zeroNotice != nullptr)
    {
        // The expired state guards against repeats: posting marks the notice as not done, so
        // further calls at value 0 stay silent until it is done again.
        if (value == 0 && nation != owner && zeroNotice->IsExpired())
        {
            zeroNotice->MarkDone(false);
            if (NotificationManager* notifications = GetSessionNotifications())
                notifications->Post(zeroNotice);
        }
        else if (value > 0 && !zeroNotice->IsExpired())
        {
            // A value above 0 retires the notice and so readies it for the next fall to 0.
            zeroNotice->MarkDone(true);
        }
    }
    return value;
}

float BlocCandidate::GetWorldFraction()
{
    const BlocScoring* scoring = GetScoring();
    const int32_t total = scoring != nullptr ? scoring->GetTotalEconomy() : 0;
    // Goes through GetAttractedValue, so it can post the notice as well.
    return total != 0 ? static_cast<float>(GetAttractedValue()) / static_cast<float>(total) : 0.0f;
}

int32_t BlocCandidate::GetContribution() const
{
    const BlocManager* settings = leadership != nullptr ? leadership->GetSettings() : nullptr;
    const float factor = settings != nullptr ? settings->contributionFactor : 0.0f;
    // With a factor of 0.5, a share of 0.25 and an economy of 1000 this gives 125.
    return CandidateFloorClamped(factor * GetShare() * static_cast<float>(GetEconomy()));
}

void BlocCandidate::SetLevel(int32_t value)
{
    // Without a leadership there is no scoring to give an upper limit, so the level is only kept
    // from going below 0 and the countdown stays as it is.
    if (leadership == nullptr)
    {
        level = std::max(value, 0);
        return;
    }
    const BlocScoring* scoring = GetScoring();
    // Restarts the countdown on each call, even when the level does not change.
    countdown = scoring != nullptr ? scoring->candidateCountdown : 0;
    // The inner max keeps the upper bound from falling below 0, because std::clamp is undefined
    // when its bounds are reversed.
    level = std::clamp(value, 0, std::max(0, scoring != nullptr ? scoring->maxCandidateLevel : 0));
}

bool BlocCandidate::CanRaiseLevel() const
{
    const BlocScoring* scoring = GetScoring();
    // The 64-bit subtraction cannot overflow, whatever the maximum is. With a maximum of 3, level
    // 1 passes and level 2 does not.
    return scoring != nullptr && static_cast<int64_t>(level) < static_cast<int64_t>(scoring->maxCandidateLevel) - 1;
}

// A countdown of 2 takes two calls that return false, and the third asks the leadership to lower
// the level. The level is not changed here directly.
bool BlocCandidate::TickLevel()
{
    if (level <= 0)
        return false;
    if (countdown > 0)
    {
        --countdown;
        return false;
    }
    if (leadership != nullptr)
        leadership->LowerMemberLevel(nation, true);
    return true;
}

scriptrt::String* BlocCandidate::Describe() const
{
    std::string text = FillTextSlot(Keys::kBlocCandidateDescription, "{0}", CandidateNameOf(nation));
    text = FillTextSlot(text, "{1}", CandidateNameOf(leadership != nullptr ? leadership->GetNation() : nullptr));
    text = FillTextSlot(text, "{2}", std::to_string(score));
    return scriptrt::StringNew(text.c_str());
}

BlocScoring* BlocCandidate::GetScoring() const
{
    return leadership != nullptr ? BlocScoring::GetInstance() : nullptr;
}

void BlocCandidate::Write(BinaryWriter& writer) const
{
    // A record read from a save and not yet linked writes the indices it read.
    const Nation* owner = leadership != nullptr ? leadership->GetNation() : nullptr;
    const bool linked = nation != nullptr || leadership != nullptr;
    // A nation that is gone is written as -1, so its pointer is never followed for an index.
    writer.WriteInt32(!linked ? savedNationIndex : Nation::IsAlive(nation) ? nation->GetIndex() : -1);
    writer.WriteInt32(!linked ? savedOwnerIndex : Nation::IsAlive(owner) ? owner->GetIndex() : -1);
    writer.WriteInt32(level);
    writer.WriteInt32(countdown);
}

void BlocCandidate::Read(BinaryReader& reader)
{
    savedNationIndex = reader.ReadInt32();
    savedOwnerIndex = reader.ReadInt32();
    // The countdown has to be read after this call, since SetLevel restarts it when a leadership
    // is set.
    SetLevel(reader.ReadInt32());
    countdown = reader.ReadInt32();
}

bool BlocCandidate::RelinkAfterLoad()
{
    const WorldRegistry* registry = GetSessionWorldRegistry();
    Nation* courted = registry != nullptr ? registry->GetNationByIndex(savedNationIndex) : nullptr;
    Nation* owner = registry != nullptr ? registry->GetNationByIndex(savedOwnerIndex) : nullptr;
    BlocLeadership* by = BlocLeadership::OfNation(owner);
    // All links are checked before the first is changed, so a false return leaves the candidate as
    // it was read.
    if (!Nation::IsAlive(courted) || !Nation::IsAlive(owner) || by == nullptr)
        return false;
    SetNation(courted);
    leadership = by;
    // The score is not in the saved record, so it is fetched again, which needs the courted
    // nation's leadership to hold its kept scores by now.
    TakeKeptScore();
    return true;
}

void BlocCandidate::AddToStateHash(StateHash& hash) const
{
    // Uses the index and not the pointer, so that equal worlds hash alike in different runs.
    hash.AddInt(Nation::IsAlive(nation) ? nation->GetIndex() : -1);
    hash.AddInt(level);
    hash.AddInt(countdown);
    hash.AddInt(slot != nullptr ? slot->cooldown : 0);
}

CandidateSlot* CandidateSlot::New(int32_t cooldown)
{
    auto* slot = static_cast<CandidateSlot*>(scriptrt::ObjectNew(StaticClass()));
    slot->cooldown = cooldown;
    return slot;
}

SCRIPTRT_CLASS(BlocCandidate, "Game.dll", "Game", "BlocCandidate", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(CandidateSlot, "Game.dll", "Game", "CandidateSlot", scriptrt::ManagedObject) {}
} // namespace Game
