#pragma once

// The council of nations: the top-ranked nations hold the seats for a term, members open votes on new
// resolutions and on repeals, computer-led members re-vote every day, and a vote passes when its yes
// votes hold the kind's required share of the seats. One manager per game, reached through the
// session; it ticks with the clock's time group 0.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "Game/Rules/Council/Resolution.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;
class StateHash;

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

    // Settings (a new component's defaults).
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
    // Raised after every election.
    void (*membersChanged)(ResolutionManager* manager) = nullptr;

    void Awake();
    void Start();
    void OnDestroy();
    void Tick() override { OnDay(); }

    // The running session's manager; without a session, the last one awoken that still lives.
    static ResolutionManager* GetCurrent();
    static Nation* GetPlayerNation();

    void OnDay();

    // Membership and terms.
    void CountDownTerm();
    void Elect(bool guaranteePlayer);
    static void RestartTerm();
    static void RestartTermWithPlayer();
    void RestartTermOf(bool guaranteePlayer);
    void RemoveMember(Nation* nation);

    // Votes.
    void Propose(Resolution* resolution, bool repeal);
    void ProposeDefault(Resolution* resolution) { Propose(resolution, false); }
    void UpdateVotes(Resolution* resolution);
    void TickOpenVotes();
    void ConcludeVote(Resolution* resolution);
    // The members other than the sponsor, split by their vote, each get the matching event.
    void TriggerVoteEvents(Resolution* resolution);
    static void TriggerVoteEvent(Nation* nation, scriptrt::String* eventKey, const GameList<Nation*>& entries);
    void Withdraw(Nation* nation, Resolution* resolution);
    void StartCooldown(Nation* nation);
    void RemoveOpenVotes(const GameList<Nation*>& sponsors);
    void CountDownCooldowns();

    // Queries.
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
    GameList<Resolution*> GetInForceAffecting(const Nation* nation) const;

    // Members, open votes, cooldowns and the term.
    void AddToStateHash(StateHash& hash) const;

private:
    void NotifyMembershipChanges(const GameList<Nation*>* list, const GameList<Nation*>* other, bool joined);
    void NotifyMembership(Nation* nation, bool joined);
    void CarryOverVotes();
    void ResetCooldowns();
    int32_t IndexOfOpenVote(const Nation* sponsor) const;

    bool m_Joined = false;
    bool m_AvailableBuilt = false;
    GameList<ResolutionDefinition*> m_AvailableDefinitions;
};
} // namespace Game
