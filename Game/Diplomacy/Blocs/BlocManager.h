#pragma once

// The session's owner of the blocs of nations: the live blocs in creation order, the settings that
// drive membership, the scenario's blocs built when a new game starts, the membership steps (joining,
// leaving, dissolving, disbanding) with the relation factors they write, the membership event and the
// manager's part of a saved game. An engine behaviour on the scenario's bloc-manager prefab; ticks with
// the clock's time group 0. Main thread only.

#include <cstdint>
#include <span>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
class Object;
} // namespace VantoEngine

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Bloc;
class BlocProject;
class ProposalAnswer;
class ProposalDetails;
class War;
class WarChoice;
class Nation;
class NationActionRecord;
class NationRelations;
class ScenarioDefinition;
class StateHash;
class WorldRegistry;

// The manager's part of a saved game: the blocs that have a leader and the catalogue projects' states.
class BlocManagerSaveData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BlocManagerSaveData)
public:
    static BlocManagerSaveData* New();

    // The count of blocs with a leader, those blocs, then the project count and the projects, then for
    // each project the count of its actions' applied changes and those changes.
    void Write(BinaryWriter& writer) const;
    // The lists replaced by the ones read; a failed reader leaves a partial list the caller drops.
    void Read(BinaryReader& reader);

    GameList<Bloc*> blocs;
    GameList<BlocProject*> projects;
    // Per project read, what each of its actions had written on completion (none unless completed).
    GameList<GameList<NationActionRecord*>> projectChanges;
};

// The step one nation can take toward another.
enum class ProposalKind : int32_t
{
    None = 0,          // a nation is missing
    Unrelated = 1,     // no step
    FormBloc = 2,      // neither is in a bloc: the first founds one with the second
    JoinTheirBloc = 3, // the first joins the second's bloc
    LeaveBloc = 4,     // the first, a member of the second's bloc, leaves it
    InviteToBloc = 5,  // the second joins the first's bloc
    ExpelMember = 6,   // the second is removed from the bloc the first leads
};

// What the bloc code asks of the screens: the popup window (title, text, style, flag and image, shown
// at once). The screens set the hooks they have; a hook left unset is skipped.
struct BlocScreens
{
    void (*showMessage)(scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag,
                        VantoEngine::Object* image) = nullptr;
    // A question with two answers: the screen calls the answer's Accept or Decline later.
    void (*showChoice)(scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag,
                       ProposalAnswer* answer) = nullptr;
    // The proposal panel over the manager's record; confirming calls ExecuteProposal when it may proceed.
    void (*showProposalPanel)(ProposalDetails* details) = nullptr;
    // The player's leadership window: whether it is shown, and its content filled afresh.
    bool (*isLeadershipWindowShown)() = nullptr;
    void (*refreshLeadershipWindow)() = nullptr;
    // The sounds of the player's leadership founded and dissolving.
    void (*playFoundingSound)() = nullptr;
    void (*playDissolutionSound)() = nullptr;
    // The sound of a bloc the player founds or leads taking a nation in.
    void (*playProposalAcceptedSound)() = nullptr;
    // The war-choice panel over a new member of a computer bloc that is losing a war against the
    // player: its question and second text; the answers are the choice's ResetWars and EndWars.
    void (*openWarChoice)(WarChoice* choice, scriptrt::String* text, scriptrt::String* detail) = nullptr;
};

class BlocManager : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(BlocManager)
public:
    static constexpr int32_t kTimeGroup = 0;
    // The style and flag of the bloc popups.
    static constexpr int32_t kPopupStyle = 50;
    static constexpr int32_t kPopupFlag = 1;
    static constexpr int32_t kMemberLeftStyle = 22;
    static constexpr int32_t kDissolvedStyle = 23;
    // The item-registry entry a nation leaving a bloc starts toward the bloc's leader.
    static constexpr int32_t kLeftBlocEntryKind = 6;
    static constexpr int32_t kProposalStyle = 20;
    static BlocScreens Screens;

    // Scene data (the defaults are a new component's).
    VantoEngine::Object* blocIcon = nullptr;
    float defaultRequiredRelation = 0.0f;
    VantoEngine::AnimationCurve* acceptanceCurve = nullptr;
    float ownStrengthWeight = 0.0f;
    float memberStrengthWeight = 0.0f;
    int32_t proposalModuleCost = 0;
    int32_t proposalPrimaryCost = 0;
    float leaderIncomeFactor = 0.0f;
    int32_t computerProposalOffset = 0;
    int32_t projectDurationDays = 0;
    int32_t projectCooldownDays = 0;
    int32_t leaderReadyDelayDays = 0;
    float memberIncomeFactor = 0.01f;
    int32_t proposalCooldownDays = 0;
    float economicWeightFactor = 0.0001f;
    // The membership score's terms: by economic ratio, by distance, by bloc size, for a shared
    // civilisation, and per war the candidate fights.
    VantoEngine::AnimationCurve* gdpRatioCurve = nullptr;
    VantoEngine::AnimationCurve* distanceCurve = nullptr;
    VantoEngine::AnimationCurve* memberCountCurve = nullptr;
    float sameCivilisationPoints = 0.0f;
    VantoEngine::AnimationCurve* warProgressCurve = nullptr;
    // The peaceful annexation's cost: read at the target's economic value and at its capability.
    VantoEngine::AnimationCurve* annexationEconomyCurve = nullptr;
    VantoEngine::AnimationCurve* annexationSecondaryCurve = nullptr;
    scriptrt::String* blocNameTextKey = nullptr;
    scriptrt::String* integrationCancelledTitleKey = nullptr;
    scriptrt::String* integrationCancelledTextKey = nullptr;
    scriptrt::String* proposalQuestionKey = nullptr;
    scriptrt::String* dissolvedTextKey = nullptr;
    scriptrt::String* memberLeftTextKey = nullptr;
    scriptrt::String* warChoiceTextKey = nullptr;
    scriptrt::String* warChoiceDetailKey = nullptr;
    // What a leader's bloc leadership yields: each member's contribution is contributionFactor x its
    // attraction share x its economy; the total adds rates, the strength curve (read at the leader's
    // two drift components) and the development term of the members' strength (its factor is the bloc
    // scoring's); members get memberBonusRate of the total, and an active leadership costs leadershipFee
    // points a month.
    float contributionFactor = 0.0f;
    VantoEngine::AnimationCurve* strengthCurve = nullptr;
    float memberBonusRate = 0.1f;
    int32_t leadershipFee = 0;
    // The bloc projects the player's bloc can run (the tracked list holds these same objects).
    scriptrt::List<BlocProject*>* projectCatalogue = nullptr;

    // Raised after every membership change with the nation and the bloc.
    CallbackList<Nation*, Bloc*> MembershipChanged;

    // Engine messages: Awake fills the text key and the catalogue; Start joins time group 0; OnDestroy
    // leaves it.
    void Awake();
    void Start();
    void OnDestroy();
    // Out of the clock's groups at once, as OnDestroy leaves them: a manager the session replaces goes
    // on being ticked until its object is destroyed at the end of the frame.
    void LeaveClock();
    // Time group 0: revoked projects whose cooldown has ended go idle and leave the tracked list, running
    // projects due today complete, then the player's modules are refreshed (when there is a catalogue).
    void Tick() override;

    // The registry and relations the steps use; unset, the current session's.
    void BindWorld(WorldRegistry* registry, NationRelations* relations);
    WorldRegistry* GetWorldRegistry() const;
    NationRelations* GetRelations() const;

    // ---- Set-up ----
    void InitialiseBlocs() { CreateScenarioBlocs(); }
    // The current scenario's bloc set-ups (the given scenario's in the second form) in order: each
    // bloc's leader assigned and its members added silently, names without a nation skipped, the
    // same-bloc factors applied; then the bloc contacts marked out of date.
    void CreateScenarioBlocs();
    void CreateScenarioBlocs(const ScenarioDefinition* scenario);
    void ClearBlocList() { blocs.clear(); }
    void RecreateScenarioBlocs();
    void RefreshBlocNames();
    // Every member's bloc reference set to the bloc.
    static void RelinkMembers(Bloc& bloc);

    // ---- Membership scores and tests (they change nothing) ----
    // 0..100: the curves at the economic ratio (the leader's value itself against a candidate at 0), the
    // distance and the leader's bloc size, the shared-civilisation points once, and the war curve at the
    // candidate's balance in each fighting war.
    float ScoreMembership(const Nation* leader, const Nation* candidate) const;
    // The score at least a draw over 0..100.
    bool RollMembership(const Nation* leader, const Nation* candidate) const;
    // The acceptance curve at (relation - the bloc's required relation) / 100, within 0..1.
    float GetAcceptanceChance(const Bloc& bloc, float relation) const;
    // The first nation's strength over the second's; 0 when the second's is 0 or less (no infinity or
    // NaN reaches a screen or a comparison).
    static float GetStrengthRatio(const Nation* first, const Nation* second);
    // The first nation's own weighted effective strength plus the weighted effective strength of the
    // second's other bloc members, each term rounded; 0 when either is missing.
    int32_t GetRequiredStrength(const Nation* first, const Nation* second) const;
    // The proposer's bloc-ready day reached, the relation at least the threshold (the target's bloc's,
    // else the proposer's, else the default) and the proposer's strength at least the need.
    bool IsProposalAcceptable(const Nation* proposer, const Nation* target) const;
    bool CanAffordProposal(const Nation* nation) const;
    // The two annexation curves summed, truncated toward zero.
    int32_t GetAnnexationCost(const Nation* nation) const;

    // ---- Membership ----
    static ProposalKind ClassifyPair(const Nation* a, const Nation* b);
    static bool IsJoiningKind(ProposalKind kind);
    // A proposal carried out: a joining step is paid first (nothing when it cannot be, nor when a
    // founder cannot found), then drawn for unless forced, and a bloc founded pays the founding cost;
    // leaving and expelling always succeed.
    void ExecuteProposal(Nation* a, Nation* b, ProposalKind kind, bool forced);
    // The founder's leadership meets its founding requirements and threshold and, for a founding by
    // proposal, meets the threshold and can pay the founding cost with the proposal paid; a nation
    // without a leadership has nothing to meet.
    bool CanFoundBloc(const Nation* founder, bool byProposal) const;
    // A bloc led by the founder with the partner; false when the founder cannot found, either is in a
    // bloc or the draw turns it down (the founder then waits the proposal cooldown and the rejection is
    // noticed).
    bool CreateBloc(Nation* founder, Nation* partner, bool forced);
    // The nation joins; false when it is already in a bloc or (unless forced) the draw turns it down,
    // which makes the leader wait the proposal cooldown.
    bool JoinBloc(Nation* nation, Bloc* bloc, bool forced = true);
    // Every war of the first nation that the second lacks appended to the second's list, in order.
    static void ShareWars(Nation* from, Nation* to);

    // ---- Wars of a nation that joins ----
    // Before a new member is added: nothing when the two are one nation or either is missing, else the
    // member's wars settled against the leader's bloc.
    void SettleWarsOnJoin(Nation* leader, Nation* newMember);
    // From the nation's last war to its first, rebel, seceding and unlinked wars left alone: a player
    // leader takes over the wars against third nations (a front the member was winning reset first),
    // a computer bloc ends them with a dated notice, and a member losing a war against the player
    // leaves the player the war-choice panel.
    void SettleMemberWars(Nation* nation, Bloc* bloc);
    // The first answer of the war-choice panel: every front of the nation's wars with the player that
    // it is not winning is reset.
    void ResetLosingPlayerWars(Nation* nation);
    // The second answer, per war: a war with the player ends, with the player's peace popup.
    void EndPlayerWar(War* war, Nation* nation);
    // The headless day driver's rule: a war choice opened on an earlier day is answered with its first
    // answer, so that a run without a player does not stall. Not game behaviour.
    void AnswerStalledWarChoices(int32_t today);
    // The choices opened and not answered yet, oldest first.
    const GameList<WarChoice*>& GetOpenWarChoices() const { return openWarChoices; }
    // The answer given: the choice leaves the open list.
    void CloseWarChoice(WarChoice* choice);
    // The membership asked about has ended: the choices about the bloc (about the nation in it, when
    // given) leave the open list unanswered.
    void CloseWarChoicesAbout(const Bloc* bloc, const Nation* nation);
    // ---- Proposals ----
    // A computer nation's proposal (after its own roll), from its bloc-ready day on: to the player a
    // choice popup unless the player is in a bloc or the proposer is in a bloc it does not lead; to a
    // computer nation accepted at once.
    void ProposeToNation(Nation* proposer, Nation* target);
    // The proposer founds a bloc with the target or takes it into its own, without a roll; nothing when
    // the proposer is in a bloc it does not lead or the target is in a bloc.
    void AcceptProposal(Nation* proposer, Nation* target);
    // The proposer waits the proposal cooldown from today.
    void DeclineProposal(Nation* proposer);
    // The record of the step filled (relation, strengths, costs, whether it may proceed) and shown.
    void ShowProposalDetails(Nation* a, Nation* b, ProposalKind kind);
    ProposalDetails* GetDetails() const { return details; }

    // The dated notice of a turned-down proposal, and the player's popup when the player proposed.
    void NotifyRejection(Nation* proposer, Nation* target, bool founding, const Bloc* bloc) const;
    // False for a nation not in this bloc; the leader leaving dissolves the bloc, and so does a departure that
    // leaves one member. Unless silent, the player in the bloc hears of another member leaving.
    bool LeaveBloc(Nation* nation, Bloc* bloc, bool silent);
    // Every member removed from the last; the player's bloc projects end revoked and open again; unless
    // silent, the dissolution popup.
    void DissolveBloc(Bloc* bloc, bool silent);
    // Every member other than the leader leaves, from the last.
    void DisbandBloc(Bloc* bloc, bool silent);
    // Every bloc disbanded, from the last (a bloc left with fewer than two members dissolved), and the
    // list emptied: no nation keeps a bloc reference. Every catalogue project ends idle, a completed one
    // revoked first, and none is tracked; no war choice stays open.
    void ClearAll();

    // ---- Relations of the members ----
    // Every member pair with a record: SameBloc from the leader-pair or member-pair amount, and the
    // amount added to LastingBlocEffect (unless onlyIfUnset and it is already not 0).
    void RefreshMemberRelations(Bloc& bloc, bool onlyIfUnset, float amount);
    // Every member pair with a record: the amount added to BlocEffect (unless onlyIfUnset and it is
    // already not 0).
    void AddMemberRelationBonus(Bloc& bloc, bool onlyIfUnset, float amount);
    // The bloc contacts out of date, the bloc figures of the nation and the bloc's members refreshed,
    // then MembershipChanged.
    void RaiseMembershipChanged(Nation* nation, Bloc* bloc);
    // The popup of a running integration project stopped by a departure or a fall of integration.
    void ShowIntegrationCancelled() const;
    // The bloc popup with a title and text from the text table, the manager's icon.
    void ShowPopup(scriptrt::String* titleKey, scriptrt::String* text) const;
    // The nation's modules take their bloc figures afresh, one step each, in this order: the score
    // module's tribute (the bloc value module), the economy's and the capability's (the secondary
    // module's) bloc shares, the budget's contributions and lines, the province growth's bloc bonus (the
    // auxiliary module), the treasury's combined rate (the bloc income module), the primary module's
    // fixed leader rate and the main state's leader bonus.
    using BlocRefreshStep = void (*)(Nation& nation);
    static std::span<const BlocRefreshStep> GetBlocRefreshSteps();
    static void RefreshBlocModules(Nation* nation);

    // ---- Bloc projects (all serve the player's bloc) ----
    // The player's command: cancels a running project, revokes a completed one, or starts an idle one
    // when no other runs (posting the player's alert of it); nothing for a player who is a member but
    // not the leader of a bloc.
    void ToggleProject(BlocProject* project);
    // Every catalogue project but the excepted and the completed ones gets the availability; with the
    // cooldown flag each is also revoked until today + the cooldown and tracked.
    void SetCatalogueAvailability(const BlocProject* except, bool available, bool startCooldown);
    scriptrt::List<BlocProject*>* GetProjectCatalogue() const { return projectCatalogue; }
    const GameList<BlocProject*>& GetTrackedProjects() const { return trackedProjects; }
    BlocProject* GetCurrentProject() const { return currentProject; }
    // The project the player's bloc is establishing (running); none when no project runs.
    BlocProject* GetProjectInProgress() const;
    void SetCurrentProject(BlocProject* project) { currentProject = project; }
    // The player nation's bloc modules take their values afresh.
    static void RefreshPlayerModules();
    // A dated report (marked 1) with the text and its two payloads, dated today.
    static void PostDatedNotice(scriptrt::String* text, scriptrt::ManagedObject* payload,
                                scriptrt::ManagedObject* secondPayload);

    const GameList<Bloc*>& GetBlocs() const { return blocs; }
    float GetEconomicWeightFactor() const { return economicWeightFactor; }
    int32_t GetProposalCooldownDays() const { return proposalCooldownDays; }
    scriptrt::String* GetBlocNameTextKey() const { return blocNameTextKey; }
    scriptrt::String* GetWarChoiceTextKey() const { return warChoiceTextKey; }
    scriptrt::String* GetWarChoiceDetailKey() const { return warChoiceDetailKey; }

    // ---- Saved game ----
    BlocManagerSaveData* CreateSaveData() const;
    void WriteSave(BinaryWriter& writer) const;
    // Null when the reader failed.
    static BlocManagerSaveData* ReadSaveData(BinaryReader& reader);
    // Every bloc disbanded, then the saved blocs linked to the registry's nations, then the saved project
    // states copied into the catalogue projects of the same id and attached to the player's bloc.
    void RestoreFromSave(const BlocManagerSaveData& data);

    // The blocs in order, then the catalogue projects' states and the tracked projects.
    void AddToStateHash(StateHash& hash) const;

private:
    // The clock's day.
    static int32_t Today();
    void ClearProjects();
    void Track(BlocProject* project);
    // A completed project revoked (the others have nothing to take back), then idle.
    static void RevokeToIdle(BlocProject& project);
    // The bloc popup of a name followed by the text of the key, in the style, without an image.
    void ShowNamedPopup(scriptrt::String* name, scriptrt::String* textKey, int32_t style) const;
    void RestoreProjects(const BlocManagerSaveData& data);
    // The nations can take the joining step: the target's place is what the kind needs.
    static bool CanTakeJoiningStep(const Nation& a, const Nation& b, ProposalKind kind);
    void OpenWarChoice(Nation* nation, Bloc* bloc);
    // The accepted sound when the nation is the player.
    static void PlayAcceptedSoundFor(const Nation* nation);

    GameList<Bloc*> blocs;
    GameList<BlocProject*> trackedProjects;
    BlocProject* currentProject = nullptr;
    ProposalDetails* details = nullptr;
    GameList<WarChoice*> openWarChoices;
    WorldRegistry* m_Registry = nullptr;
    NationRelations* m_Relations = nullptr;
    bool m_Joined = false;
};
} // namespace Game
