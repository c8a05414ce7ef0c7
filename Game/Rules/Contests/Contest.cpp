/*
 * Runs one contest: nations pay to contribute, are ranked by their contributions, and the best
 * receive reward actions for a number of days. A new contest copies its template and starts
 * counting; entries are made per nation, Contribute charges them, and Tick counts the days down
 * until Finish ranks and rewards. The participant list, the nation map and, after the finish, the
 * rewarded list point to the same entry objects, so a removal has to touch all three. Loading
 * takes two steps: Read brings back plain numbers and nation indexes, then Restore finds the
 * template, the nations and the rewards again.
 */
#include "Game/Rules/Contests/Contest.h"

#include <algorithm>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Actions/AppliedActions.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
WorldRegistry* ContestWorldRegistry()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

// Without a clock the day is 0, which then also becomes the start or finish day that callers
// store.
int32_t ContestToday()
{
    const GameClock* clock = TimeGroup::GetClock();
    return clock != nullptr ? clock->GetDay() : 0;
}

// A module's value through its own value operation; 0 without a module.
float ContestModuleValue(NationModule* module)
{
    return module != nullptr ? module->GetValueNumber() : 0.0f;
}

void ContestChargeModule(NationModule* module, int32_t cost)
{
    // The subtraction runs in 64 bits and is clamped, so a value near the limit stops there and
    // does not wrap: -2147483647 less 5 becomes INT32_MIN. A module that is neither an int nor a
    // float one is left as it is.
    if (IntValueModule* valued = IntValueModule::Of(module))
        valued->SetValue(static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(valued->GetValue()) - cost, INT32_MIN, INT32_MAX)));
    else if (FloatValueModule* valued = FloatValueModule::Of(module))
        valued->SetValue(valued->GetValue() - static_cast<float>(cost));
}

float ContestEconomyValue(const Nation* nation)
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    return set != nullptr ? ContestModuleValue(set->GetEconomyModule()) : 0.0f;
}

void ContestOnNationRemoved(scriptrt::ManagedObject* listener, Nation* nation)
{
    // The cast relies on Listen, which registers this function with a Contest as the listener and
    // nothing else.
    static_cast<Contest*>(listener)->RemoveParticipant(nation);
}

// Index, contributions, place and cooldown.
constexpr size_t kSavedEntryBytes = 16;
} // namespace

ContestReward* ContestReward::New()
{
    auto* reward = static_cast<ContestReward*>(scriptrt::ObjectNew(StaticClass()));
    reward->actions = scriptrt::List<NationActionDefinition*>::New();
    return reward;
}

ContestEntry* ContestEntry::New()
{
    // A bare entry with no nation or contest set. Read uses it, as a loaded entry knows only its
    // nation's index until Relink.
    return static_cast<ContestEntry*>(scriptrt::ObjectNew(StaticClass()));
}

ContestEntry* ContestEntry::New(Nation* participant, Contest* owner)
{
    ContestEntry* entry = New();
    entry->nation = participant;
    // The index is kept beside the pointer because saves, the state hash and the last tie-break
    // use it. -1 stands for no nation.
    entry->nationIndex = participant != nullptr ? participant->GetIndex() : -1;
    entry->contest = owner;
    return entry;
}

bool ContestEntry::CanAfford() const
{
    // Having exactly the cost is enough: 50 pays for a cost of 50. A nation without a primary
    // module counts as having 0.
    return nation != nullptr && contest != nullptr &&
           ContestModuleValue(nation->GetPrimaryModule()) >= static_cast<float>(contest->moneyCost);
}

bool ContestEntry::Contribute()
{
    // Every refusal comes before the first charge, so a failed call changes nothing. CanAfford
    // also proves nation and contest non-null for the lines below.
    if (cooldownDays > 0 || !CanAfford())
        return false;
    const NationStateSet* set = nation->GetStateSet();
    ContestChargeModule(set != nullptr ? set->GetTreasury() : nullptr, contest->resourceCost);
    ContestChargeModule(nation->GetPrimaryModule(), contest->moneyCost);
    ++contributions;
    // Both counters must move together: GetShare divides one by the other, and Finish takes a
    // total of 0 to mean that nobody took part.
    ++contest->totalContributions;
    cooldownDays = contest->cooldownDays;
    return true;
}

bool ContestEntry::CountDownCooldown()
{
    // The result tells whether cooldown is left after this step. From 2 it goes to 1 and returns
    // true, from 1 to 0 and returns false, and 0 stays 0.
    const bool more = cooldownDays > 1;
    cooldownDays = cooldownDays < 2 ? 0 : cooldownDays - 1;
    return more;
}

float ContestEntry::GetShare() const
{
    // With no contributions yet the share is 0, which avoids dividing zero by zero.
    if (contest == nullptr || contest->totalContributions == 0)
        return 0.0f;
    // Both sides are cast first, since integer division would give 0 for nearly every share; 3 of
    // 12 gives 0.25.
    return static_cast<float>(contributions) / static_cast<float>(contest->totalContributions);
}

int32_t ContestEntry::GetMoneyCost() const
{
    return contest != nullptr ? contest->moneyCost : 0;
}

int32_t ContestEntry::GetResourceCost() const
{
    return contest != nullptr ? contest->resourceCost : 0;
}

Contest* Contest::New()
{
    auto* contest = static_cast<Contest*>(scriptrt::ObjectNew(StaticClass()));
    contest->rewards = scriptrt::List<ContestReward*>::New();
    return contest;
}

Contest* Contest::New(ContestRegistry* owner, const Contest* contestTemplate)
{
    Contest* contest = New();
    contest->registry = owner;
    // The copy has to come first: ResolveTexts needs the keys and Begin needs durationDays.
    contest->CopyFrom(contestTemplate);
    contest->ResolveTexts();
    contest->Listen();
    contest->Begin();
    return contest;
}

void Contest::CopyFrom(const Contest* contestTemplate)
{
    // Without a template the contest keeps the fields it has. Run state such as daysLeft or the
    // participants is not copied, which lets Restore call this after Read.
    if (contestTemplate == nullptr)
        return;
    id = contestTemplate->id;
    titleKey = contestTemplate->titleKey;
    descriptionKey = contestTemplate->descriptionKey;
    thirdKey = contestTemplate->thirdKey;
    recordList = contestTemplate->recordList;
    strictRanking = contestTemplate->strictRanking;
    icon = contestTemplate->icon;
    resourceCost = contestTemplate->resourceCost;
    cooldownDays = contestTemplate->cooldownDays;
    moneyCost = contestTemplate->moneyCost;
    durationDays = contestTemplate->durationDays;
    effectDays = contestTemplate->effectDays;
    // The list itself is shared with the template, not copied, so a change to it through one
    // contest shows in the template and its other contests.
    rewards = contestTemplate->rewards;
}

void Contest::ResolveTexts()
{
    titleText = TextTable::LookUp(titleKey);
    descriptionText = TextTable::LookUp(descriptionKey);
    thirdText = TextTable::LookUp(thirdKey);
}

void Contest::Begin()
{
    totalContributions = 0;
    daysLeft = durationDays;
    isFinished = false;
    // Must be set before RefreshEndDate, which reads it.
    startDay = ContestToday();
    RefreshEndDate();
}

void Contest::RefreshEndDate()
{
    const GameClock* clock = TimeGroup::GetClock();
    // Derived from the start day and the duration, and therefore not saved: start day 100 with 30
    // days shows day 130. Null without a clock.
    endDateText = clock != nullptr ? clock->FormatDate(startDay + durationDays) : nullptr;
}

void Contest::Listen()
{
    // The listening flag prevents a second registration. If there is no world registry yet, it
    // stays false and a later call can still register.
    if (WorldRegistry* world = ContestWorldRegistry(); world != nullptr && !listening)
    {
        world->NationRemoved.Add(this, &ContestOnNationRemoved);
        listening = true;
    }
}

void Contest::Unlisten()
{
    if (WorldRegistry* world = ContestWorldRegistry(); world != nullptr && listening)
        world->NationRemoved.Remove(this, &ContestOnNationRemoved);
    // Cleared even when the world registry is gone, so that Listen can register with the next one.
    listening = false;
}

ContestEntry* Contest::GetOrCreateEntry(Nation* participant)
{
    if (ContestEntry** found = entryByNation.Find(participant))
        return *found;
    ContestEntry* entry = ContestEntry::New(participant, this);
    // An entry has to go into both containers: the map finds it by nation, the list gives the
    // order for ranking, saving and hashing.
    entryByNation.Set(participant, entry);
    participants.push_back(entry);
    return entry;
}

void Contest::RemoveParticipant(Nation* participant)
{
    if (participant == nullptr)
        return;
    ContestEntry** found = entryByNation.Find(participant);
    if (found == nullptr)
        return;
    // The entry is taken out of the map slot first, because found points into the map and must not
    // be read after Remove.
    ContestEntry* entry = *found;
    entryByNation.Remove(participant);
    std::erase(participants, entry);
    std::erase(rewarded, entry);
}

void Contest::Relink()
{
    const WorldRegistry* world = ContestWorldRegistry();
    entryByNation.Clear();
    // Walks backwards, so erasing an entry does not shift those still to be visited. The test
    // comes before the decrement, so the body sees the last index down to 0.
    for (size_t i = participants.size(); i-- > 0;)
    {
        ContestEntry* entry = participants[i];
        Nation* nation = world != nullptr ? world->GetNationByIndex(entry->nationIndex) : nullptr;
        // An index that no longer leads to a nation drops the entry. Without a world registry that
        // applies to all of them.
        if (nation == nullptr)
        {
            participants.erase(participants.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        entry->nation = nation;
        entry->contest = this;
    }
    for (ContestEntry* entry : participants)
        entryByNation.Set(entry->nation, entry);
}

void Contest::Tick()
{
    // The finish takes a tick of its own: with durationDays 2 the first two ticks leave 1 and 0,
    // and the third calls Finish. Cooldowns do not move on that tick.
    if (daysLeft <= 0)
    {
        Finish();
        return;
    }
    --daysLeft;
    for (size_t i = participants.size(); i-- > 0;)
        participants[i]->CountDownCooldown();
}

int32_t Contest::CompareEntries(const ContestEntry* a, const ContestEntry* b) const
{
    // A negative result puts a first, so the larger number of contributions gives -1.
    if (a->contributions != b->contributions)
        return a->contributions > b->contributions ? -1 : 1;
    // Strict ranking splits ties: a player's nation comes before others, then the larger economy
    // wins. With 5 contributions each, a player is placed ahead of a richer nation that is not a
    // player's.
    if (strictRanking)
    {
        const bool aPlayer = a->nation != nullptr && a->nation->IsPlayer();
        const bool bPlayer = b->nation != nullptr && b->nation->IsPlayer();
        if (aPlayer != bPlayer)
            return aPlayer ? -1 : 1;
        const float aEconomy = ContestEconomyValue(a->nation);
        const float bEconomy = ContestEconomyValue(b->nation);
        if (aEconomy != bEconomy)
            return aEconomy > bEconomy ? -1 : 1;
    }
    // The nation index last, so that equal entries come out in the same order on every run.
    return a->nationIndex < b->nationIndex ? -1 : a->nationIndex > b->nationIndex ? 1 : 0;
}

GameList<ContestEntry*> Contest::GetStandings() const
{
    // Sorts a copy. Participants keep their order, which Write and AddToStateHash depend on, so
    // asking for the standings leaves the contest's state untouched.
    GameList<ContestEntry*> standings = participants;
    std::stable_sort(standings.begin(), standings.end(),
                     [this](const ContestEntry* a, const ContestEntry* b) { return CompareEntries(a, b) < 0; });
    return standings;
}

float Contest::GetProgress() const
{
    // Finished is tested first because daysLeft counts effect days from then on and would give a
    // wrong share here. The second test keeps a duration of 0 out of the division.
    if (isFinished || durationDays <= 0)
        return 1.0f;
    // With 40 days in total and 10 left this gives 0.75. The clamp covers a loaded daysLeft larger
    // than the template's duration: 50 left of 40 would give -0.25 and becomes 0.
    const float gone = static_cast<float>(durationDays - daysLeft) / static_cast<float>(durationDays);
    return std::clamp(gone, 0.0f, 1.0f);
}

void Contest::Finish()
{
    // Sorted in place this time: the loop below compares neighbours, and the achievement test
    // takes the first entry as the winner.
    std::stable_sort(participants.begin(), participants.end(),
                     [this](const ContestEntry* a, const ContestEntry* b) { return CompareEntries(a, b) < 0; });
    isFinished = true;
    if (participants.empty() || totalContributions == 0)
    {
        // Nobody contributed, so there are no effect days, no finish day and no rewards.
        daysLeft = 0;
        return;
    }
    // From here on daysLeft holds the days of the reward effects, no longer those of the contest.
    daysLeft = effectDays;
    finishDay = ContestToday();
    const int32_t rewardCount = rewards != nullptr ? rewards->Count() : 0;
    // Index of the next reward. Contributions of 9, 9 and 4 with two rewards give places 1, 1 and
    // 2 without strict ranking; with it they give 1 and 2, and the third entry goes without.
    int32_t j = 0;
    for (size_t i = 0; i < participants.size(); ++i)
    {
        ContestEntry* entry = participants[i];
        // Entries without contributions sort to the end and get nothing, nor does anyone once the
        // rewards have run out.
        if (entry->contributions <= 0 || j >= rewardCount)
            continue;
        entry->reward = (*rewards)[j];
        // Places count from 1, which leaves 0 and below for entries without a reward; Restore
        // relies on this.
        entry->place = j + 1;
        if (entry->reward != nullptr)
            entry->applied = ApplyActions(entry->nation, entry->reward->actions, effectDays, false, true);
        rewarded.push_back(entry);
        // The next entry is looked at before j moves, because only a drop in contributions ends a
        // shared place.
        const ContestEntry* following = i + 1 < participants.size() ? participants[i + 1] : nullptr;
        // Dense places: tied entries share a reward, the next lower entry takes the next one.
        if (following == nullptr || strictRanking || following->contributions < entry->contributions)
            ++j;
    }
    AchievementManager* achievements = AchievementManager::GetInstance();
    if (achievements != nullptr && participants.front()->nation != nullptr && participants.front()->nation->IsPlayer())
        achievements->CheckAchievement(achievements->contestWon);
}

AppliedActions* Contest::ApplyActions(Nation* participant, scriptrt::List<NationActionDefinition*>* actions,
                                      int32_t days, bool temporaryOnly, bool writeValues)
{
    ActionCreation creation;
    creation.duration = days;
    // Callers must have resolved the texts already; New and Restore both do so before any reward
    // is applied.
    creation.text = titleText;
    creation.recordList = recordList;
    creation.extraObject = this;
    creation.sourceName = scriptrt::StringNew(Keys::kContestSourceName);
    // The two flags change places here: this method takes temporaryOnly before writeValues, Apply
    // the other way round. Both are bools, so the compiler would not notice a mix-up.
    return AppliedActions::Apply(participant, actions, creation, writeValues, temporaryOnly);
}

void Contest::EndEffects()
{
    for (ContestEntry* entry : rewarded)
        if (entry->applied != nullptr)
        {
            // The pointer is dropped after ending, so a second call does nothing for this entry.
            // Entries restored after their effect ran out have none to begin with.
            entry->applied->End();
            entry->applied = nullptr;
        }
}

void Contest::Write(BinaryWriter& writer) const
{
    // Read must take the same values in the same order. Only the id stands for the template data;
    // costs, durations and rewards come back through it in Restore.
    writer.WriteText(id);
    writer.WriteBool(isFinished);
    writer.WriteInt32(daysLeft);
    writer.WriteInt32(finishDay);
    writer.WriteInt32(startDay);
    writer.WriteInt32(static_cast<int32_t>(participants.size()));
    for (const ContestEntry* entry : participants)
    {
        // Four 32-bit numbers, the 16 bytes of kSavedEntryBytes; a field added here has to be
        // added there and in Read.
        writer.WriteInt32(entry->nationIndex);
        writer.WriteInt32(entry->contributions);
        writer.WriteInt32(entry->place);
        writer.WriteInt32(entry->cooldownDays);
    }
    writer.WriteInt32(static_cast<int32_t>(rewarded.size()));
    for (const ContestEntry* entry : rewarded)
        writer.WriteInt32(entry->nationIndex);
}

void Contest::Read(BinaryReader& reader)
{
    id = reader.ReadText();
    isFinished = reader.ReadBool();
    daysLeft = reader.ReadInt32();
    finishDay = reader.ReadInt32();
    startDay = reader.ReadInt32();
    participants.clear();
    entryByNation.Clear();
    rewarded.clear();
    // The entry size is passed along with the request for the count, and the loop also stops at
    // the first failed read.
    const int32_t count = reader.ReadCount(kSavedEntryBytes);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        ContestEntry* entry = ContestEntry::New();
        entry->contest = this;
        entry->nationIndex = reader.ReadInt32();
        entry->contributions = reader.ReadInt32();
        entry->place = reader.ReadInt32();
        entry->cooldownDays = reader.ReadInt32();
        participants.push_back(entry);
    }
    // The rewarded entries are named by nation index; they are found among the participants on restore.
    const int32_t rewardedCount = reader.ReadCount(4);
    for (int32_t i = 0; i < rewardedCount && !reader.Failed(); ++i)
    {
        // Only a placeholder carrying the index, not the participant's own entry; Restore swaps it
        // for the real one.
        ContestEntry* named = ContestEntry::New();
        named->nationIndex = reader.ReadInt32();
        rewarded.push_back(named);
    }
}

void Contest::Restore(ContestRegistry* owner)
{
    registry = owner;
    // Found by the id that Read brought in. This must precede the lines below, which need the text
    // keys and durationDays, and later the rewards and effectDays.
    CopyFrom(owner != nullptr ? owner->FindTemplate(id) : nullptr);
    ResolveTexts();
    RefreshEndDate();
    // The total is not saved but summed again. This happens before Relink, so entries that Relink
    // then drops are still counted.
    totalContributions = 0;
    for (const ContestEntry* entry : participants)
        totalContributions += entry->contributions;
    Relink();
    // The placeholders are moved to a copy, because the loop refills rewarded with the real
    // entries.
    const GameList<ContestEntry*> saved = rewarded;
    rewarded.clear();
    const int32_t rewardCount = rewards != nullptr ? rewards->Count() : 0;
    // Days the effects still have to run: finished on day 200 with 30 effect days, day 210 leaves
    // 20. On day 230 nothing is left and no records are filed.
    const int32_t effectLeft = finishDay + effectDays - ContestToday();
    for (const ContestEntry* named : saved)
    {
        const auto found =
            std::find_if(participants.begin(), participants.end(),
                         [named](const ContestEntry* entry) { return entry->nationIndex == named->nationIndex; });
        // Skips nations that Relink dropped and places outside the template's present reward list,
        // which may be shorter than when the game was saved.
        if (found == participants.end() || (*found)->place <= 0 || (*found)->place > rewardCount)
            continue;
        ContestEntry* entry = *found;
        // Undoes the + 1 of Finish: place 1 is the reward at index 0.
        entry->reward = (*rewards)[entry->place - 1];
        rewarded.push_back(entry);
        // The saved values hold what the reward wrote: only its records are filed again.
        if (effectLeft > 0 && entry->reward != nullptr)
            entry->applied = ApplyActions(entry->nation, entry->reward->actions, effectLeft, true, false);
    }
    if (!isFinished)
        Listen();
}

void Contest::AddToStateHash(StateHash& hash) const
{
    hash.AddText(id);
    hash.AddBool(isFinished);
    hash.AddInt(daysLeft);
    hash.AddInt(finishDay);
    hash.AddInt(startDay);
    hash.AddInt(totalContributions);
    // Entries go in by list order, so two contests with equal entries in a different order feed
    // the hash differently. The index stands in for the nation pointer, which would differ between
    // runs.
    for (const ContestEntry* entry : participants)
    {
        hash.AddInt(entry->nationIndex);
        hash.AddInt(entry->contributions);
        hash.AddInt(entry->place);
        hash.AddInt(entry->cooldownDays);
    }
    for (const ContestEntry* entry : rewarded)
        hash.AddInt(entry->nationIndex);
}

SCRIPTRT_CLASS(ContestReward, "Game.dll", "Game", "ContestReward", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("actions", &ContestReward::actions);
    c.AddField("flag", &ContestReward::flag);
}

// Registers no fields: entries exist only at run time and are saved through Contest::Write.
SCRIPTRT_CLASS(ContestEntry, "Game.dll", "Game", "ContestEntry", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(Contest, "Game.dll", "Game", "Contest", scriptrt::ManagedObject)
{
    // The fields listed are the template's data, nearly the set CopyFrom takes over. Run state
    // such as daysLeft and the participants is not among them and travels through Write and Read.
    c.Serializable();
    c.AddField("id", &Contest::id);
    c.AddField("recordList", &Contest::recordList);
    c.AddField("icon", &Contest::icon);
    c.AddField("titleKey", &Contest::titleKey);
    c.AddField("descriptionKey", &Contest::descriptionKey);
    c.AddField("thirdKey", &Contest::thirdKey);
    c.AddField("moneyCost", &Contest::moneyCost);
    c.AddField("strictRanking", &Contest::strictRanking);
    c.AddField("resourceCost", &Contest::resourceCost);
    c.AddField("cooldownDays", &Contest::cooldownDays);
    c.AddField("durationDays", &Contest::durationDays);
    c.AddField("effectDays", &Contest::effectDays);
    c.AddField("rewards", &Contest::rewards);
}
} // namespace Game
