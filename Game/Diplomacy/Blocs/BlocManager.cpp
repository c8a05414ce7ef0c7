/*
 * Runs the blocs that nations form and the projects a player's bloc can carry out, from a
 * scenario's set-up to saving and loading. A proposal is classified from the pair's present blocs,
 * paid for, decided by a random draw against a score, and then carried out as a founding, joining,
 * leaving or expulsion. Those steps share one pattern: settle the wars, change the member list,
 * adjust the pair relations, refresh the modules of the nations involved, then raise the
 * membership event. Projects live in the catalogue and are tracked in a second list while the
 * clock's tick has to watch them. A load clears everything first, then relinks the blocs, and
 * restores the projects last because they refer to the player's bloc.
 */
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Definitions/DefinitionRecord.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Diplomacy/Blocs/ProposalDetails.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/ProvinceGrowthModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Notifications/BlocProjectNotification.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
// ---- Saved part ----

BlocManagerSaveData* BlocManagerSaveData::New()
{
    return static_cast<BlocManagerSaveData*>(scriptrt::ObjectNew(StaticClass()));
}

// The layout is a bloc count and the blocs, a project count and the projects, then one change list
// for each project in the same order. Read walks the same sequence, so a change to either has to
// be made in both.
void BlocManagerSaveData::Write(BinaryWriter& writer) const
{
    // The count goes out before the blocs, so the valid ones are counted in a pass of their own.
    // Both loops must use the same test, or the reader would take the wrong number of records.
    // With three blocs of which one has no leader, 2 is written and two records follow.
    int32_t valid = 0;
    for (const Bloc* bloc : blocs)
        valid += bloc != nullptr && bloc->GetLeader() != nullptr ? 1 : 0;
    writer.WriteInt32(valid);
    for (const Bloc* bloc : blocs)
    {
        if (bloc != nullptr && bloc->GetLeader() != nullptr)
            bloc->Write(writer);
    }
    writer.WriteInt32(static_cast<int32_t>(projects.size()));
    for (const BlocProject* project : projects)
        project->Write(writer);
    // A project that is not completed still writes a count of 0. Without it the lists could not be
    // matched to their projects by position when they are read.
    for (const BlocProject* project : projects)
    {
        const GameList<NationActionRecord*> changes = project->state == BlocProject::kStateCompleted
                                                          ? project->GetAppliedChanges()
                                                          : GameList<NationActionRecord*>();
        writer.WriteInt32(static_cast<int32_t>(changes.size()));
        for (const NationActionRecord* change : changes)
            change->WriteApplied(writer);
    }
}

void BlocManagerSaveData::Read(BinaryReader& reader)
{
    // The smallest saved bloc: two one-byte empty texts and two integers; the smallest saved project: an
    // empty text, three integers and a flag.
    constexpr uint64_t kSmallestSavedBloc = 1 + 4 + 4 + 1;
    // The two minimums come to 10 bytes for a bloc and 14 for a project. They must follow what the
    // two Write methods put out: a minimum set too high would refuse a good save.
    constexpr uint64_t kSmallestSavedProject = 1 + 4 + 1 + 4 + 4;
    // The lists are emptied first because the loops below append, and a second read into the same
    // object would otherwise add to the first.
    blocs.clear();
    projects.clear();
    const int32_t count = reader.ReadInt32();
    // A count is checked against the bytes left before anything is created from it. A count of 5
    // blocs needs at least 50 bytes, so with 40 left the read fails here. The negative test comes
    // first because the cast would turn a negative count into a huge one, and the 64-bit product
    // cannot overflow.
    if (reader.Failed() || count < 0 || static_cast<uint64_t>(count) * kSmallestSavedBloc > reader.Remaining())
    {
        reader.MarkFailed();
        return;
    }
    // The loop ends at the first failed read, but the bloc that failed is still in the list.
    // ReadSaveData drops the whole object in that case, so no caller of it sees a partly read
    // bloc.
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        Bloc* bloc = Bloc::New();
        bloc->Read(reader);
        blocs.push_back(bloc);
    }
    const int32_t projectCount = reader.ReadInt32();
    if (reader.Failed() || projectCount < 0 ||
        static_cast<uint64_t>(projectCount) * kSmallestSavedProject > reader.Remaining())
    {
        reader.MarkFailed();
        return;
    }
    for (int32_t i = 0; i < projectCount && !reader.Failed(); ++i)
    {
        BlocProject* project = BlocProject::New();
        project->Read(reader);
        projects.push_back(project);
    }
    // A saved applied change: its type and the two halves of its amount.
    constexpr uint64_t kSavedChange = 4 + 4 + 4;
    // One empty list is made for each project that was read, so projectChanges and projects share
    // their indexes. RestoreProjects relies on that.
    projectChanges.assign(projects.size(), {});
    for (GameList<NationActionRecord*>& changes : projectChanges)
    {
        // Each list has its own count and its own check at 12 bytes a change. If the project loop
        // stopped early on a failure, the first pass here sees the failed reader and returns.
        const int32_t changeCount = reader.ReadInt32();
        if (reader.Failed() || changeCount < 0 ||
            static_cast<uint64_t>(changeCount) * kSavedChange > reader.Remaining())
        {
            reader.MarkFailed();
            return;
        }
        for (int32_t i = 0; i < changeCount && !reader.Failed(); ++i)
        {
            NationActionRecord* change = NationActionRecord::New(nullptr, nullptr, nullptr);
            change->ReadApplied(reader);
            changes.push_back(change);
        }
    }
}

// ---- Engine messages and world ----

void BlocManager::Awake()
{
    blocNameTextKey = TextKeyOr(blocNameTextKey, Keys::kBlocNameTextKey);
    // A catalogue that is already set is kept. An empty one is created only when there is none.
    if (projectCatalogue == nullptr)
        projectCatalogue = scriptrt::List<BlocProject*>::New();
    integrationCancelledTitleKey = TextKeyOr(integrationCancelledTitleKey, Keys::kBlocPopupTitleKey);
    integrationCancelledTextKey = TextKeyOr(integrationCancelledTextKey, Keys::kBlocIntegrationCancelledKey);
    proposalQuestionKey = TextKeyOr(proposalQuestionKey, Keys::kBlocProposalQuestionKey);
    if (details == nullptr)
        details = ProposalDetails::New();
    dissolvedTextKey = TextKeyOr(dissolvedTextKey, Keys::kBlocDissolvedKey);
    memberLeftTextKey = TextKeyOr(memberLeftTextKey, Keys::kBlocMemberLeftKey);
    warChoiceTextKey = TextKeyOr(warChoiceTextKey, Keys::kBlocWarChoiceTextKey);
    warChoiceDetailKey = TextKeyOr(warChoiceDetailKey, Keys::kBlocWarChoiceDetailKey);
}

// The hooks to the user interface are static, so all managers share them. A hook may be null, and
// the callers here test it before the call, which lets the bloc logic run with no screens
// attached.
BlocScreens BlocManager::Screens;

void BlocManager::ShowPopup(scriptrt::String* titleKey, scriptrt::String* text) const
{
    if (Screens.showMessage != nullptr)
        Screens.showMessage(TextTable::LookUp(titleKey), text, kPopupStyle, kPopupFlag, blocIcon);
}

void BlocManager::ShowIntegrationCancelled() const
{
    ShowPopup(integrationCancelledTitleKey, TextTable::LookUp(integrationCancelledTextKey));
}

// Joins the time group only if a live clock exists at this moment. Otherwise m_Joined stays false,
// and LeaveClock will not try to remove something that was never added.
void BlocManager::Start()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
    {
        clock->AddToTimeGroup(this, kTimeGroup);
        m_Joined = true;
    }
}

void BlocManager::OnDestroy()
{
    LeaveClock();
}

// The flag is cleared even when the clock is already gone, so a second call does nothing.
void BlocManager::LeaveClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); m_Joined && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
    m_Joined = false;
}

namespace
{

// A missing catalogue counts as 0, so the loops over it need no null test of their own. Single
// entries can still be null and are tested where they are used.
int32_t CatalogueCount(const scriptrt::List<BlocProject*>* catalogue)
{
    return catalogue != nullptr ? catalogue->Count() : 0;
}
} // namespace

int32_t BlocManager::Today()
{
    return Checked::Ref(TimeGroup::GetClock(), "the game clock").GetDay();
}

// Moves the tracked projects on by date. A revoked one whose cooldown is over is reset and no
// longer tracked, while a running one that reaches its completion day is completed and stays in
// the list. The comparisons use >=, so a day that was skipped is caught up: with a cooldown end of
// 120, day 119 changes nothing, and day 120 or any later one resets the project.
void BlocManager::Tick()
{
    const int32_t today = Today();
    for (size_t i = 0; i < trackedProjects.size();)
    {
        BlocProject* project = trackedProjects[i];
        if (project->state == BlocProject::kStateRevoked && today >= project->cooldownEndDay)
        {
            project->Reset();
            // The next project moves into this place and is looked at next.
            trackedProjects.erase(trackedProjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (project->state == BlocProject::kStateRunning && today >= project->completionDay)
        {
            // The start actions come first and the modules are refreshed before Complete, so
            // completion works on values that already include them. The second refresh brings in
            // what Complete changed. RestoreProjects repeats the same sequence.
            project->RunStartActions();
            RefreshPlayerModules();
            project->Complete(true);
            RefreshPlayerModules();
        }
        ++i;
    }
    // The refresh recomputes from the world's state, so one pass does what a pass per project did.
    if (CatalogueCount(projectCatalogue) > 0)
        RefreshPlayerModules();
}

// One call serves both to start a project and to take it back, depending on whether it is tracked.
// A player who is in a bloc without leading it is turned away before anything changes.
void BlocManager::ToggleProject(BlocProject* project)
{
    Nation& player = Checked::Ref(GetSessionPlayerNation(), "the player's nation");
    Bloc* playerBloc = player.GetBloc();
    if (playerBloc != nullptr && playerBloc->GetLeader() != &player)
        return;
    // A tracked project is being taken back. A running one is reset and dropped from the list, and
    // a completed one is revoked. One still in its cooldown matches neither branch, so it keeps
    // its place and Tick ends the wait. The current project is cleared in all three cases.
    if (const auto tracked = std::find(trackedProjects.begin(), trackedProjects.end(), project);
        tracked != trackedProjects.end())
    {
        if (project->state == BlocProject::kStateRunning)
        {
            // Reset only changes availability; the tracked list and the iterator stay as they were.
            project->Reset();
            trackedProjects.erase(tracked);
        }
        else if (project->state == BlocProject::kStateCompleted)
        {
            project->Revoke();
        }
        currentProject = nullptr;
        return;
    }
    if (!project->IsIdle())
        return;
    // Only one project may run at a time, so a single running entry anywhere else in the catalogue
    // stops the start.
    for (int32_t i = 0; i < CatalogueCount(projectCatalogue); ++i)
    {
        const BlocProject* other = (*projectCatalogue)[i];
        if (other != nullptr && other != project && other->state == BlocProject::kStateRunning)
            return;
    }
    project->Start(playerBloc);
    // Tracking is what lets Tick find the project again. Started but untracked, it would never
    // reach its completion.
    Track(project);
    currentProject = project;
    if (NotificationManager* notifications = GetSessionNotifications())
        notifications->Post(BlocProjectNotification::New(project));
}

// Returns the first running entry of the tracked list, or null when none is running. The first is
// enough because ToggleProject refuses to start a second.
BlocProject* BlocManager::GetProjectInProgress() const
{
    const auto running = std::find_if(trackedProjects.begin(), trackedProjects.end(),
                                      [](const BlocProject* project)
                                      { return project != nullptr && project->state == BlocProject::kStateRunning; });
    return running != trackedProjects.end() ? *running : nullptr;
}

// Sets the availability of the catalogue, leaving out the given project and the completed ones,
// whose effects are in force. With startCooldown the others, a running one included, also become
// revoked and tracked, so Tick resets them once the wait is over. A null exception leaves nothing
// out.
void BlocManager::SetCatalogueAvailability(const BlocProject* except, bool available, bool startCooldown)
{
    // The end day is worked out once, so the projects share it: on day 200 with a cooldown of 30
    // it is 230. The saturated sum stops at the limit instead of wrapping to a day in the past,
    // which would end the cooldown at once.
    const int32_t cooldownEnd = startCooldown ? AddSaturated(Today(), projectCooldownDays) : 0;
    for (int32_t i = 0; i < CatalogueCount(projectCatalogue); ++i)
    {
        BlocProject* project = (*projectCatalogue)[i];
        if (project == nullptr || project == except || project->state == BlocProject::kStateCompleted)
            continue;
        project->available = available;
        if (startCooldown)
        {
            project->state = BlocProject::kStateRevoked;
            project->cooldownEndDay = cooldownEnd;
            Track(project);
        }
    }
}

void BlocManager::RefreshPlayerModules()
{
    RefreshBlocModules(GetSessionPlayerNation());
}

// Objects bound here take precedence over those of the current session. Binding null goes back to
// the session's own.
void BlocManager::BindWorld(WorldRegistry* registry, NationRelations* relations)
{
    m_Registry = registry;
    m_Relations = relations;
}

WorldRegistry* BlocManager::GetWorldRegistry() const
{
    if (m_Registry != nullptr)
        return m_Registry;
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

// A bound object that has been destroyed counts as not bound, and the session's is tried next. The
// result can be null, for instance without a session, so callers test it before use.
NationRelations* BlocManager::GetRelations() const
{
    if (VantoEngine::IsAlive(m_Relations))
        return m_Relations;
    GameSession* session = GameSession::GetCurrent();
    NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    return VantoEngine::IsAlive(relations) ? relations : nullptr;
}

// ---- Set-up ----

void BlocManager::CreateScenarioBlocs()
{
    GameSession* session = GameSession::GetCurrent();
    CreateScenarioBlocs(session != nullptr ? session->GetCurrentScenario() : nullptr);
}

// Builds the blocs a scenario describes and appends them to the list without clearing it, which is
// why RecreateScenarioBlocs clears first. A null scenario creates no blocs, but the project texts
// are still loaded and the contacts still marked.
void BlocManager::CreateScenarioBlocs(const ScenarioDefinition* scenario)
{
    WorldRegistry& registry = Checked::Ref(GetWorldRegistry(), "the world registry");
    for (int32_t i = 0; scenario != nullptr && scenario->blocSetups != nullptr && i < scenario->blocSetups->Count();
         ++i)
    {
        Bloc* bloc = Bloc::New(this, (*scenario->blocSetups)[i]);
        // The names are walked over a copy: assigning the leader reorders the bloc's own list.
        const GameList<scriptrt::String*> names = bloc->GetMemberNames();
        for (scriptrt::String* name : names)
        {
            Nation* nation = registry.FindNationByName(name);
            if (nation == nullptr)
                continue;
            // The leader is recognised by comparing names, and he may stand anywhere in the member
            // list. A name the registry does not know has been skipped above, so a bloc can start
            // with fewer members than the scenario lists.
            if (scriptrt::StringEquals(name, bloc->GetLeaderName()))
                bloc->AssignLeader(nation);
            else
                bloc->AddMember(nation, true);
        }
        // The leader leads also when the member list leaves it out: such a bloc had members and nobody to
        // lead them, and a save could not bring it back.
        if (bloc->GetLeader() == nullptr)
            if (Nation* leader = registry.FindNationByName(bloc->GetLeaderName());
                leader != nullptr && leader->GetBloc() == nullptr)
                bloc->AssignLeader(leader);
        // Runs once the member list is complete, since both calls work on pairs of members. A
        // nation added later would have no factors with the others.
        RefreshMemberRelations(*bloc, false, 0.0f);
        AddMemberRelationBonus(*bloc, false, 0.0f);
        blocs.push_back(bloc);
        // A scenario's leader leads from the start, whatever it holds; the scoring's start recomputes.
        if (BlocLeadership* leadership = BlocLeadership::OfNation(bloc->GetLeader()))
            leadership->BeginLeading(true);
        // Follows BeginLeading, so the modules are recalculated with the leadership already in
        // place.
        for (Nation* member : bloc->GetMembers())
            RefreshBlocModules(member);
    }
    for (int32_t i = 0; i < CatalogueCount(projectCatalogue); ++i)
        if (BlocProject* project = (*projectCatalogue)[i])
            project->LoadTexts();
    // One mark after all the blocs is enough, and it is set even when none was created, so
    // contacts from an earlier set-up are not kept.
    if (NationRelations* relations = GetRelations())
        relations->MarkBlocContactsDirty(true);
}

void BlocManager::RecreateScenarioBlocs()
{
    ClearBlocList();
    CreateScenarioBlocs();
}

void BlocManager::RefreshBlocNames()
{
    for (Bloc* bloc : blocs)
        bloc->RefreshName();
}

// Makes the nations agree with the bloc's member list. The list decides: whatever bloc a member
// referred to before is overwritten.
void BlocManager::RelinkMembers(Bloc& bloc)
{
    for (Nation* member : bloc.GetMembers())
        member->SetBloc(&bloc);
}

// ---- Membership ----

namespace
{
void SetSameBloc(NationRelations* relations, const Nation* a, const Nation* b, float value)
{
    if (relations == nullptr)
        return;
    // A pair without a record is passed over, and none is created for it here.
    if (NationRelationsPair* record = relations->FindPairRecord(a, b))
        record->SetFactor(RelationFactor::SameBloc, value);
}
// A nation that leaves a bloc keeps no bloc factor with the members it leaves: the same-bloc value and
// the bloc effect (with every member, not only the leader, and also when the bloc dissolves) go to 0;
// the lasting effect is the bloc's own step to clear.
void ClearBlocFactors(NationRelations* relations, const Nation* a, const Nation* b)
{
    SetSameBloc(relations, a, b, 0.0f);
    if (relations != nullptr)
        relations->ResetBlocEffect(a, b);
}
} // namespace

// Names the step open to a towards b from their present blocs alone, without looking at cost or
// score. The order of the arguments matters: if a leads a bloc and b has none the result is
// InviteToBloc, while the same pair the other way round gives JoinTheirBloc. A member who does not
// lead gets LeaveBloc with any nation of its own bloc and Unrelated with the rest.
ProposalKind BlocManager::ClassifyPair(const Nation* a, const Nation* b)
{
    if (!Nation::IsAlive(a) || !Nation::IsAlive(b))
        return ProposalKind::None;
    const Bloc* own = a->GetBloc();
    if (own == nullptr)
        return b->GetBloc() != nullptr ? ProposalKind::JoinTheirBloc : ProposalKind::FormBloc;
    if (own->GetLeader() == a)
    {
        if (b->GetBloc() == nullptr)
            return ProposalKind::InviteToBloc;
        return b->GetBloc() == own ? ProposalKind::ExpelMember : ProposalKind::Unrelated;
    }
    return b->GetBloc() == own ? ProposalKind::LeaveBloc : ProposalKind::Unrelated;
}

// These three kinds cost something and can be turned down by the draw. Leaving and expelling are
// free and take effect at once.
bool BlocManager::IsJoiningKind(ProposalKind kind)
{
    return kind == ProposalKind::FormBloc || kind == ProposalKind::JoinTheirBloc || kind == ProposalKind::InviteToBloc;
}

// Carries out a proposal from a to b. The forced flag skips only the random draw in CreateBloc and
// JoinBloc: the tests and the payment below apply to a forced proposal as well.
void BlocManager::ExecuteProposal(Nation* a, Nation* b, ProposalKind kind, bool forced)
{
    if (!Nation::IsAlive(a) || !Nation::IsAlive(b))
        return;
    if (IsJoiningKind(kind))
    {
        // Placement and payment are tested before anything changes: a step that cannot be taken costs
        // nothing.
        if (!CanTakeJoiningStep(*a, *b, kind) || !CanAffordProposal(a) ||
            (kind == ProposalKind::FormBloc && !CanFoundBloc(a, true)))
            return;
        // Paid before the draw: a turned-down proposal costs as much as an accepted one.
        NationStateSet* set = a->GetStateSet();
        if (IntValueModule* treasury = set != nullptr ? IntValueModule::Of(set->GetTreasury()) : nullptr)
            treasury->SetValue(AddSaturated(treasury->GetValue(), -static_cast<int64_t>(proposalModuleCost)));
        IntValueModule* primary = IntValueModule::Of(a->GetPrimaryModule());
        // The cost is widened to 64 bits before it is negated. A value of 120 with a cost of 50
        // gets -50 added and ends at 70, and the saturated sum stops at the limit of the range
        // instead of wrapping.
        primary->SetValue(AddSaturated(primary->GetValue(), -static_cast<int64_t>(proposalPrimaryCost)));
    }
    switch (kind)
    {
    case ProposalKind::FormBloc:
        // The founding cost is charged on top of the proposal and only if the bloc came into
        // being. A founder who is turned down loses the proposal's cost alone. CreateBloc does not
        // charge it, so other callers have to do so themselves if it is due.
        if (CreateBloc(a, b, forced))
            if (BlocLeadership* leadership = BlocLeadership::OfNation(a))
                leadership->PayFoundingCost();
        break;
    case ProposalKind::JoinTheirBloc:
        JoinBloc(a, b->GetBloc(), forced);
        break;
    case ProposalKind::InviteToBloc:
        JoinBloc(b, a->GetBloc(), forced);
        break;
    case ProposalKind::LeaveBloc:
        // The leaving kinds skipped the placement test above, so the bloc can be null here.
        // LeaveBloc then checks for itself that the nation really belongs to the bloc it is given.
        if (b->GetBloc() != nullptr)
            LeaveBloc(a, b->GetBloc(), false);
        break;
    case ProposalKind::ExpelMember:
        if (a->GetBloc() != nullptr)
            LeaveBloc(b, a->GetBloc(), false);
        break;
    default:
        break;
    }
    GameSession* session = GameSession::GetCurrent();
    // The map is refreshed even if the draw was lost or the kind did nothing. Only the early
    // returns above skip it.
    if (WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr)
        index->GetMapModeController()->Refresh();
}

// Tests the pair again as it stands now, because a kind chosen earlier may no longer fit. It
// covers the placement conditions under which CreateBloc and JoinBloc would refuse, so such a
// refusal comes before the payment and not after it.
bool BlocManager::CanTakeJoiningStep(const Nation& a, const Nation& b, ProposalKind kind)
{
    switch (kind)
    {
    case ProposalKind::FormBloc:
        return &a != &b && a.GetBloc() == nullptr && b.GetBloc() == nullptr;
    case ProposalKind::JoinTheirBloc:
        return a.GetBloc() == nullptr && b.GetBloc() != nullptr && Nation::IsAlive(b.GetBloc()->GetLeader());
    case ProposalKind::InviteToBloc:
        return a.GetBloc() != nullptr && a.GetBloc()->GetLeader() == &a && b.GetBloc() == nullptr;
    default:
        return false;
    }
}

// The callers pass the founder or the leader of the joined bloc, so the sound is heard only when
// the player holds that role.
void BlocManager::PlayAcceptedSoundFor(const Nation* nation)
{
    if (nation != nullptr && nation == GetSessionPlayerNation() && Screens.playProposalAcceptedSound != nullptr)
        Screens.playProposalAcceptedSound();
}

// Adds the wars of the first nation to the second one's own list, which is held by reference, and
// skips those already in it. From {W1, W2} to {W2, W3} the second list becomes {W2, W3, W1}. The
// first list is not changed, so sharing both ways takes two calls.
void BlocManager::ShareWars(Nation* from, Nation* to)
{
    if (!Nation::IsAlive(from) || !Nation::IsAlive(to) || from == to)
        return;
    GameList<War*>& into = to->GetWars();
    for (War* war : from->GetWars())
        if (std::find(into.begin(), into.end(), war) == into.end())
            into.push_back(war);
}

bool BlocManager::CanFoundBloc(const Nation* founder, bool byProposal) const
{
    BlocLeadership* leadership = BlocLeadership::OfNation(founder);
    // A bloc is founded by proposal once the proposal is paid: what is left must still meet the
    // threshold, or the founding would be refused after the payment.
    const int32_t paidFirst = byProposal ? proposalPrimaryCost : 0;
    // A nation without a leadership module meets no threshold and may found. With a proposal cost
    // of 20, both questions are asked as if 20 had already been spent. Without a proposal only the
    // threshold counts, with nothing deducted.
    return leadership == nullptr ||
           (leadership->CanFound(paidFirst) && (!byProposal || leadership->CanPayFoundingCost(paidFirst)));
}

// Founds a bloc of two, or returns false with no bloc created. It asks CanFoundBloc without a
// proposal because ExecuteProposal has already paid by now: passing true would deduct the same
// cost a second time.
bool BlocManager::CreateBloc(Nation* founder, Nation* partner, bool forced)
{
    // Either already in a bloc: founding would put it in two; a nation alone would make a bloc of one.
    if (founder == partner || !CanFoundBloc(founder, false) || founder->GetBloc() != nullptr ||
        partner->GetBloc() != nullptr)
        return false;
    // The draw lies between 0 and 100 and the proposal fails if it is above the score. With a
    // score of 70, a draw of 65 or exactly 70 accepts and 85 refuses, and a score of 100 or more
    // cannot fail. A forced founding makes no draw at all, so it does not advance the random
    // sequence.
    if (!forced && VantoEngine::Random::Range(0.0f, 100.0f) > ScoreMembership(founder, partner))
    {
        // The refusal leaves a trace on the founder alone: the day from which it is ready again.
        // The partner's own day is not touched.
        founder->SetBlocReadyDay(AddSaturated(Today(), proposalCooldownDays));
        NotifyRejection(founder, partner, true, nullptr);
        return false;
    }
    PlayAcceptedSoundFor(founder);
    Bloc* bloc = Bloc::New(this);
    blocs.push_back(bloc);
    bloc->AssignLeader(founder);
    bloc->RefreshName();
    WarManager* wars = GetSessionWarManager();
    // The wars are sorted out while the partner is still outside the bloc. Only after it has been
    // added are the remaining wars shared, so a war the two fought against each other is not
    // handed on to both.
    if (wars != nullptr)
        wars->EndSharedWars(founder, partner);
    SettleWarsOnJoin(founder, partner);
    bloc->AddMember(partner, false);
    RefreshMemberRelations(*bloc, false, 0.0f);
    AddMemberRelationBonus(*bloc, false, 0.0f);
    // The two founders fight each other's wars from now on.
    ShareWars(founder, partner);
    ShareWars(partner, founder);
    if (wars != nullptr)
    {
        // Must follow the sharing above, so that the war manager finds both nations with their
        // full lists of wars.
        wars->ApplyBlocJoin(partner);
        wars->ApplyBlocJoin(founder);
    }
    // The founder's leadership begins with its bloc (a proposal pays the founding cost itself).
    if (BlocLeadership* leadership = BlocLeadership::OfNation(founder))
        leadership->BeginLeading(false);
    // Naming the partner is enough, because the call also refreshes the other members and with
    // them the founder. It comes after BeginLeading, so the refresh and the listeners find the
    // leadership begun.
    RaiseMembershipChanged(partner, bloc);
    return true;
}

// The dated notice is posted whoever the nations are. The popup is added only if the proposer is
// the player's nation.
void BlocManager::NotifyRejection(Nation* proposer, Nation* target, bool founding, const Bloc* bloc) const
{
    scriptrt::String* format =
        TextTable::LookUp(scriptrt::StringNew(founding ? Keys::kBlocFoundingRejectedKey : Keys::kBlocJoinRejectedKey));
    scriptrt::String* targetName = target->GetDisplayName();
    scriptrt::String* text = scriptrt::StringNew(
        FillTextSlot(scriptrt::StringToUTF8(format), "{0}", scriptrt::StringToUTF8(targetName)).c_str());
    // A refused founding has no bloc to name, so the second payload stays null in that case.
    PostDatedNotice(text, targetName, !founding && bloc != nullptr ? bloc->GetName() : nullptr);
    if (proposer != nullptr && proposer == GetSessionPlayerNation() && Screens.showMessage != nullptr)
        Screens.showMessage(TextTable::LookUp(scriptrt::StringNew(Keys::kBlocPopupTitleKey)), text, 0, kPopupFlag,
                            blocIcon);
}

void BlocManager::PostDatedNotice(scriptrt::String* text, scriptrt::ManagedObject* payload,
                                  scriptrt::ManagedObject* secondPayload)
{
    NotificationManager* notifications = GetSessionNotifications();
    if (notifications == nullptr)
        return;
    // Without a live clock the notice still goes out, with the date left at its default.
    NotificationDate today;
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
    notifications->Post(DatedNotification::New(text, payload, secondPayload, today));
}

// Takes a nation into an existing bloc. One that is already in a bloc is refused, not moved, so it
// has to leave first. A refusal returns false before any war, relation or member list is touched.
bool BlocManager::JoinBloc(Nation* nation, Bloc* bloc, bool forced)
{
    if (nation->GetBloc() != nullptr || bloc == nullptr || !Nation::IsAlive(bloc->GetLeader()))
        return false;
    // The same draw as in CreateBloc, made with the leader's score of the nation whichever side
    // proposed. The wait and the notice of a refusal therefore go to the leader too.
    if (Nation* leader = bloc->GetLeader();
        !forced && VantoEngine::Random::Range(0.0f, 100.0f) > ScoreMembership(leader, nation))
    {
        leader->SetBlocReadyDay(AddSaturated(Today(), proposalCooldownDays));
        NotifyRejection(leader, nation, false, bloc);
        return false;
    }
    Nation* leader = bloc->GetLeader();
    PlayAcceptedSoundFor(leader);
    // A nation does not fight its new allies: wars shared with the leader end first, the nation's other
    // wars are settled against the bloc's side, then the bloc's running wars take the nation in.
    WarManager* wars = GetSessionWarManager();
    if (wars != nullptr)
        wars->EndSharedWars(nation, leader);
    SettleWarsOnJoin(leader, nation);
    NationRelations* relations = GetRelations();
    // Runs before the nation is added, so the list holds only the others and the nation is never
    // paired with itself. The pair with the leader gets its own amount.
    for (Nation* member : bloc->GetMembers())
    {
        if (relations != nullptr)
            SetSameBloc(relations, nation, member,
                        member == leader ? relations->sameBlocLeaderAmount : relations->sameBlocMemberAmount);
    }
    bloc->AddMember(nation, false);
    // The sharing goes one way: the newcomer takes over the leader's wars. In CreateBloc it goes
    // both ways.
    ShareWars(leader, nation);
    if (wars != nullptr)
        wars->ApplyBlocJoin(nation);
    RaiseMembershipChanged(nation, bloc);
    return true;
}

bool BlocManager::LeaveBloc(Nation* nation, Bloc* bloc, bool silent)
{
    // A nation leaves only its own bloc: removing it from another would clear the bloc it is in.
    if (nation->GetBloc() == nullptr || nation->GetBloc() != bloc)
        return false;
    // A bloc does not outlive its leader's departure, and no successor is chosen.
    if (nation == bloc->GetLeader())
    {
        DissolveBloc(bloc, silent);
    }
    else
    {
        NationRelations* relations = GetRelations();
        // The bloc's wars are no longer the nation's: while it was a member every war it fought named the
        // bloc's leader as its side, and the wars let the nation go below.
        nation->GetWars().clear();
        bloc->RemoveMember(nation, !silent);
        CloseWarChoicesAbout(bloc, nation);
        ItemRegistry* items = silent ? nullptr : GetSessionItemRegistry();
        // The nation is already out of the list, so the loop meets only those who stay. The entry
        // for the item registry is made once, for the pair with the leader, and not at all for a
        // silent departure.
        for (Nation* member : bloc->GetMembers())
        {
            ClearBlocFactors(relations, nation, member);
            if (items != nullptr && member == bloc->GetLeader())
                items->AddPairEntry(nation, member, kLeftBlocEntryKind);
        }
        if (WarManager* wars = GetSessionWarManager())
            wars->ApplyBlocLeave(nation, bloc->GetLeader());
        // A bloc needs two nations. When one of two leaves, the leader is left alone and the bloc
        // is dissolved, so the player gets the news of the dissolution and not that of the
        // departure.
        if (bloc->GetMembers().size() <= 1)
            DissolveBloc(bloc, silent);
        else if (Nation* player = GetSessionPlayerNation();
                 !silent && player != nullptr && player != nation && bloc->HasMember(player))
            ShowNamedPopup(nation->GetDisplayName(), memberLeftTextKey, kMemberLeftStyle);
    }
    // Reached on both paths, also when the bloc has just been dissolved. The bloc object is still
    // used here to find its former leader.
    RaiseMembershipChanged(nation, bloc);
    return true;
}

void BlocManager::DissolveBloc(Bloc* bloc, bool silent)
{
    if (bloc->IsDissolving())
        return;
    // Marks the bloc before anything else happens, so a call that comes back here from one of the
    // steps below returns at once and does not take the bloc apart twice.
    bloc->SetDissolving(true);
    // The leader's leadership ends with the bloc it leads.
    if (BlocLeadership* leadership = BlocLeadership::OfNation(bloc->GetLeader()))
        leadership->Dissolve(true);
    // The player's bloc projects end with its bloc: every tracked one revoked, then the whole catalogue
    // revoked and open again.
    if (Nation* player = GetSessionPlayerNation(); player != nullptr && bloc->HasMember(player))
    {
        while (!trackedProjects.empty())
        {
            BlocProject* project = trackedProjects.back();
            RevokeToIdle(*project);
            trackedProjects.pop_back();
        }
        for (int32_t i = 0; i < CatalogueCount(projectCatalogue); ++i)
            if (BlocProject* project = (*projectCatalogue)[i])
            {
                RevokeToIdle(*project);
                project->available = true;
            }
    }
    if (!silent)
        ShowNamedPopup(bloc->GetName(), dissolvedTextKey, kDissolvedStyle);
    NationRelations* relations = GetRelations();
    // Members are taken from the end, and each one is cleared only against those still in the
    // list, so a pair is handled once. With A, B and C, first C goes and is cleared against A and
    // B, then B against A, and A has nobody left.
    while (!bloc->GetMembers().empty())
    {
        Nation* last = bloc->GetMembers().back();
        bloc->RemoveMember(last, !silent);
        for (Nation* member : bloc->GetMembers())
            ClearBlocFactors(relations, member, last);
    }
    if (relations != nullptr)
        relations->RecomputeRivalBlocLeadersFor(bloc->GetLeader());
    CloseWarChoicesAbout(bloc, nullptr);
    // The bloc may not be in the list, for example while the list is being rebuilt, and erasing
    // the end position would be invalid.
    if (const auto found = std::find(blocs.begin(), blocs.end(), bloc); found != blocs.end())
        blocs.erase(found);
    // Released only after the last step, so the guard holds for the whole dissolution.
    bloc->SetDissolving(false);
}

void BlocManager::DisbandBloc(Bloc* bloc, bool silent)
{
    if (bloc == nullptr || bloc->GetLeader() == nullptr)
        return;
    for (size_t i = bloc->GetMembers().size(); i-- > 0;)
    {
        // The list can shrink by more than one during a call, because LeaveBloc dissolves a bloc
        // once a single member is left. With L leading A and B in the order L, A, B, index 2
        // removes B, index 1 removes A and dissolves the bloc, and index 0 then finds an empty
        // list and is passed over.
        if (i >= bloc->GetMembers().size())
            continue;
        Nation* member = bloc->GetMembers()[i];
        if (Nation::IsAlive(member) && member != bloc->GetLeader())
            LeaveBloc(member, bloc, silent);
    }
}

// Ends all the blocs without popups and puts the projects back to idle. Going through the normal
// departure steps, and not just emptying the list, also clears the wars, relations and references
// the nations hold.
void BlocManager::ClearAll()
{
    for (size_t i = blocs.size(); i-- > 0;)
    {
        // Dissolving a bloc removes it from this list, so the index is checked against the present
        // size on each pass.
        if (i >= blocs.size())
            continue;
        Bloc* bloc = blocs[i];
        DisbandBloc(bloc, true);
        // A bloc of its leader alone (or without a leader) has nobody to disband: dissolving it clears
        // the references its nations would otherwise keep to a bloc the manager no longer holds.
        if (std::find(blocs.begin(), blocs.end(), bloc) != blocs.end())
            DissolveBloc(bloc, true);
    }
    blocs.clear();
    ClearProjects();
    // A question about a bloc that is gone has nobody to answer it.
    openWarChoices.clear();
}

void BlocManager::ClearProjects()
{
    for (int32_t i = 0; i < CatalogueCount(projectCatalogue); ++i)
        if (BlocProject* project = (*projectCatalogue)[i])
            RevokeToIdle(*project);
    trackedProjects.clear();
    currentProject = nullptr;
}

void BlocManager::Track(BlocProject* project)
{
    // A project is tracked once: a second entry would be reset or completed twice.
    if (std::find(trackedProjects.begin(), trackedProjects.end(), project) == trackedProjects.end())
        trackedProjects.push_back(project);
}

void BlocManager::RevokeToIdle(BlocProject& project)
{
    // Only a completed project has anything to take back: revoking a running or idle one would take off
    // a relation change and an item it never gave.
    if (project.state == BlocProject::kStateCompleted)
        project.Revoke();
    // Set after Revoke and whatever state that left behind, so no cooldown remains and the project
    // can be started again.
    project.state = BlocProject::kStateIdle;
}

// Puts the name in front of the looked-up text with one space between them. The text therefore has
// to be worded to follow a name, and it has no slot to fill.
void BlocManager::ShowNamedPopup(scriptrt::String* name, scriptrt::String* textKey, int32_t style) const
{
    if (Screens.showMessage == nullptr)
        return;
    const std::string text = scriptrt::StringToUTF8(name) + " " + scriptrt::StringToUTF8(TextTable::LookUp(textKey));
    Screens.showMessage(TextTable::LookUp(scriptrt::StringNew(Keys::kBlocPopupTitleKey)),
                        scriptrt::StringNew(text.c_str()), style, kPopupFlag, nullptr);
}

// ---- Relations of the members ----

void BlocManager::RefreshMemberRelations(Bloc& bloc, bool onlyIfUnset, float amount)
{
    NationRelations* relations = GetRelations();
    if (relations == nullptr)
        return;
    // Works on a copy of the member list, so the pairs stay the same during the walk even if a
    // call below changes the bloc.
    const GameList<Nation*> members = bloc.GetMembers();
    const size_t count = members.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Starting at i gives each pair once, and also the pair of a nation with itself. Three
        // members make six rounds: three real pairs and three such self-pairs, which are passed
        // over if no record is found for them.
        for (size_t j = i; j < count; ++j)
        {
            Nation* a = members[j];
            Nation* b = members[i];
            NationRelationsPair* record = relations->FindPairRecord(a, b);
            if (record == nullptr)
                continue;
            const Bloc* own = a->GetBloc();
            const bool withLeader = own != nullptr && (own->GetLeader() == a || own->GetLeader() == b);
            relations->ApplyBlocFactor(a, b, false,
                                       withLeader ? relations->sameBlocLeaderAmount : relations->sameBlocMemberAmount);
            // With onlyIfUnset a lasting effect that is already there is kept. Unset means exactly
            // 0, so a pair whose effect has come to 0 counts as unset again.
            if (!onlyIfUnset || record->GetFactor(RelationFactor::LastingBlocEffect) == 0.0f)
                relations->ApplyBlocFactor(a, b, true, amount);
        }
    }
}

// Walks the pairs as RefreshMemberRelations does, but for the bloc effect and not the lasting one.
// With onlyIfUnset, pairs that already have an effect other than 0 are left alone.
void BlocManager::AddMemberRelationBonus(Bloc& bloc, bool onlyIfUnset, float amount)
{
    NationRelations* relations = GetRelations();
    if (relations == nullptr)
        return;
    const GameList<Nation*> members = bloc.GetMembers();
    for (size_t i = 0; i < members.size(); ++i)
    {
        for (size_t j = i; j < members.size(); ++j)
        {
            NationRelationsPair* record = relations->FindPairRecord(members[j], members[i]);
            if (record != nullptr && (!onlyIfUnset || record->GetFactor(RelationFactor::BlocEffect) == 0.0f))
                relations->AddBlocEffect(members[j], members[i], amount);
        }
    }
}

// The common last step of a membership change, to be called once the member list is final. The
// nation is refreshed first, then a leader who is no longer in the list, then the other members,
// so no nation is refreshed twice.
void BlocManager::RaiseMembershipChanged(Nation* nation, Bloc* bloc)
{
    if (NationRelations* relations = GetRelations())
        relations->MarkBlocContactsDirty(true);
    // What a leader draws from its members follows the new membership, and a nation that left draws
    // nothing.
    RefreshBlocModules(nation);
    if (bloc != nullptr)
    {
        // A bloc that ended with this change has no members left, but its leader held shares of it.
        if (Nation* leader = bloc->GetLeader(); leader != nation && !bloc->HasMember(leader))
            RefreshBlocModules(leader);
        for (Nation* member : bloc->GetMembers())
            if (member != nation)
                RefreshBlocModules(member);
    }
    // Raised last, so listeners read modules that already reflect the new membership.
    MembershipChanged.Raise(nation, bloc);
}

namespace
{
// The getter is passed as a member pointer, so a nation without a state set is dealt with in one
// place. The result is then null, as it would be for a missing module.
NationModule* StateSetModule(Nation& nation, NationModule* (NationStateSet::*slot)() const)
{
    NationStateSet* set = nation.GetStateSet();
    return set != nullptr ? (set->*slot)() : nullptr;
}

// The steps of a nation's bloc refresh, one module each, in the order the later ones rely on: the
// budget's contributions read the members' budgets, and the treasury, primary and main state follow the
// lines before them.
constexpr BlocManager::BlocRefreshStep kBlocRefreshSteps[] = {
    // The bloc value module: the score module's tribute.
    [](Nation& nation)
    {
        if (ScoreModule* score = ScoreModule::Of(nation.GetKind1Module()))
            score->Recalculate();
    },
    [](Nation& nation)
    {
        if (EconomyModule* economy = EconomyModule::Of(StateSetModule(nation, &NationStateSet::GetEconomyModule)))
            economy->RecalculateBlocShare();
    },
    // The secondary module: the capability.
    [](Nation& nation)
    {
        if (CapabilityModule* capability = CapabilityModule::Of(StateSetModule(nation, &NationStateSet::GetCapability)))
            capability->RecalculateBlocShare();
    },
    [](Nation& nation)
    {
        if (BudgetModule* budget = BudgetModule::Of(StateSetModule(nation, &NationStateSet::GetBudget)))
        {
            // The contributions are brought up to date first because Recalculate builds on them.
            // The other way round the budget would lag one refresh behind.
            budget->UpdateMemberContributions();
            budget->Recalculate();
        }
    },
    // The auxiliary module: the province growth's bloc bonus.
    [](Nation& nation)
    {
        if (ProvinceGrowthModule* growth = ProvinceGrowthModule::Of(nation.GetKind3Module()))
            growth->RecalculateBlocBonus();
    },
    // The bloc income module: the treasury.
    [](Nation& nation)
    {
        if (TreasuryModule* treasury = TreasuryModule::Of(StateSetModule(nation, &NationStateSet::GetTreasury)))
            treasury->RecalculateCombinedRate();
    },
    [](Nation& nation)
    {
        if (PrimaryModule* primary = PrimaryModule::Of(nation.GetPrimaryModule()))
            primary->FixLeaderRate();
    },
    [](Nation& nation)
    {
        // Both the host and its main state can be missing, so each is tested before the bonus is
        // recomputed.
        if (NationModuleHost* host = nation.GetModuleHost(); host != nullptr && host->GetMainState() != nullptr)
            host->GetMainState()->RecomputeLeaderBonus();
    },
};
} // namespace

// The span looks at the same constant array that RefreshBlocModules walks, so a caller gets the
// same steps in the same order. The array lasts as long as the program, so the span does not go
// stale.
std::span<const BlocManager::BlocRefreshStep> BlocManager::GetBlocRefreshSteps()
{
    return kBlocRefreshSteps;
}

// Runs all the steps for one nation. A null or dead nation is ignored, which lets callers pass the
// player's nation or a bloc's leader without a test.
void BlocManager::RefreshBlocModules(Nation* nation)
{
    if (!Nation::IsAlive(nation))
        return;
    for (BlocRefreshStep step : kBlocRefreshSteps)
        step(*nation);
}

// ---- Saved game ----

BlocManagerSaveData* BlocManager::CreateSaveData() const
{
    // Only the lists are copied. The blocs and projects in them are the live objects, so the data
    // should be written before the game moves on, as WriteSave does. Null catalogue entries are
    // left out, and Write depends on that because it does not test the projects.
    BlocManagerSaveData* data = BlocManagerSaveData::New();
    data->blocs = blocs;
    for (int32_t i = 0; i < CatalogueCount(projectCatalogue); ++i)
        if (BlocProject* project = (*projectCatalogue)[i])
            data->projects.push_back(project);
    return data;
}

void BlocManager::WriteSave(BinaryWriter& writer) const
{
    CreateSaveData()->Write(writer);
}

// Reads into a separate object and returns null if anything failed. The running game is not
// touched until RestoreFromSave is called, so a broken save leaves it as it was.
BlocManagerSaveData* BlocManager::ReadSaveData(BinaryReader& reader)
{
    BlocManagerSaveData* data = BlocManagerSaveData::New();
    data->Read(reader);
    return reader.Failed() ? nullptr : data;
}

void BlocManager::RestoreFromSave(const BlocManagerSaveData& data)
{
    // The old blocs go first, while their nations still refer to them. Done later, the clearing
    // would also take apart the links made for the loaded blocs.
    ClearAll();
    WorldRegistry& registry = Checked::Ref(GetWorldRegistry(), "the world registry");
    for (Bloc* bloc : data.blocs)
    {
        // A loaded bloc was created without a manager and gets this one before anything else is
        // done with it.
        bloc->SetManager(this);
        RelinkMembers(*bloc);
        blocs.push_back(bloc);
        bloc->RelinkAfterLoad(registry);
    }
    // Comes after the loop because it asks the player's nation for its bloc, which is known only
    // once the blocs are linked.
    RestoreProjects(data);
}

void BlocManager::RestoreProjects(const BlocManagerSaveData& data)
{
    const Nation* player = GetSessionPlayerNation();
    Bloc* playerBloc = player != nullptr ? player->GetBloc() : nullptr;
    // Goes by index because the same position also leads to the saved changes. Saved projects are
    // matched to the catalogue by id, so a different order does no harm. An id the catalogue no
    // longer has is dropped, and a catalogue project that was not saved stays idle from ClearAll.
    for (size_t saved = 0; saved < data.projects.size(); ++saved)
    {
        const BlocProject* state = data.projects[saved];
        BlocProject* project = nullptr;
        for (int32_t i = 0; project == nullptr && i < CatalogueCount(projectCatalogue); ++i)
            if (BlocProject* candidate = (*projectCatalogue)[i];
                candidate != nullptr && scriptrt::StringEquals(candidate->id, state->id))
                project = candidate;
        if (project == nullptr)
            continue;
        project->cooldownEndDay = state->cooldownEndDay;
        project->completionDay = state->completionDay;
        project->available = state->available;
        project->state = state->state;
        project->bloc = playerBloc;
        // Without a bloc the saved fields are still copied, but nothing is completed or tracked.
        if (playerBloc == nullptr)
            continue;
        if (project->state == BlocProject::kStateCompleted)
        {
            // Completed again, without a popup. The load applies the saved nations after the blocs: the
            // values written here are replaced by the saved ones, which already hold the effects, and the
            // records take the changes the saved completion made, so a revocation takes out exactly those
            // whatever the set-up's values were.
            project->RunStartActions();
            RefreshPlayerModules();
            project->Complete(false);
            // The bounds test is needed because only Read fills projectChanges. Data straight from
            // CreateSaveData has none, and the changes recorded by the completion above then
            // stand.
            if (saved < data.projectChanges.size())
                project->RestoreAppliedChanges(data.projectChanges[saved]);
            RefreshPlayerModules();
            Track(project);
        }
        else if (project->state == BlocProject::kStateRunning)
        {
            // A running project is only tracked, and its start actions are not run here. Tick runs
            // them when the saved completion day is reached.
            Track(project);
            currentProject = project;
        }
        else if (project->state == BlocProject::kStateRevoked)
        {
            // Tracked so that Tick can end the cooldown. Left out of the list, the project would
            // stay revoked.
            Track(project);
        }
    }
}

// The size of each list goes in before its entries, so an entry cannot move from one list to the
// next without changing the sequence. The order counts too: the same blocs in a different order
// add different values.
void BlocManager::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(static_cast<int64_t>(blocs.size()));
    for (const Bloc* bloc : blocs)
        bloc->AddToStateHash(hash);
    hash.AddInt(CatalogueCount(projectCatalogue));
    for (int32_t i = 0; i < CatalogueCount(projectCatalogue); ++i)
        if (const BlocProject* project = (*projectCatalogue)[i])
            project->AddToStateHash(hash);
    hash.AddInt(static_cast<int64_t>(trackedProjects.size()));
    // The id is enough here, because the full state of a catalogue project has been added above.
    // This part records which projects are tracked and in what order.
    for (const BlocProject* project : trackedProjects)
        hash.AddText(project->id);
}

SCRIPTRT_CLASS(BlocManagerSaveData, "Game.dll", "Game", "BlocManagerSaveData", scriptrt::ManagedObject) {}

// Registers the settings under the given names. The strings are separate from the C++ members, so
// renaming a member does not rename its entry. Running state such as the blocs, the tracked
// projects and the current project is not registered here and is carried by the save data instead.
SCRIPTRT_CLASS(BlocManager, "Game.dll", "Game", "BlocManager", VantoEngine::NovaBehaviour)
{
    c.AddField("blocIcon", &BlocManager::blocIcon);
    c.AddField("defaultRequiredRelation", &BlocManager::defaultRequiredRelation);
    c.AddField("acceptanceCurve", &BlocManager::acceptanceCurve);
    c.AddField("ownStrengthWeight", &BlocManager::ownStrengthWeight);
    c.AddField("memberStrengthWeight", &BlocManager::memberStrengthWeight);
    c.AddField("proposalModuleCost", &BlocManager::proposalModuleCost);
    c.AddField("proposalPrimaryCost", &BlocManager::proposalPrimaryCost);
    c.AddField("leaderIncomeFactor", &BlocManager::leaderIncomeFactor);
    c.AddField("computerProposalOffset", &BlocManager::computerProposalOffset);
    c.AddField("projectDurationDays", &BlocManager::projectDurationDays);
    c.AddField("projectCooldownDays", &BlocManager::projectCooldownDays);
    c.AddField("leaderReadyDelayDays", &BlocManager::leaderReadyDelayDays);
    c.AddField("memberIncomeFactor", &BlocManager::memberIncomeFactor);
    c.AddField("proposalCooldownDays", &BlocManager::proposalCooldownDays);
    c.AddField("economicWeightFactor", &BlocManager::economicWeightFactor);
    c.AddField("gdpRatioCurve", &BlocManager::gdpRatioCurve);
    c.AddField("distanceCurve", &BlocManager::distanceCurve);
    c.AddField("memberCountCurve", &BlocManager::memberCountCurve);
    c.AddField("sameCivilisationPoints", &BlocManager::sameCivilisationPoints);
    c.AddField("warProgressCurve", &BlocManager::warProgressCurve);
    c.AddField("annexationEconomyCurve", &BlocManager::annexationEconomyCurve);
    c.AddField("annexationSecondaryCurve", &BlocManager::annexationSecondaryCurve);
    c.AddField("blocNameTextKey", &BlocManager::blocNameTextKey);
    c.AddField("integrationCancelledTitleKey", &BlocManager::integrationCancelledTitleKey);
    c.AddField("integrationCancelledTextKey", &BlocManager::integrationCancelledTextKey);
    c.AddField("proposalQuestionKey", &BlocManager::proposalQuestionKey);
    c.AddField("dissolvedTextKey", &BlocManager::dissolvedTextKey);
    c.AddField("memberLeftTextKey", &BlocManager::memberLeftTextKey);
    c.AddField("warChoiceTextKey", &BlocManager::warChoiceTextKey);
    c.AddField("warChoiceDetailKey", &BlocManager::warChoiceDetailKey);
    c.AddField("contributionFactor", &BlocManager::contributionFactor);
    c.AddField("strengthCurve", &BlocManager::strengthCurve);
    c.AddField("memberBonusRate", &BlocManager::memberBonusRate);
    c.AddField("leadershipFee", &BlocManager::leadershipFee);
    c.AddField("projectCatalogue", &BlocManager::projectCatalogue);
    // These three are registered by name for the engine to call. Tick is not among them, as the
    // manager joins a time group of the clock in Start.
    c.AddMethod<&BlocManager::Awake>("Awake");
    c.AddMethod<&BlocManager::Start>("Start");
    c.AddMethod<&BlocManager::OnDestroy>("OnDestroy");
}
} // namespace Game
