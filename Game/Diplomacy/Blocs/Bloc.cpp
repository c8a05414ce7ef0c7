/*
 * Keeps a bloc of nations: its leader, its member list and the members' links back to the bloc,
 * which have to change together. A bloc is made without nations, from a manager and perhaps a
 * scenario set-up that gives names alone, then filled by AssignLeader and AddMember. Joining and
 * leaving pass the change on to the leader's budget, the relations and the notifications. Sums of
 * income, strength and items are worked out from the member list when asked. Loading takes two
 * steps: Read keeps nation indices, and RelinkAfterLoad turns them into nations through the
 * registry.
 */
#include "Game/Diplomacy/Blocs/Bloc.h"

#include <algorithm>
#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
namespace
{
BlocManager* BlocSessionManager()
{
    GameSession* session = GameSession::GetCurrent();
    BlocManager* manager = session != nullptr ? session->GetBlocManager() : nullptr;
    return VantoEngine::IsAlive(manager) ? manager : nullptr;
}

scriptrt::String* BlocNationName(const Nation* nation)
{
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    return definition != nullptr ? definition->key : nullptr;
}
} // namespace

Bloc* Bloc::New(BlocManager* manager)
{
    auto* bloc = static_cast<Bloc*>(scriptrt::ObjectNew(StaticClass()));
    bloc->manager = manager;
    // Asked through GetManager and not the argument, so a bloc made with a null manager still
    // takes the default of the session's manager.
    if (BlocManager* owner = bloc->GetManager())
        bloc->requiredRelation = owner->defaultRequiredRelation;
    return bloc;
}

// Copies names and keys, not nations: leader and members stay unset until AssignLeader and
// AddMember are called. A null set-up gives the same bloc as the other New.
Bloc* Bloc::New(BlocManager* manager, const ScenarioBlocSetup* setup)
{
    Bloc* bloc = New(manager);
    if (setup == nullptr)
        return bloc;
    bloc->name = setup->GetName();
    bloc->leaderName = setup->leaderName;
    bloc->setupKey = setup->key;
    for (int32_t i = 0; setup->members != nullptr && i < setup->members->Count(); ++i)
    {
        const ScenarioBlocMember* member = (*setup->members)[i];
        // A null entry keeps its slot, so positions in memberNames match those in the set-up's
        // list.
        bloc->memberNames.push_back(member != nullptr ? member->name : nullptr);
    }
    return bloc;
}

// The session's manager stands in when the bloc's own is missing or no longer alive. It is looked
// up at each call and not stored; the result can still be null, which callers have to check.
BlocManager* Bloc::GetManager() const
{
    return VantoEngine::IsAlive(manager) ? manager : BlocSessionManager();
}

float Bloc::GetMemberShareFactor() const
{
    const BlocManager* owner = GetManager();
    return owner != nullptr ? owner->memberIncomeFactor : 0.0f;
}

NationRelations* Bloc::GetRelations() const
{
    BlocManager* owner = GetManager();
    return owner != nullptr ? owner->GetRelations() : nullptr;
}

bool Bloc::HasMember(const Nation* nation) const
{
    return Nation::IsAlive(nation) && std::find(members.begin(), members.end(), nation) != members.end();
}

// The leader is in the member list itself, so a size of 1 means that it leads nobody and the
// answer is false.
bool Bloc::IsLedBy(const Nation* nation) const
{
    return leader != nullptr && leader == nation && members.size() > 1;
}

// Adds factor * economy over the members, then raises the sum by the leader's rate. With a factor
// of 0.5, economies of 100 and 50 and a leaderRate of 0.2, the sum is 75, the raise 15 and the
// result 90. The rate applies even when the leader's own economy is left out; without a manager
// the factor, and so the result, is 0.
int32_t Bloc::GetEconomicWeight(bool includeLeader) const
{
    const BlocManager* owner = GetManager();
    const float factor = owner != nullptr ? owner->GetEconomicWeightFactor() : 0.0f;
    float sum = 0.0f;
    // Goes from last to first. Float addition depends on its order, so turning the loop round
    // could change the rounded result.
    for (size_t i = members.size(); i-- > 0;)
    {
        const Nation* member = members[i];
        if (member == nullptr || (member == leader && !includeLeader) || member->GetStateSet() == nullptr)
            continue;
        if (const IntValueModule* economy = IntValueModule::Of(member->GetStateSet()->GetEconomyModule()))
            sum += factor * static_cast<float>(economy->Value);
    }
    const PrimaryModule* primary = leader != nullptr ? PrimaryModule::Of(leader->GetPrimaryModule()) : nullptr;
    sum += sum * (primary != nullptr ? primary->leaderRate : 0.0f);
    return VantoEngine::Mathf::RoundToInt(sum);
}

// Added up in 64 bits so that the running sum cannot overflow; AddSaturated brings it back to 32
// bits. The other integer sums of this class do the same.
int32_t Bloc::GetStrength() const
{
    int64_t sum = 0;
    for (const Nation* member : members)
        if (Nation::IsAlive(member))
            sum += MainStateModule::StrengthOf(*member);
    return AddSaturated(0, sum);
}

int32_t Bloc::GetEffectiveStrength() const
{
    int64_t sum = 0;
    for (const Nation* member : members)
        if (Nation::IsAlive(member))
            sum += MainStateModule::EffectiveStrengthOf(*member);
    return AddSaturated(0, sum);
}

// The leader is skipped, as the income of the others is what counts here. The caller chooses
// through totalOf whether a budget's total is read or worked out anew. Rounding happens once, at
// the end: three totals of 14 at a factor of 0.1 give 4.2 and so 4, where rounding member by
// member would give 3.
template <typename TotalOf> int32_t Bloc::SumMemberIncome(float factor, TotalOf totalOf) const
{
    float sum = 0.0f;
    for (const Nation* member : members)
    {
        if (!Nation::IsAlive(member) || member == leader || member->GetStateSet() == nullptr)
            continue;
        if (BudgetModule* budget = BudgetModule::Of(member->GetStateSet()->GetBudget()))
            sum += factor * static_cast<float>(totalOf(*budget));
    }
    return VantoEngine::Mathf::RoundToInt(sum);
}

int32_t Bloc::GetMemberIncome(float factor) const
{
    return SumMemberIncome(factor, [](const BudgetModule& budget) { return budget.GetTotal(); });
}

int32_t Bloc::GetMemberIncomeShare() const
{
    return GetMemberIncome(GetMemberShareFactor());
}

// Unlike in GetMemberIncome, the function takes the budget as non-const: working out the total
// anew is a call on the members' own budgets, although this method is const.
int32_t Bloc::GetRecalculatedMemberIncomeShare() const
{
    return SumMemberIncome(GetMemberShareFactor(), [](BudgetModule& budget) { return budget.GetRecalculatedTotal(); });
}

int32_t Bloc::GetItemAmount(scriptrt::String* key) const
{
    return SumItemAmounts(key, false, nullptr, true, false);
}

// Two flags choose the figure, and difference goes before useAmount. For a record with total 10
// and assigned 4, difference adds 6, else useAmount adds 10, else 4 is added. The nation argument
// matters only with excludeNation set. Members without a module host or without the item add
// nothing.
int32_t Bloc::SumItemAmounts(scriptrt::String* key, bool excludeNation, const Nation* nation, bool useAmount,
                             bool difference) const
{
    int64_t sum = 0;
    for (const Nation* member : members)
    {
        if (!Nation::IsAlive(member) || (excludeNation && member == nation) || member->GetModuleHost() == nullptr)
            continue;
        const StockRecord* record = member->GetModuleHost()->FindItem(key);
        if (record == nullptr)
            continue;
        // Widened before the subtraction, so that the difference is not taken in 32 bits.
        if (difference)
            sum += static_cast<int64_t>(record->total) - record->assigned;
        else
            sum += useAmount ? record->total : record->assigned;
    }
    return AddSaturated(0, sum);
}

NotificationManager* Bloc::GetNotificationManager()
{
    return GetSessionNotifications();
}

// A bloc without a set-up key shows its built name. One with a key shows the current scenario's
// text for it, or the bare key when there is no scenario.
scriptrt::String* Bloc::GetDisplayName() const
{
    if (setupKey == nullptr)
        return BuildName();
    GameSession* session = GameSession::GetCurrent();
    ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    return scenario != nullptr ? scenario->GetBlocDisplayName(setupKey) : setupKey;
}

// Joins the name pattern and the leader's name with a space: a pattern "Pact of" and a leader
// "Arvon" give "Pact of Arvon". Without a leader the text is empty, and without a text table the
// key itself serves as the pattern.
scriptrt::String* Bloc::BuildName() const
{
    if (leader == nullptr)
        return scriptrt::StringNew("");
    BlocManager* owner = GetManager();
    scriptrt::String* key =
        owner != nullptr ? owner->GetBlocNameTextKey() : scriptrt::StringNew(Keys::kBlocNameTextKey);
    TextTable* texts = TextTable::GetInstance();
    std::string pattern = scriptrt::StringToUTF8(VantoEngine::IsAlive(texts) ? texts->Get(key) : key);
    const std::string marker = Keys::kBlocNameMarker;
    // Takes out all the markers, searching from the start again after each erase. The loop ends
    // because the pattern gets shorter each time, which needs a marker of at least one character.
    for (size_t at = pattern.find(marker); at != std::string::npos; at = pattern.find(marker))
        pattern.erase(at, marker.size());
    const NationDefinition* definition = leader->GetDefinition();
    scriptrt::String* leaderText = definition != nullptr ? definition->displayName : nullptr;
    // The text table's name goes before the definition's own displayName, which is kept for a
    // definition without a name key or a game without the table.
    if (definition != nullptr && definition->nameKey != nullptr && VantoEngine::IsAlive(texts))
        leaderText = texts->Get(definition->nameKey);
    return scriptrt::StringNew((pattern + " " + scriptrt::StringToUTF8(leaderText)).c_str());
}

scriptrt::String* Bloc::GetName() const
{
    return name != nullptr && name->Length() > 0 ? name : BuildName();
}

// Without a leader the stored name stays, since BuildName would have nothing but empty text to put
// in its place.
void Bloc::RefreshName()
{
    // The built name is made whenever it is shown, in the language shown: the bloc keeps none.
    if (leader != nullptr)
        name = nullptr;
}

// The nation must not be null. The leader is a member too, so it is added to the list, and the
// field has to be set first because MoveLeaderToFront looks for it.
void Bloc::AssignLeader(Nation* nation)
{
    leader = nation;
    nation->SetBloc(this);
    members.push_back(nation);
    MoveLeaderToFront();
}

// Keeps the leader at members[0], which AddMember relies on when it takes members[1] as the first
// other member. It swaps and does not shift: with L as leader, [A, B, L] becomes [L, B, A]. Names
// are swapped at the same positions, if the name list reaches that far. A leader missing from the
// list changes nothing.
void Bloc::MoveLeaderToFront()
{
    if (!members.empty() && members.front() == leader)
        return;
    const auto found = std::find(members.begin(), members.end(), leader);
    if (found == members.end())
        return;
    const auto position = static_cast<size_t>(found - members.begin());
    std::swap(members[0], members[position]);
    if (position < memberNames.size())
        std::swap(memberNames[0], memberNames[position]);
}

// With silent set, as when loading, the nation joins without the leader's waiting time, the
// notification, the budget refresh and the achievement check; relations, projects and score are
// brought up to date either way. It does not look for a nation already listed, so callers have to.
void Bloc::AddMember(Nation* nation, bool silent)
{
    nation->SetBloc(this);
    members.push_back(nation);
    MoveLeaderToFront();
    // A set-up that lists members before its leader reaches here without one: the rest waits for the
    // leader, whose own assignment spreads the relations (the manager's relation pass follows).
    if (!Nation::IsAlive(leader))
        return;
    GameClock& clock = Checked::Ref(TimeGroup::GetClock(), "the game clock");
    leader->SetBlocReadyDay(clock.GetDay());
    BlocManager* owner = GetManager();
    // The wait is added to today's day set just above: on day 100 with a delay of 30 the leader is
    // ready on day 130, and in a silent join on day 100.
    if (!silent && owner != nullptr)
        leader->SetBlocReadyDay(AddSaturated(leader->GetBlocReadyDay(), owner->leaderReadyDelayDays));
    if (!silent)
    {
        PostMembershipNotification(Keys::kBlocJoinedNoticeKey, nation);
        RefreshLeaderBudget();
        if (AchievementManager* achievements = AchievementManager::GetInstance();
            achievements != nullptr && leader->IsPlayer())
            achievements->CheckEach(achievements->GetAll());
    }
    NationRelations* relations = GetRelations();
    if (relations != nullptr && owner != nullptr && members.size() > 1)
    {
        // The pair of the leader and the first other member gives the values for the whole bloc.
        // For the bloc's first joiner that is its own pair. Both factors are read before either
        // pass runs, so the second pass gets the value from before the first.
        if (const NationRelationsPair* reference = relations->FindPairRecord(leader, members[1]))
        {
            const float lasting = reference->GetFactor(RelationFactor::LastingBlocEffect);
            const float effect = reference->GetFactor(RelationFactor::BlocEffect);
            owner->RefreshMemberRelations(*this, true, lasting);
            owner->AddMemberRelationBonus(*this, true, effect);
        }
    }
    ApplyCompletedProjects();
    UpdateLeaderPair(relations, leader, nation);
    // The leader's tribute counts its new member.
    if (ScoreModule* score = ScoreModule::Of(leader->GetKind1Module()))
        score->Recalculate();
    if (relations != nullptr)
        relations->RecomputeRivalBlocLeadersFor(leader);
}

void Bloc::RemoveMember(Nation* nation, bool notify)
{
    // The leader's integration of the leaving nation stops with it.
    if (ItemOrder* project = FindIntegrationProject();
        project != nullptr && project->GetState() == ItemOrderState::Preparing &&
        Nation::IsAlive(project->targetNation) && project->targetNation->GetIndex() == nation->GetIndex() &&
        leader == GetSessionPlayerNation())
        CancelIntegrationProject(*project);
    // The back link is cleared before the list is searched, so it goes even if the nation was not
    // listed.
    nation->SetBloc(nullptr);
    if (const auto found = std::find(members.begin(), members.end(), nation); found != members.end())
        members.erase(found);
    MoveLeaderToFront();
    if (notify)
        PostMembershipNotification(Keys::kBlocLeftNoticeKey, nation);
    // Comes after the erase, so that anything the refresh reads from the bloc no longer counts the
    // nation that left.
    RefreshLeaderBudget();
    ApplyCompletedProjects();
    NationRelations* relations = GetRelations();
    UpdateLeaderPair(relations, leader, nation);
    // Checked this late because UpdateLeaderPair accepts null relations itself; only the loop
    // below needs them.
    if (relations == nullptr)
        return;
    // The nation is out of the list by now, so this goes over those who remain, the leader among
    // them, and ends the lasting effect between each of them and the nation that left.
    for (Nation* member : members)
    {
        if (NationRelationsPair* record = relations->FindPairRecord(nation, member))
            record->SetFactor(RelationFactor::LastingBlocEffect, 0.0f);
    }
}

void Bloc::RefreshLeaderBudget()
{
    if (!Nation::IsAlive(leader) || leader->GetStateSet() == nullptr)
        return;
    if (NationModule* budget = leader->GetStateSet()->GetBudget())
        budget->Refresh();
}

// Clears the links of the leader and the living members, then the list. The leader field and the
// name stay as they are.
void Bloc::Dissolve()
{
    if (Nation::IsAlive(leader))
        leader->SetBloc(nullptr);
    for (Nation* member : members)
    {
        if (Nation::IsAlive(member))
            member->SetBloc(nullptr);
    }
    members.clear();
}

// Second step of loading; the registry must already hold the nations. If the leader cannot be
// found or is in a bloc already, this bloc gets no members at all.
void Bloc::RelinkAfterLoad(const WorldRegistry& registry)
{
    // A nation is in one bloc: a save that lists it again (in this bloc or an earlier one) keeps its
    // first place, else the two blocs' lists and the nation's own bloc would disagree.
    Nation* savedLeader = registry.GetNationByIndex(savedLeaderIndex);
    if (savedLeader == nullptr || savedLeader->GetBloc() != nullptr)
        return;
    AssignLeader(savedLeader);
    memberNames.push_back(BlocNationName(savedLeader));
    // Write lists the leader among the members too; AssignLeader has linked it to this bloc, so
    // the GetBloc check below passes over it here.
    for (int32_t index : savedMemberIndices)
    {
        Nation* member = registry.GetNationByIndex(index);
        if (member == nullptr || member->GetBloc() != nullptr)
            continue;
        // Added before the nation itself, so that both lists have it at the same position should a
        // swap follow.
        memberNames.push_back(BlocNationName(member));
        AddMember(member, true);
    }
    if (BlocManager* owner = GetManager())
    {
        // Run after the loop, so that both passes see the complete member list.
        owner->RefreshMemberRelations(*this, false, 0.0f);
        owner->AddMemberRelationBonus(*this, false, 0.0f);
    }
}

// Full integration is 1. A value below it, say 0.9, cancels an integration project still in
// preparation; a project in another state goes on. With fewer than two members nothing is
// cancelled.
void Bloc::SetIntegration(float value)
{
    integration = value;
    if (value >= 1.0f || members.size() < 2)
        return;
    if (ItemOrder* project = FindIntegrationProject();
        project != nullptr && project->GetState() == ItemOrderState::Preparing)
        CancelIntegrationProject(*project);
}

ItemOrder* Bloc::FindIntegrationProject() const
{
    const NationItemModule* items = Nation::IsAlive(leader) ? NationItemModule::Of(leader->GetItemModule()) : nullptr;
    if (items == nullptr)
        return nullptr;
    for (ItemOrder* order : items->orders)
        if (order != nullptr && order->entry != nullptr &&
            order->entry->GetKind() == ItemRegistryEntry::kBlocProjectKind)
            return order;
    return nullptr;
}

// An existing project blocks a new one whatever its state, not just while it is being prepared.
bool Bloc::CanStartIntegrationProject() const
{
    return integration >= 1.0f && FindIntegrationProject() == nullptr;
}

// The leader is used without a check: callers get the project from FindIntegrationProject, which
// returns one only for a living leader.
void Bloc::CancelIntegrationProject(ItemOrder& project) const
{
    if (const BlocManager* owner = GetManager())
        owner->ShowIntegrationCancelled();
    if (NationItemModule* items = NationItemModule::Of(leader->GetItemModule()))
        items->CancelOrder(project.entry, project.targetNation);
}

// Nothing is posted about the leader itself. Without a living clock the date keeps its default,
// and without a text table the key is shown as the title.
void Bloc::PostMembershipNotification(const char* titleKey, Nation* nation) const
{
    NotificationManager* notifications = GetNotificationManager();
    if (nation == leader || notifications == nullptr)
        return;
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* key = scriptrt::StringNew(titleKey);
    NotificationDate today;
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
    notifications->Post(DatedNotification::New(VantoEngine::IsAlive(texts) ? texts->Get(key) : key,
                                               nation->GetDisplayName(),
                                               Nation::IsAlive(leader) ? leader->GetDisplayName() : nullptr, today));
}

GameList<BlocProject*> Bloc::GetCompletedProjects() const
{
    GameList<BlocProject*> completed;
    if (const BlocManager* owner = GetManager())
        for (BlocProject* project : owner->GetTrackedProjects())
            if (project->bloc == this && project->state == BlocProject::kStateCompleted)
                completed.push_back(project);
    return completed;
}

void Bloc::ApplyCompletedProjects() const
{
    // The projects are counted once, before the first refresh, so a refresh cannot change the
    // number of rounds. There is one refresh for each completed project.
    for (size_t i = GetCompletedProjects().size(); i > 0; --i)
        BlocManager::RefreshPlayerModules();
}

// Callers may pass null relations or a nation that is gone; the pair is then left alone, as it is
// when no record exists for the two indices.
void Bloc::UpdateLeaderPair(NationRelations* relations, Nation* leader, Nation* nation)
{
    if (relations == nullptr || !Nation::IsAlive(leader) || !Nation::IsAlive(nation))
        return;
    if (NationRelationsPair* record = relations->FindPairRecord(leader->GetIndex(), nation->GetIndex()))
        relations->UpdatePair(*record, leader, nation, false);
}

// The order of the fields is the format: key, leader index, member count, member indices, name.
// Read must take them in the same order. Missing texts are written as empty and become null again
// on reading. The required relation is not written; Read takes the manager's default.
void Bloc::Write(BinaryWriter& writer) const
{
    writer.WriteText(setupKey != nullptr ? setupKey : scriptrt::StringNew(""));
    writer.WriteInt32(Checked::Ref(leader, "the bloc's leader").GetIndex());
    writer.WriteInt32(static_cast<int32_t>(members.size()));
    for (const Nation* member : members)
        writer.WriteInt32(Checked::Ref(member, "a bloc member").GetIndex());
    writer.WriteText(name != nullptr ? name : scriptrt::StringNew(""));
}

// First step of loading: the indices are only stored here, and leader and members stay unset until
// RelinkAfterLoad.
void Bloc::Read(BinaryReader& reader)
{
    scriptrt::String* key = reader.ReadText();
    setupKey = key == nullptr || key->Length() == 0 ? nullptr : key;
    savedLeaderIndex = reader.ReadInt32();
    const int32_t count = reader.ReadInt32();
    // Four bytes an index: a count the bytes cannot hold fails the reader before anything is sized.
    if (reader.Failed() || count < 0 || static_cast<uint64_t>(count) * 4 > reader.Remaining())
    {
        reader.MarkFailed();
        return;
    }
    savedMemberIndices.assign(static_cast<size_t>(count), 0);
    for (int32_t& index : savedMemberIndices)
        index = reader.ReadInt32();
    if (BlocManager* owner = GetManager())
        requiredRelation = owner->defaultRequiredRelation;
    if (reader.Failed())
        return;
    scriptrt::String* savedName = reader.ReadText();
    if (reader.Failed())
    {
        RefreshName();
        GameLog::Error("Bloc: the saved name cannot be read" + std::string(Keys::kBlocNameReadError));
        return;
    }
    // Empty for a bloc named when shown.
    name = savedName != nullptr && savedName->Length() > 0 ? savedName : nullptr;
}

// The member count goes in before the indices, so that lists of different length are told apart
// from the fields that follow. The members' order counts as well: the same nations in another
// order are added in another sequence. A missing leader or member goes in as -1.
void Bloc::AddToStateHash(StateHash& hash) const
{
    hash.AddText(name);
    hash.AddFloat(requiredRelation);
    hash.AddText(setupKey);
    hash.AddInt(leader != nullptr ? leader->GetIndex() : -1);
    hash.AddInt(static_cast<int64_t>(members.size()));
    for (const Nation* member : members)
        hash.AddInt(member != nullptr ? member->GetIndex() : -1);
    hash.AddFloat(integration);
}

SCRIPTRT_CLASS(Bloc, "Game.dll", "Game", "Bloc", scriptrt::ManagedObject) {}
} // namespace Game
