/*
 * Runs a nation's bloc leadership from founding through its daily countdowns to dissolution, and
 * saves, reloads and hashes it. Refresh is the common path after a change: it trims the members,
 * pays them on request, recounts, writes the stats and tells the listeners, each step relying on
 * the one before. BeginLeading and Dissolve keep the active flag, the member records and the
 * scoring's list of leaderships in step. Loading takes two stages: ReadBinary keeps plain nation
 * indices, and RelinkAfterLoad later turns them into members and partners. Other nations'
 * leaderships are touched too, since a member record also stands in the courted nation's
 * memberships.
 */
#include "Game/Modules/BlocLeadership.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The founding popup of another nation: its style and the popup notification's category.
constexpr int32_t kFoundingPopupStyle = 50;
constexpr int32_t kFoundingPopupCategory = 5;

// A nation's leadership points are the value of its primary module. A null nation, or a primary
// module that is no IntValueModule, counts as 0 points.
int32_t LeadershipPointsOf(const Nation* nation)
{
    IntValueModule* primary = nation != nullptr ? IntValueModule::Of(nation->GetPrimaryModule()) : nullptr;
    return primary != nullptr ? primary->GetValue() : 0;
}

// A null key is replaced by the fallback before the lookup, so both go through the text table. A
// nation out of play, or one without a name, fills {0} with empty text.
scriptrt::String* LeadershipText(scriptrt::String* key, const char* fallback, Nation* named)
{
    scriptrt::String* format = TextTable::LookUp(key != nullptr ? key : scriptrt::StringNew(fallback));
    scriptrt::String* name = Nation::IsAlive(named) ? named->GetDisplayName() : nullptr;
    return scriptrt::StringNew(FillTextSlot(scriptrt::StringToUTF8(format), "{0}",
                                            name != nullptr ? scriptrt::StringToUTF8(name) : std::string())
                                   .c_str());
}

} // namespace

// The popup's button: the map looks at the founder's capital.
class BlocFocusAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(BlocFocusAction)
public:
    static BlocFocusAction* New(Nation* nation)
    {
        auto* action = static_cast<BlocFocusAction*>(scriptrt::ObjectNew(StaticClass()));
        action->InitAction();
        action->nation = nation;
        return action;
    }
    // The result tells whether the camera moved: false without a living capital view or a camera.
    bool Open() override { return BlocLeadership::FocusCameraOnNation(nation); }

    Nation* nation = nullptr;
};

BlocLeadership* BlocLeadership::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<BlocLeadership*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(moduleKind, moduleOwner);
    module->valueType = kModuleValueNone;
    // A new module has level 0, so it starts with the extra slots + 1: with 2 extra slots it gets
    // 3. Without a world registry the list stays empty until BeginLeading.
    if (GetSessionWorldRegistry() != nullptr)
        for (int32_t i = module->GetSlotCount(); i > 0; --i)
            module->slots.push_back(CandidateSlot::New());
    return module;
}

BlocLeadership* BlocLeadership::OfNation(const Nation* nation)
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    return set != nullptr ? Of(set->GetBlocLeadership()) : nullptr;
}

const BlocManager* BlocLeadership::GetSettings() const
{
    const Bloc* bloc = GetLedBloc();
    return bloc != nullptr ? bloc->GetManager() : GetSessionBlocManager();
}

void BlocLeadership::SetLevel(int32_t value)
{
    // Setting the same level again must stop here, or the trimming and the achievement check would
    // run for no change.
    if (value == level)
        return;
    // Stored before the trimming, because the slot count that both calls below trim to is worked
    // out from the level. Surplus members go first with their slots, then the empty slots that are
    // still too many.
    level = value;
    SortAndTrimMembers(true);
    TrimEmptySlots();
    if (owner != nullptr && owner->IsPlayer())
        if (AchievementManager* achievements = AchievementManager::GetInstance())
            achievements->CheckEach(achievements->blocAchievements);
}

// The value is kept for any owner, but only the player's change recomputes at once, and then
// through the scoring, because the bonus bears on every leadership's totals.
void BlocLeadership::SetAttractionBonus(float value)
{
    attractionBonus = value;
    if (owner != nullptr && owner->IsPlayer())
        if (BlocScoring* scoring = BlocScoring::GetInstance())
            scoring->RecomputeTotals();
}

void BlocLeadership::SetStrengthRate(float value)
{
    strengthRate = value;
    // Refresh is called with false so that a changed rate updates the sums and the screens without
    // paying the members a bonus. The same holds for the two setters below.
    if (owner != nullptr && owner->IsPlayer())
        Refresh(false);
}

void BlocLeadership::SetExtraStrengthRate(float value)
{
    extraStrengthRate = value;
    if (owner != nullptr && owner->IsPlayer())
        Refresh(false);
}

void BlocLeadership::SetStrengthBonus(float value)
{
    strengthBonus = value;
    if (owner != nullptr && owner->IsPlayer())
        Refresh(false);
}

// ---- Attractions ----

void BlocLeadership::SetAttraction(const BlocLeadership* leader, float value)
{
    if (leader == nullptr)
        return;
    // The leaders and their values are parallel lists: a leader's position is also the position of
    // its value, so both must grow and be replaced together.
    const auto found = std::find(attractionLeaders.begin(), attractionLeaders.end(), leader);
    if (found == attractionLeaders.end())
    {
        attractionLeaders.push_back(leader);
        attractionValues.push_back(value);
    }
    else
    {
        attractionValues[static_cast<size_t>(found - attractionLeaders.begin())] = value;
    }
    // Summed afresh instead of adjusted by the difference, so float rounding does not pile up over
    // many changes. With values 2 and 3, replacing the 3 by 5 gives a scale of 7.
    attractionScale = 0.0f;
    for (const float attraction : attractionValues)
        attractionScale += attraction;
}

void BlocLeadership::ClearAttractions()
{
    attractionLeaders.clear();
    attractionValues.clear();
    // The scale is the divisor of the shares and has to go back to 0 together with the lists.
    attractionScale = 0.0f;
}

float BlocLeadership::GetAttractionToward(const BlocLeadership* leader) const
{
    const auto found = std::find(attractionLeaders.begin(), attractionLeaders.end(), leader);
    return found != attractionLeaders.end() ? attractionValues[static_cast<size_t>(found - attractionLeaders.begin())]
                                            : 0.0f;
}

float BlocLeadership::GetAttractionToward(const BlocLeadership* leader, const Nation* nation)
{
    const BlocLeadership* own = OfNation(nation);
    return own != nullptr ? own->GetAttractionToward(leader) : 0.0f;
}

// The caller must give as many values as leaders, in the same order, and a sum that matches them:
// lookups go by position, and the sum is stored as given.
void BlocLeadership::AssignAttractions(std::span<const BlocLeadership* const> leaders, std::span<const float> values,
                                       float sum)
{
    attractionLeaders.assign(leaders.begin(), leaders.end());
    attractionValues.assign(values.begin(), values.end());
    attractionScale = sum;
}

// ---- Refresh and listeners ----

void BlocLeadership::AddTotalToStateModule(bool pay)
{
    if (!active)
        return;
    // The total is credited before the refresh, so it counts the members as they stand before the
    // trim. The addition is saturated, so a large total does not wrap the treasury's value.
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    if (IntValueModule* treasury = set != nullptr ? IntValueModule::Of(set->GetTreasury()) : nullptr)
        treasury->SetValue(AddSaturated(treasury->GetValue(), static_cast<int64_t>(GetTotal())));
    Refresh(pay);
}

void BlocLeadership::Refresh(bool payMembers)
{
    if (!active)
        return;
    // The order matters: members beyond the slot count go before anyone is paid, the recount then
    // sees the final list, the stats read the recounted sums, and the listeners come last so that
    // they find everything up to date.
    SortAndTrimMembers(false);
    if (payMembers)
        PayMemberBonus();
    RecountMembers();
    UpdateStats();
    NotifyListeners();
}

void BlocLeadership::SetListener(BlocLeadershipListener* listener, bool add)
{
    listeners.Subscribe(listener, add);
}

void BlocLeadership::NotifyListeners()
{
    listeners.NotifyLastFirst([this](BlocLeadershipListener& listener) { listener.OnLeadershipChanged(this); });
}

// ---- Founding and dissolution ----

const GameList<scriptrt::String*>& BlocLeadership::GetMissingRequirements()
{
    // The answer is a reference to one list that is rebuilt here, so the next call overwrites it,
    // including calls through CanFound and CheckRequirements. Copy it to keep it.
    missingRequirements.clear();
    const BlocScoring* scoring = BlocScoring::GetInstance();
    scriptrt::List<scriptrt::String*>* keys = scoring != nullptr ? scoring->requirementKeys : nullptr;
    const NationItemModule* items = owner != nullptr ? NationItemModule::Of(owner->GetItemModule()) : nullptr;
    for (int32_t i = 0; keys != nullptr && i < keys->Count(); ++i)
    {
        scriptrt::String* key = (*keys)[i];
        if (items == nullptr || !items->IsCompleted(key))
            missingRequirements.push_back(key);
    }
    return missingRequirements;
}

bool BlocLeadership::HasFoundingPoints(int32_t otherCost) const
{
    // The subtraction is done in 64 bits so that it cannot overflow. With 100 points, another cost
    // of 30 and a threshold of 70, 70 >= 70 passes. Without a scoring the threshold is 0.
    const BlocScoring* scoring = BlocScoring::GetInstance();
    return static_cast<int64_t>(LeadershipPointsOf(owner)) - otherCost >=
           (scoring != nullptr ? scoring->foundingThreshold : 0);
}

bool BlocLeadership::CanFound(int32_t otherCost)
{
    return GetMissingRequirements().empty() && HasFoundingPoints(otherCost);
}

// This compares with the cost that is paid, while HasFoundingPoints compares with a threshold that
// only has to be reached. With 100 points, a threshold of 100 and a cost of 60, both pass and 40
// points remain.
bool BlocLeadership::CanPayFoundingCost(int32_t otherCost) const
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    return static_cast<int64_t>(LeadershipPointsOf(owner)) - otherCost >=
           (scoring != nullptr ? scoring->activationCost : 0);
}

void BlocLeadership::PayFoundingCost()
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    // Without a scoring or a state set neither the cash nor the points are taken.
    if (scoring == nullptr || set == nullptr)
        return;
    IntValueModule::Pay(set->GetTreasury(), scoring->foundingCashCost);
    IntValueModule::Pay(owner->GetPrimaryModule(), scoring->activationCost);
}

void BlocLeadership::Found(bool free, bool notify)
{
    // These checks come before the payment, so a refused founding costs nothing. A free founding
    // skips only the cost: the required items and the point threshold still apply.
    if (active || !Nation::IsAlive(owner) || !CanFound())
        return;
    if (!free)
    {
        if (!CanPayFoundingCost())
            return;
        PayFoundingCost();
    }
    BeginLeading(false);
    if (notify)
        PostFoundingNotices();
}

void BlocLeadership::BeginLeading(bool quietly)
{
    if (active || !Nation::IsAlive(owner))
        return;
    // Set first, because the recount below does nothing while the leadership is inactive.
    active = true;
    // A module made before the session has no slots yet: they follow the slot count.
    SortAndTrimMembers(false);
    // The leader takes a slot like any member but pays no member cost; the slots therefore have to
    // exist by now.
    AddMember(owner);
    if (BlocScoring* scoring = BlocScoring::GetInstance())
    {
        if (quietly)
            scoring->Register(this);
        else
            scoring->AddLeadership(this);
    }
    // A quiet start only lists the leadership with the scoring and recomputes nothing there, so
    // the member sums are counted here for both ways.
    RecountMembers();
    if (NationRelations* relations = GetSessionRelations())
        relations->RefreshNation(owner);
    owner->RecheckResolutions();
}

// The dated notice goes out for every founder. After it the player gets only the sound, while
// another nation's founding also gets the popup. The owner must be valid, which Found has checked.
void BlocLeadership::PostFoundingNotices()
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    scriptrt::String* text = LeadershipText(scoring != nullptr ? scoring->activationNoticeKey : nullptr,
                                            Keys::kBlocLeadershipFoundedKey, owner);
    BlocManager::PostDatedNotice(text, owner, nullptr);
    if (owner->IsPlayer())
    {
        if (BlocManager::Screens.playFoundingSound != nullptr)
            BlocManager::Screens.playFoundingSound();
        return;
    }
    NotificationManager* notifications = GetSessionNotifications();
    if (notifications == nullptr)
        return;
    scriptrt::String* body = LeadershipText(scoring != nullptr ? scoring->activationPopupKey : nullptr,
                                            Keys::kBlocLeadershipPopupKey, owner);
    PopupMessage* popup =
        PopupMessage::New(TextTable::LookUp(Keys::kBlocLeadershipPopupTitleKey), body, BlocFocusAction::New(owner),
                          kFoundingPopupStyle, TextTable::LookUp(Keys::kBlocLeadershipPopupButtonKey));
    Notification* notice = Notification::New(kNotificationAlert, kFoundingPopupCategory, Notification::kPopupTypeId);
    notice->InitWithPopup(popup, kFoundingPopupCategory, notifications->GetDefaultTimeLeft());
    notifications->Post(notice);
}

// Switching on goes through Found with its checks and costs, so the leadership can still be
// inactive afterwards. Switching off goes straight to Dissolve.
void BlocLeadership::SetActive(bool value)
{
    if (value)
        Found(false, true);
    else
        Dissolve(true);
}

void BlocLeadership::Dissolve(bool refreshAll)
{
    if (!active)
        return;
    // Walked from the end so that a removal does not shift the records still to be visited.
    for (size_t i = members.size(); i-- > 0;)
    {
        // One removal may take other records with it. If the list shrinks from 3 to 1 at index 2,
        // index 1 no longer exists and is skipped, and index 0 is still handled.
        if (i >= members.size())
            continue;
        // RemoveMember finds a record by its nation, so a record without one is erased directly.
        BlocCandidate* record = members[i];
        if (record != nullptr && record->GetNation() != nullptr)
            RemoveMember(record->GetNation(), true);
        else
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Cleared once the members are gone and before the calls below, so that a call coming back
    // into Dissolve from them returns at once.
    active = false;
    Nation* nation = owner;
    if (BlocScoring* scoring = BlocScoring::GetInstance())
        scoring->Unregister(this, refreshAll);
    // The bloc the owner leads ends with its leadership (a dissolution under way ends it itself).
    if (Bloc* bloc = GetLedBloc(); bloc != nullptr && !bloc->IsDissolving() && bloc->GetManager() != nullptr)
        bloc->GetManager()->LeaveBloc(nation, bloc, true);
    if (NationRelations* relations = GetSessionRelations())
        relations->RefreshNation(nation);
    // Unlike BeginLeading, Dissolve does not ask for a living owner, so this call needs its own
    // check.
    if (Nation::IsAlive(nation))
        nation->RecheckResolutions();
    if (nation != nullptr && nation->IsPlayer() && BlocManager::Screens.playDissolutionSound != nullptr)
        BlocManager::Screens.playDissolutionSound();
}

// Only the required items are tested. An owner whose points have since fallen below the founding
// threshold keeps its leadership.
void BlocLeadership::CheckRequirements()
{
    if (active && !GetMissingRequirements().empty())
        Dissolve(true);
}

// This takes away the items and does not itself end the leadership; CheckRequirements is what
// dissolves one that misses an item. Without items or keys the loop does not start.
void BlocLeadership::RevokeRequirements()
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    NationItemModule* items = owner != nullptr ? NationItemModule::Of(owner->GetItemModule()) : nullptr;
    scriptrt::List<scriptrt::String*>* keys = scoring != nullptr ? scoring->requirementKeys : nullptr;
    for (int32_t i = 0; items != nullptr && keys != nullptr && i < keys->Count(); ++i)
        items->RevokeByKey((*keys)[i]);
}

bool BlocLeadership::FocusCameraOnNation(const Nation* nation)
{
    ProvinceView* capital = Nation::IsAlive(nation) ? nation->GetCapitalView() : nullptr;
    MapCameraController* camera = GetSessionMapCamera();
    // Both are tested before the camera is touched, so false means that the view has not changed.
    if (!VantoEngine::IsAlive(capital) || camera == nullptr)
        return false;
    camera->MoveTo(capital->GetAnchorPosition());
    return true;
}

// ---- The day ----

void BlocLeadership::OnDay()
{
    // Cooldowns run even while the leadership is inactive, so this comes before the early return.
    // A cooldown of 2 goes to 1, then 0, and stays there; a new slot's -1 is left alone. Both 0
    // and -1 count as run out.
    for (CandidateSlot* slot : slots)
        if (slot != nullptr && slot->cooldown > 0)
            --slot->cooldown;
    const BlocScoring* scoring = BlocScoring::GetInstance();
    if (!active || scoring == nullptr || !scoring->candidateLevelDecay)
        return;
    const bool player = owner != nullptr && owner->IsPlayer();
    // A lowered level re-sorts the members: the walk goes over the records as they were, less those a
    // listener removed on the way (or the whole leadership it dissolved).
    const GameList<BlocCandidate*> records = members;
    for (size_t i = records.size(); i-- > 0;)
    {
        BlocCandidate* record = records[i];
        // The leader's own record does not decay. The search in the live list skips records that
        // have left it since the copy was made.
        if (record == nullptr || record->GetNation() == owner ||
            std::find(members.begin(), members.end(), record) == members.end())
            continue;
        // TickLevel must stand first in the condition: it does the decay for every owner, and the
        // player test only decides about the notice. With the two swapped, other nations' levels
        // would never fall.
        if (record->TickLevel() && player)
            BlocManager::PostDatedNotice(
                LeadershipText(scoring->candidateNoticeKey, Keys::kBlocMemberLevelLoweredKey, record->GetNation()),
                record->GetNation(), nullptr);
    }
    // One refresh after the whole walk covers all lowered levels, and pays no bonus.
    if (player)
        Refresh(false);
}

// ---- Enemies ----

void BlocLeadership::AddEnemy(const BlocLeadership* other)
{
    // The duplicate test keeps one entry per enemy, so the link item is started once and a single
    // RemoveEnemy ends it.
    if (other == nullptr || other == this || IsEnemy(other))
        return;
    enemies.push_back(other);
    const BlocScoring* scoring = BlocScoring::GetInstance();
    StartLinkItem(scoring != nullptr ? scoring->enemyItemKind : 0, other->GetNation());
}

void BlocLeadership::RemoveEnemy(const BlocLeadership* other)
{
    const auto found = std::find(enemies.begin(), enemies.end(), other);
    // AddEnemy stores no null, so an entry that was found means the other leadership can be asked
    // for its nation below.
    if (found == enemies.end())
        return;
    enemies.erase(found);
    const BlocScoring* scoring = BlocScoring::GetInstance();
    EndLinkItem(scoring != nullptr ? scoring->enemyItemKind : 0, other->GetNation());
}

bool BlocLeadership::IsEnemy(const BlocLeadership* other) const
{
    return other != nullptr && std::find(enemies.begin(), enemies.end(), other) != enemies.end();
}

// ---- Stats ----

ModuleStat* BlocLeadership::StatAt(int32_t index) const
{
    // Null stands for a stat that is not there, whether the list is missing or the index lies
    // outside it.
    return stats != nullptr && index >= 0 && index < stats->Count() ? (*stats)[index] : nullptr;
}

void BlocLeadership::UpdateStats()
{
    // While inactive the stats keep their last values. The member strength and attraction income
    // are fields of the last recount, so a recount has to come before this.
    if (!active)
        return;
    TrackInt(StatAt(kStatSecondCurve), GetSecondCurveComponent());
    TrackInt(StatAt(kStatFirstCurve), GetFirstCurveComponent());
    TrackInt(StatAt(kStatDevelopment), GetDevelopmentComponent());
    TrackInt(StatAt(kStatMemberStrength), memberStrength);
    TrackInt(StatAt(kStatAttractionIncome), attractionIncome);
    TrackInt(StatAt(kStatDevelopmentIncome), GetDevelopmentIncome());
}

std::span<const char* const> BlocLeadership::GetStatNamesType() const
{
    return Keys::kBlocLeadershipStatNames;
}

// ---- Saved form ----

void BlocLeadership::WriteBinary(BinaryWriter& writer)
{
    // The order and width of the fields here must match ReadBinary exactly; a field added to one
    // has to be added to the other at the same place.
    NationModule::WriteBinary(writer);
    writer.WriteBool(active);
    writer.WriteInt32(level);
    writer.WriteFloat(attractionBonus);
    writer.WriteFloat(strengthRate);
    writer.WriteFloat(extraStrengthRate);
    // A load that has not relinked yet writes what it read.
    const bool pending = relinkPending;
    writer.WriteInt32(static_cast<int32_t>(slots.size()));
    // A null slot is written as -1, the cooldown of a new slot, so it comes back as an ordinary
    // free one.
    for (const CandidateSlot* slot : slots)
        writer.WriteInt32(slot != nullptr ? slot->cooldown : -1);
    const GameList<BlocCandidate*>& saved = pending ? savedMembers : members;
    writer.WriteInt32(static_cast<int32_t>(saved.size()));
    for (const BlocCandidate* record : saved)
        record->Write(writer);
    if (pending)
    {
        writer.WriteInt32(static_cast<int32_t>(savedPartnerIndices.size()));
        for (const int32_t index : savedPartnerIndices)
            writer.WriteInt32(index);
        return;
    }
    writer.WriteInt32(static_cast<int32_t>(partners.size()));
    for (const BlocLeadership* partner : partners)
    {
        // The count is already written, so a partner out of play still needs an entry. Its -1
        // names no nation and is skipped at the relink.
        const Nation* nation = partner != nullptr ? partner->GetNation() : nullptr;
        writer.WriteInt32(Nation::IsAlive(nation) ? nation->GetIndex() : -1);
    }
}

void BlocLeadership::ReadBinary(BinaryReader& reader)
{
    NationModule::ReadBinary(reader);
    active = reader.ReadBool();
    level = reader.ReadInt32();
    attractionBonus = reader.ReadFloat();
    strengthRate = reader.ReadFloat();
    extraStrengthRate = reader.ReadFloat();
    // A load leaves the bonus at 0 until it is set again.
    strengthBonus = 0.0f;
    slots.clear();
    // For example, level 3 with 1 extra slot is saved with 5 slots, and 3 > 5 is false, so it
    // passes. A level of 9 with 5 slots marks the read as failed.
    const int32_t slotCount = reader.ReadCount(sizeof(int32_t));
    // A saved leadership holds level + extra slots + 1 slots: a level above its slot count is no save's
    // (the extra slots are never negative), and the next refresh would make up billions of slots.
    if (level > slotCount)
        reader.MarkFailed();
    for (int32_t i = reader.Failed() ? 0 : slotCount; i > 0; --i)
        slots.push_back(CandidateSlot::New(reader.ReadInt32()));
    savedMembers.clear();
    // The size given is that of one saved record, the four integers BlocCandidate writes. It has
    // to change along with that record's saved form.
    for (int32_t i = reader.ReadCount(4 * sizeof(int32_t)); i > 0; --i)
    {
        BlocCandidate* record = BlocCandidate::New();
        record->Read(reader);
        savedMembers.push_back(record);
    }
    savedPartnerIndices.clear();
    for (int32_t i = reader.ReadCount(sizeof(int32_t)); i > 0; --i)
        savedPartnerIndices.push_back(reader.ReadInt32());
    // From here until the relink the saved lists are the valid ones, and members and partners are
    // not yet filled from this load.
    relinkPending = true;
}

void BlocLeadership::RelinkAfterLoad()
{
    // A second call must do nothing: the saved lists are empty by then, and going on would clear
    // the linked members and partners.
    if (!relinkPending)
        return;
    relinkPending = false;
    // A candidate left in a slot would make that slot look taken to FindFreeSlot.
    for (CandidateSlot* slot : slots)
        if (slot != nullptr)
            slot->candidate = nullptr;
    members.clear();
    for (BlocCandidate* record : savedMembers)
    {
        // A slot still cooling down is not offered. A record is dropped when no slot is left, when
        // its nations cannot be found, or when its saved owner is not this leadership's nation.
        CandidateSlot* slot = FindFreeSlot();
        if (slot == nullptr || !record->RelinkAfterLoad() || record->GetLeadership() != this)
            continue;
        BindMember(record, slot);
        members.push_back(record);
        // Memberships are not saved; the courted nation's side of the record is rebuilt here from
        // the leader's side.
        if (BlocLeadership* theirs = OfNation(record->GetNation()))
            theirs->memberships.push_back(record);
    }
    savedMembers.clear();
    partners.clear();
    const WorldRegistry* registry = GetSessionWorldRegistry();
    for (const int32_t index : savedPartnerIndices)
    {
        // An index that leads to no leadership gives null and is skipped, and a partner saved
        // twice is linked once.
        BlocLeadership* partner = OfNation(registry != nullptr ? registry->GetNationByIndex(index) : nullptr);
        if (partner != nullptr && !IsPartner(partner))
            partners.push_back(partner);
    }
    savedPartnerIndices.clear();
    // The scoring lists the active leaderships only: one that led before the load (a scenario's bloc
    // leader) and was saved ended leaves the list.
    if (BlocScoring* scoring = BlocScoring::GetInstance())
    {
        if (active)
            scoring->Register(this);
        else
            scoring->RemoveLeadership(this, false);
    }
}

// Two full passes are needed because a relink adds records to other nations' memberships. In a
// single loop, nation A's relink could add its record to nation B, and B's turn would then clear
// it again.
void BlocLeadership::RelinkAll(const GameList<Nation*>& nations)
{
    for (Nation* nation : nations)
        if (BlocLeadership* leadership = Nation::IsAlive(nation) ? OfNation(nation) : nullptr)
            leadership->memberships.clear();
    for (Nation* nation : nations)
        if (BlocLeadership* leadership = Nation::IsAlive(nation) ? OfNation(nation) : nullptr)
            leadership->RelinkAfterLoad();
}

// Covers what WriteBinary saves of this class, with the strength bonus added only on request, so a
// newly saved field belongs here too.
void BlocLeadership::AddToStateHash(StateHash& hash) const
{
    NationModule::AddToStateHash(hash);
    hash.AddBool(active);
    hash.AddInt(level);
    hash.AddFloat(attractionBonus);
    hash.AddFloat(strengthRate);
    hash.AddFloat(extraStrengthRate);
    // The list sizes go in ahead of the entries, so that slots and members of different lengths do
    // not run into each other.
    hash.AddInt(static_cast<int64_t>(slots.size()));
    for (const CandidateSlot* slot : slots)
        hash.AddInt(slot != nullptr ? slot->cooldown : -1);
    hash.AddInt(static_cast<int64_t>(members.size()));
    for (const BlocCandidate* record : members)
        if (record != nullptr)
            record->AddToStateHash(hash);
    for (const BlocLeadership* partner : partners)
        hash.AddInt(partner != nullptr && partner->GetNation() != nullptr ? partner->GetNation()->GetIndex() : -1);
    // A load leaves the bonus at 0 until it is set again.
    if (hash.IncludesUnsavedState())
        hash.AddFloat(strengthBonus);
}

SCRIPTRT_CLASS(BlocFocusAction, "Game.dll", "Game", "BlocFocusAction", NotificationAction) {}

SCRIPTRT_CLASS(BlocLeadership, "Game.dll", "Game", "BlocLeadership", NationModule)
{
    c.Serializable();
    // Only these three floats are registered by name; the level, slots, members and partners are
    // carried by WriteBinary and ReadBinary.
    c.AddField("strengthRate", &BlocLeadership::strengthRate);
    c.AddField("extraStrengthRate", &BlocLeadership::extraStrengthRate);
    c.AddField("strengthBonus", &BlocLeadership::strengthBonus);
}
} // namespace Game
