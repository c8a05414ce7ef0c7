#pragma once

// The council of nations: the top-ranked nations hold the seats for a term, members open votes on new
// resolutions and on repeals, computer-led members re-vote every day, and a vote passes when its yes
// votes hold the kind's required share of the seats. One manager per game, reached through the
// session; it ticks with the clock's time group 0.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "Game/Rules/Council/Resolution.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class BinaryWriter;
class CouncilTexts;
class Nation;
class Notification;
class ResolutionManagerSaveData;
class SavedResolution;
class StateHash;
class WorldRegistry;

// What the council asks of the screens: the popup window (an icon for the next popup, then a message
// shown at once), the council panel and the lobby result panel. The screens set the hooks they have;
// a hook left unset is skipped.
struct CouncilScreens
{
    void (*showMessage)(scriptrt::String* title, scriptrt::String* message, int32_t style, int32_t icon) = nullptr;
    void (*openCouncilPanel)() = nullptr;
    void (*openLobbyPanel)(Resolution* resolution) = nullptr;
};

// Icons handed to the popup window with a vote's result.
enum class CouncilIcon : int32_t
{
    None = 0,
    Passed = 1,
    Failed = 2,
};

// Popup styles of the council's messages.
constexpr int32_t kCouncilStyleNewVote = 16;
constexpr int32_t kCouncilStylePassed = 43;
constexpr int32_t kCouncilStyleFailed = 45;
// The notification category of popup notifications.
constexpr int32_t kCouncilPopupCategory = 5;
// The notice an election posts (the HUD's election icon knows it by its category and type id).
constexpr int32_t kCouncilTermKind = 0;
constexpr int32_t kCouncilTermCategory = 5;
constexpr int32_t kCouncilTermTypeId = 32;

struct ProposalCooldown
{
    Nation* member = nullptr;
    int32_t daysLeft = 0;
    void Tick()
    {
        if (daysLeft > 0)
            --daysLeft;
    }
};

struct OpenVote
{
    Nation* sponsor = nullptr;
    Resolution* resolution = nullptr;
};

class ResolutionManager : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ResolutionManager)
public:
    static int32_t TimeGroupId;
    static CouncilScreens Screens;

    // Settings (a new component's defaults).
    // The text keys of the council's screens and vote reasons; none: the CouncilTexts of the manager's
    // own object, or the default keys.
    CouncilTexts* Texts = nullptr;
    int32_t SeatCount = 5;
    int32_t TermLength = 100;
    int32_t ProposalInterval = 100;
    int32_t VoteDuration = 10;
    int32_t AlternateVoteDuration = 10;
    float YesThreshold = 10.0f;
    int32_t ProposalCooldownDays = 10;
    int32_t DefaultTreasuryCost = 200;
    int32_t DefaultPrimaryCost = 5;
    int32_t LobbyTreasuryCostPerVoter = 100;
    int32_t LobbyPrimaryCostPerVoter = 20;
    int32_t LobbyCooldownDays = 100;
    float LobbyBonusAmount = 10.0f;
    float LobbyChance = 0.5f;
    scriptrt::String* JoinedTitleKey = nullptr;
    scriptrt::String* LeftTitleKey = nullptr;
    scriptrt::String* JoinedPopupKey = nullptr;
    scriptrt::String* LeftPopupKey = nullptr;
    scriptrt::String* PassedTitleKey = nullptr;
    scriptrt::String* PassedTextKey = nullptr;
    scriptrt::String* RepealedTextKey = nullptr;
    scriptrt::String* FailedTitleKey = nullptr;
    scriptrt::String* FailedTextKey = nullptr;
    scriptrt::String* RepealFailedTextKey = nullptr;
    scriptrt::String* ProposedTextKey = nullptr;
    scriptrt::String* ProposedTitleKey = nullptr;
    scriptrt::String* RepealProposedTextKey = nullptr;
    scriptrt::String* ShowButtonKey = nullptr;
    // X: the share of computer-led members that would support a new kind; Y: the chance a computer-led
    // member proposes it.
    VantoEngine::AnimationCurve* ProposalSupportCurve = nullptr;
    scriptrt::List<ResolutionDefinition*>* Definitions = nullptr;
    // Scenario events started for a concluded vote's sponsor, aimed at the members that voted with it
    // and at those that voted against (empty or unknown keys start nothing).
    scriptrt::String* SupportersEventName = nullptr;
    scriptrt::String* OpponentsEventName = nullptr;

    // State.
    int32_t TermDaysLeft = 0;
    int32_t TermEndDay = 0;
    int32_t ProposalCountdown = -1;
    int32_t LobbyCooldown = 0;
    // Set when a vote opens; the council's HUD button clears it as the player opens the council.
    bool HasNewVote = false;
    GameList<Nation*> Members;
    GameList<Resolution*> InForce;
    GameList<ProposalCooldown> Cooldowns;
    GameList<OpenVote> OpenVotes; // in the order the votes were opened; one per sponsor

    // Counts of the membership notices posted and of the player's joined/left popups (screens read
    // them until the popup window exists).
    int32_t MembershipNotices = 0;
    int32_t TermNotices = 0;
    int32_t PlayerJoinedPopups = 0;
    int32_t PlayerLeftPopups = 0;
    // Popup notifications made (vote opened, result of a vote the player did not propose), the last one
    // kept; posted when the session has a notification manager.
    int32_t PopupNotices = 0;
    Notification* LastPopupNotice = nullptr;
    // Raised after every election.
    CallbackList<> MembersChanged;
    // Raised whenever the members, the open votes or the resolutions in force change (an election, a
    // vote opened, ended or withdrawn, a resolution leaving force, a load): the screens that list them
    // follow it while they are up.
    CallbackList<> Changed;

    void Awake();
    void Start();
    // The problems of the definitions as scene data gave them, each naming the manager, the definition
    // and the field: a key used twice, and the chance and scoring lists' own.
    void CheckSceneData(std::vector<std::string>& problems) const;
    void OnDestroy();
    // Out of the clock's groups at once, as OnDestroy leaves them: a manager the session replaces goes
    // on being ticked until its object is destroyed at the end of the frame.
    void LeaveClock();
    void Tick() override { OnDay(); }

    // The running session's manager; without a session, the last one awoken that still lives.
    static ResolutionManager* GetCurrent();
    static Nation* GetPlayerNation();

    void OnDay();

    // Membership and terms.
    void CountDownTerm();
    void Elect(bool guaranteePlayer);
    // The two entries the nation-module code is given: nothing names the module or the moment
    // that calls them, so they wait for it (tested through the term's edge cases).
    static void RestartTerm();
    static void RestartTermWithPlayer();
    void RestartTermOf(bool guaranteePlayer);
    void RemoveMember(Nation* nation);

    // Votes.
    void Propose(Resolution* resolution, bool repeal);
    // A repeal vote called by the sponsor on a resolution in force (the proposal screen's entry). Refused
    // (false, nothing paid) when the resolution may not be repealed now: a kind that cannot be repealed,
    // or a vote of its kind already open.
    bool ProposeRepeal(Resolution* resolution, Nation* sponsor);
    void ProposeDefault(Resolution* resolution) { Propose(resolution, false); }
    void UpdateVotes(Resolution* resolution);
    void TickOpenVotes();
    void ConcludeVote(Resolution* resolution);
    // The members other than the sponsor, split by their vote, each get the matching event.
    void TriggerVoteEvents(Resolution* resolution);
    static void TriggerVoteEvent(Nation* nation, scriptrt::String* eventKey, const GameList<Nation*>& entries);
    // Only the vote's own party (its sponsor) takes its vote back, and only while it is a member.
    void Withdraw(Nation* nation, Resolution* resolution);
    void StartCooldown(Nation* nation);
    void RemoveOpenVotes(const GameList<Nation*>& sponsors);
    void CountDownCooldowns();
    // Reports: a new vote to the player (unless it is the player's), a result at once when the player's
    // nation proposed the resolution, else as a notification.
    void AnnounceVote(Resolution* resolution);
    void AnnouncePassed(Resolution* resolution, bool repeal, bool playerIsProposer);
    void AnnounceFailed(Resolution* resolution, bool repeal, bool playerIsProposer);

    // Computer-led proposals.
    void TickProposals();
    void ProposeByComputer();
    bool TryProposeRepeal(Nation* member);
    bool TryProposeNew(Nation* member);
    bool ExpectsToPass(Resolution* resolution);

    // In force.
    void TickInForce();
    void TickResolution(Resolution* resolution);
    // A nation's stage or bloc leadership changed: it may join or leave resolutions' targets.
    void RecheckNation(Nation* nation);
    static ResolutionEffect* CreateEffect(int32_t kind);
    static ResolutionTargetFilter* CreateTargetFilter(int32_t kind);

    void AddChangedListener(scriptrt::ManagedObject* listener, CallbackList<>::Function function)
    {
        Changed.Add(listener, function);
    }
    void RemoveChangedListener(scriptrt::ManagedObject* listener, CallbackList<>::Function function)
    {
        Changed.Remove(listener, function);
    }

    // The news flag the council's HUD indicator follows.
    bool HasNews() const { return HasNewVote; }
    void SetNews(bool value) { HasNewVote = value; }

    // Queries.
    // The council's texts (Texts, else its object's own); none: every key reads its default.
    CouncilTexts* GetTexts() const;
    bool IsMember(const Nation* nation) const;
    bool HasOpenVote(const Nation* nation) const;
    Resolution* GetOpenVote(const Nation* nation) const;
    int32_t GetCooldown(const Nation* nation) const;
    int32_t GetVoteDuration() const;
    bool CanPropose(const Nation* nation) const;
    float GetSupportPercent(const Resolution* resolution) const;
    bool IsKindInForce(const ResolutionDefinition* definition) const;
    bool IsKindInUse(const ResolutionDefinition* definition) const;
    bool CanStartRepeal(const Resolution* resolution) const;
    // The kinds offered in this game: built once, on first use.
    const GameList<ResolutionDefinition*>& GetAvailableDefinitions();
    ResolutionDefinition* FindDefinition(const scriptrt::String* key);
    // In force first, then the open votes; with a key, of that kind only.
    GameList<Resolution*> GetSponsored(const Nation* nation, const scriptrt::String* key) const;
    // The candidates of open votes of the kind, then the affected of its resolutions in force
    // (duplicates kept).
    GameList<Nation*> GetNamedNations(const scriptrt::String* key) const;
    bool CanProposeKind(const Nation* nation, ResolutionDefinition* definition, int32_t worldNationCount) const;
    // The nations a proposer may name in a proposal of the kind: the session's living nations other than
    // the proposer that no open vote or resolution in force of the kind names yet.
    GameList<Nation*> GetTargetCandidates(const Nation* proposer, const scriptrt::String* key) const;
    GameList<Resolution*> GetInForceAffecting(const Nation* nation) const;
    GameList<Resolution*> GetInForceWithEffect(int32_t kind) const;
    GameList<Resolution*> GetSponsoredWithEffect(const Nation* sponsor, const Nation* nation, int32_t kind) const;
    bool HasSponsoredEffect(const Nation* sponsor, const Nation* nation, int32_t kind) const;
    bool IsMarkedBy(const Nation* nation, const Nation* sponsor) const;
    bool IsMarked(const Nation* nation) const;
    static GameList<Resolution*> FilterAffecting(const Nation* nation, const GameList<Resolution*>& list);
    static GameList<Resolution*> FilterByEffectKind(const GameList<Resolution*>& list, int32_t kind);
    static GameList<Resolution*> FilterBySponsor(const Nation* nation, const scriptrt::String* key,
                                                 const GameList<Resolution*>& list);

    // Saving and loading (body record 5).
    ResolutionManagerSaveData* CreateSaveData() const;
    void Save(BinaryWriter& writer) const;
    // The record of a game without a council.
    static void WriteEmptySave(BinaryWriter& writer);
    // Nations are found in the registry (the session's when none is given); saved kinds the game no
    // longer offers and keys naming no nation are dropped.
    void LoadSaveData(const ResolutionManagerSaveData& data, const WorldRegistry* registry = nullptr);
    // The index, plus 10000 for a rebel nation; -1 for none.
    static int32_t GetNationKey(const Nation* nation);
    static Nation* FindNationByKey(int32_t key, const WorldRegistry* registry = nullptr);

    // Members, open votes, cooldowns and the term.
    void AddToStateHash(StateHash& hash) const;

private:
    void NotifyMembershipChanges(const GameList<Nation*>* list, const GameList<Nation*>* other, bool joined);
    void NotifyMembership(Nation* nation, bool joined);
    void CarryOverVotes();
    void ResetCooldowns();
    int32_t IndexOfOpenVote(const Nation* sponsor) const;
    void UpdateVotes(Resolution* resolution, const Nation* player);
    void Announce(Resolution* resolution, bool repeal, bool playerIsProposer, bool passed);
    Resolution* RestoreResolution(const SavedResolution& saved, const WorldRegistry* registry);
    void RestoreInForce(Resolution* resolution);
    void PostPopupNotification(scriptrt::String* title, scriptrt::String* message, int32_t style);

    bool m_Joined = false;
    // A load fills a council the engine has not started yet: its start keeps the saved countdown.
    bool m_Loaded = false;
    bool m_AvailableBuilt = false;
    GameList<ResolutionDefinition*> m_AvailableDefinitions;
};
} // namespace Game
