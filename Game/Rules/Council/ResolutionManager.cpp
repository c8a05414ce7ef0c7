/*
 * Runs the council: it elects members from the nation ranking, takes proposals and repeals through
 * a vote, and keeps passed resolutions in force until they expire or are repealed. OnDay drives
 * all of it in a fixed order. Propose files a vote in OpenVotes under its sponsor, who holds one
 * at a time; TickOpenVotes refreshes and counts it down, and ConcludeVote moves the resolution
 * into or out of InForce. Members, Cooldowns, OpenVotes and InForce are shared by nearly all
 * methods, and several walks use a copy because the calls inside them can change the list. Awake
 * has to run before Start, which resolves the texts of the definitions Awake completed.
 */
#include "Game/Rules/Council/ResolutionManager.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Council/CouncilTexts.h"
#include "Game/Rules/Council/ModulePenaltyEffect.h"
#include "Game/Rules/Council/ReservedResolutionEffects.h"
#include "Game/Rules/Council/ResolutionEffects.h"
#include "Game/Rules/Council/ScenarioEventItem.h"
#include "Game/Rules/Council/UnhappinessEffects.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
// Fallback for GetCurrent when the session has no live manager of its own. Awake overwrites it, so
// the last manager to awake wins.
ResolutionManager* s_ResolutionManagerLastAwoken = nullptr;

scriptrt::String* CouncilLookUp(scriptrt::String* key)
{
    TextTable* texts = TextTable::GetInstance();
    // Without a live text table the key itself comes back, so callers always have something to
    // show unless the key was null.
    return VantoEngine::IsAlive(texts) && key != nullptr ? texts->Get(key) : key;
}

// The format's {0} and {1} replaced by the two texts.
scriptrt::String* CouncilFormat(scriptrt::String* format, const scriptrt::String* first, const scriptrt::String* second)
{
    // A null format gives an empty text, and a null argument empties its slot. Announce relies on
    // this: it has one name to fill in and passes null for the second.
    std::string text = format != nullptr ? scriptrt::StringToUTF8(format) : std::string();
    text = FillEveryTextSlot(std::move(text), "{0}", first != nullptr ? scriptrt::StringToUTF8(first) : std::string());
    text =
        FillEveryTextSlot(std::move(text), "{1}", second != nullptr ? scriptrt::StringToUTF8(second) : std::string());
    return scriptrt::StringNew(text.c_str());
}

ScenarioDefinition* CouncilScenario()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetCurrentScenario() : nullptr;
}

bool CouncilAlternateMode()
{
    // Without a session or a scenario the answer is false, so the normal vote duration and the
    // full list of kinds apply.
    const ScenarioDefinition* scenario = CouncilScenario();
    return scenario != nullptr && scenario->IsAlternateMode();
}

NotificationManager* CouncilNotifications()
{
    GameSession* session = GameSession::GetCurrent();
    NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
    return VantoEngine::IsAlive(notifications) ? notifications : nullptr;
}

bool CouncilListContains(const GameList<Nation*>& list, const Nation* nation)
{
    // Null is never contained, whatever the list holds, so membership tests on a missing nation
    // are simply false.
    return nation != nullptr && std::find(list.begin(), list.end(), nation) != list.end();
}
} // namespace

// Opens the council panel when the screens have one.
class CouncilPanelAction final : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(CouncilPanelAction)
public:
    static CouncilPanelAction* New()
    {
        auto* action = static_cast<CouncilPanelAction*>(scriptrt::ObjectNew(StaticClass()));
        action->InitAction();
        return action;
    }
    bool Open() override
    {
        // The hook is read when the action is opened, not when it is made, so a popup created
        // before the screens set their hook can still open the panel.
        if (ResolutionManager::Screens.openCouncilPanel == nullptr)
            return false;
        ResolutionManager::Screens.openCouncilPanel();
        return true;
    }
};

// Used both to join and to leave the clock's group. It has to stay the same between Start and
// LeaveClock, or the manager would be taken out of a group it never joined.
int32_t ResolutionManager::TimeGroupId = 0;
// Static, so it is shared by every manager. Either hook may be null when there are no screens, and
// each call here tests for that first.
CouncilScreens ResolutionManager::Screens;

void ResolutionManager::Awake()
{
    s_ResolutionManagerLastAwoken = this;
    if (Definitions == nullptr)
        Definitions = scriptrt::List<ResolutionDefinition*>::New();
    JoinedTitleKey = TextKeyOr(JoinedTitleKey, Keys::kCouncilJoinedTitleKey);
    LeftTitleKey = TextKeyOr(LeftTitleKey, Keys::kCouncilLeftTitleKey);
    JoinedPopupKey = TextKeyOr(JoinedPopupKey, Keys::kCouncilJoinedPopupKey);
    LeftPopupKey = TextKeyOr(LeftPopupKey, Keys::kCouncilLeftPopupKey);
    PassedTitleKey = TextKeyOr(PassedTitleKey, Keys::kCouncilPassedTitleKey);
    PassedTextKey = TextKeyOr(PassedTextKey, Keys::kCouncilPassedTextKey);
    RepealedTextKey = TextKeyOr(RepealedTextKey, Keys::kCouncilRepealedTextKey);
    FailedTitleKey = TextKeyOr(FailedTitleKey, Keys::kCouncilFailedTitleKey);
    FailedTextKey = TextKeyOr(FailedTextKey, Keys::kCouncilFailedTextKey);
    RepealFailedTextKey = TextKeyOr(RepealFailedTextKey, Keys::kCouncilRepealFailedTextKey);
    ProposedTextKey = TextKeyOr(ProposedTextKey, Keys::kCouncilProposedTextKey);
    ProposedTitleKey = TextKeyOr(ProposedTitleKey, Keys::kCouncilProposedTitleKey);
    RepealProposedTextKey = TextKeyOr(RepealProposedTextKey, Keys::kCouncilRepealProposedTextKey);
    ShowButtonKey = TextKeyOr(ShowButtonKey, Keys::kCouncilShowButtonKey);
    if (ProposalSupportCurve == nullptr)
        ProposalSupportCurve = VantoEngine::AnimationCurve::New();
    // Done in Awake so that the effect records already have the classes of their kinds when Start
    // calls ResolveTexts, which looks for an effect that marks.
    for (int32_t i = 0; i < Definitions->Count(); ++i)
        if (ResolutionDefinition* definition = (*Definitions)[i]; definition != nullptr)
            definition->FillLeftOut();
}

void ResolutionManager::CheckSceneData(std::vector<std::string>& problems) const
{
    // The cast is there only to call get_name; nothing on the manager is changed.
    auto* self = const_cast<ResolutionManager*>(this);
    const std::string manager = "ResolutionManager \"" + scriptrt::StringToUTF8(self->get_name()) + "\": Definitions: ";
    std::vector<std::string> keys;
    for (int32_t i = 0; Definitions != nullptr && i < Definitions->Count(); ++i)
    {
        const ResolutionDefinition* definition = (*Definitions)[i];
        if (definition == nullptr)
            continue;
        const std::string key = definition->Key != nullptr ? scriptrt::StringToUTF8(definition->Key) : std::string();
        const std::string owner = manager + "entry " + std::to_string(i) + " (\"" + key + "\"): ";
        // Keys have to be unique because the council recognises a kind by its key: FindDefinition
        // returns the first match, and IsKindInUse would take two definitions with one key for the
        // same kind.
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            problems.push_back(owner + "Key: is used by an earlier definition");
        keys.push_back(key);
        definition->CheckSceneData(owner, problems);
    }
}

void ResolutionManager::Start()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
    {
        clock->AddToTimeGroup(this, TimeGroupId);
        // Remembered so that LeaveClock leaves the group only if this manager joined it.
        m_Joined = true;
    }
    // After a load the countdown keeps its saved value; setting it here would put off the next
    // computer-led proposal.
    if (!m_Loaded)
        ProposalCountdown = ProposalInterval;
    GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && session->GetCurrentScenario() != nullptr && Definitions != nullptr)
        for (int32_t i = 0; i < Definitions->Count(); ++i)
            if (ResolutionDefinition* definition = (*Definitions)[i]; definition != nullptr)
                definition->ResolveTexts();
}

void ResolutionManager::OnDestroy()
{
    // A newer manager may have awoken since. Its entry must survive the destruction of this one,
    // so the pointer is cleared only when it is still this manager's.
    if (s_ResolutionManagerLastAwoken == this)
        s_ResolutionManagerLastAwoken = nullptr;
    LeaveClock();
}

void ResolutionManager::LeaveClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); m_Joined && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, TimeGroupId);
    // Cleared even when the clock is already gone, so a second call does nothing.
    m_Joined = false;
}

ResolutionManager* ResolutionManager::GetCurrent()
{
    // The session's own manager comes before the last awoken one, which may belong to no session
    // at all.
    if (GameSession* session = GameSession::GetCurrent())
        if (ResolutionManager* own = session->GetResolutionManager(); VantoEngine::IsAlive(own))
            return own;
    return VantoEngine::IsAlive(s_ResolutionManagerLastAwoken) ? s_ResolutionManagerLastAwoken : nullptr;
}

Nation* ResolutionManager::GetPlayerNation()
{
    // With a session its answer is final, even when it is null; the ranking is walked only when
    // there is no session.
    if (GameSession* session = GameSession::GetCurrent())
        return session->GetPlayerNation();
    // A manager made on its own (tools, tests): the player-flagged nation of the ranking.
    if (WorldCycleManager* ranking = WorldCycleManager::GetCurrent())
        for (Nation* nation : ranking->GetRankedNations())
            // The flag first: the liveness test is an engine object comparison, and this walk runs for
            // every vote every day.
            if (nation != nullptr && nation->IsPlayer() && Nation::IsAlive(nation))
                return nation;
    return nullptr;
}

// The order decides what a day means. Cooldowns count down before votes conclude, so a cooldown
// started today loses its first day tomorrow. A proposal made by TickProposals has missed today's
// TickOpenVotes and keeps its full duration until the next day. A resolution passed today is
// already in InForce when TickInForce runs, so it is ticked the same day.
void ResolutionManager::OnDay()
{
    CountDownTerm();
    CountDownCooldowns();
    TickOpenVotes();
    TickProposals();
    TickInForce();
}

// ---- Membership and terms ----

void ResolutionManager::CountDownTerm()
{
    // With TermLength 3 an election sets 3, the next three days count 2, 1, 0, and the fourth day
    // elects again. An empty council skips the wait and tries to elect every day.
    if (TermDaysLeft >= 1 && !Members.empty())
    {
        --TermDaysLeft;
        return;
    }
    TermDaysLeft = TermLength;
    GameClock* clock = TimeGroup::GetClock();
    TermEndDay = TermLength + (VantoEngine::IsAlive(clock) ? clock->GetCurrentDay() : 0);
    // No notice for an empty council: no term of sitting members has ended. The counter goes up
    // even when there is no notification manager to post to.
    if (!Members.empty())
    {
        ++TermNotices;
        if (NotificationManager* notifications = CouncilNotifications())
        {
            Notification* notice = Notification::New(kCouncilTermKind, kCouncilTermCategory, kCouncilTermTypeId);
            notice->SetTimed(true);
            notice->SetTimeLeft(notifications->GetDefaultTimeLeft());
            notifications->Post(notice);
        }
    }
    Elect(false);
}

void ResolutionManager::Elect(bool guaranteePlayer)
{
    // Copied before Members is cleared, because the joined and left notices below compare the old
    // council with the new one.
    GameList<Nation*> previous = Members;
    const bool hadPrevious = !previous.empty();
    Members.clear();
    if (WorldCycleManager* ranking = WorldCycleManager::GetCurrent())
    {
        // Rebuilt first so that the seats follow the current order of the nations, not the one
        // from the last rebuild.
        ranking->RebuildRanking(false);
        for (Nation* nation : ranking->GetRankedNations())
        {
            // Tested before a nation is added, so a SeatCount of 0 or less leaves the council
            // empty instead of seating one.
            if (static_cast<int32_t>(Members.size()) >= SeatCount)
                break;
            if (!Nation::IsAlive(nation) || nation->IsRemoved())
                continue;
            Members.push_back(nation);
        }
    }
    if (guaranteePlayer && !Members.empty() &&
        std::none_of(Members.begin(), Members.end(), [](const Nation* n) { return n->IsPlayer(); }))
    {
        Nation* player = GetPlayerNation();
        // A player whose nation has left play is not seated: removed nations are never elected.
        if (Nation::IsAlive(player) && !player->IsRemoved())
        {
            // The player takes the last seat, so the council keeps its size. If A, B, C, D, E were
            // elected, E loses the seat and the council becomes A, B, C, D, player. This happens
            // before the notices, so E is never reported as having joined.
            Members.pop_back();
            Members.push_back(player);
        }
    }
    // When there was no council before, both calls get a null list and return at once, so the
    // first election reports nobody as joined or left.
    NotifyMembershipChanges(&Members, hadPrevious ? &previous : nullptr, true);
    NotifyMembershipChanges(hadPrevious ? &previous : nullptr, &Members, false);
    // From here on the new Members list has to be final: votes are kept or dropped by whether
    // their sponsor still sits, and cooldowns are made per member.
    CarryOverVotes();
    ResetCooldowns();
    // Raised last, so that listeners find members, votes and cooldowns already matching each
    // other.
    MembersChanged.Raise();
    Changed.Raise();
}

void ResolutionManager::RestartTerm()
{
    if (ResolutionManager* manager = GetCurrent())
        manager->RestartTermOf(false);
}

void ResolutionManager::RestartTermWithPlayer()
{
    // Does nothing when there is no live manager, like RestartTerm.
    if (ResolutionManager* manager = GetCurrent())
        manager->RestartTermOf(true);
}

void ResolutionManager::RestartTermOf(bool guaranteePlayer)
{
    TermDaysLeft = TermLength;
    Elect(guaranteePlayer);
}

void ResolutionManager::NotifyMembershipChanges(const GameList<Nation*>* list, const GameList<Nation*>* other,
                                                bool joined)
{
    if (list == nullptr || other == nullptr)
        return;
    // Reports the nations of one list that the other lacks; Elect calls it twice with the lists
    // swapped. Going from A, B to B, C, the first call reports C as joined and the second reports
    // A as left, while B gets no notice.
    for (Nation* nation : *list)
        if (!CouncilListContains(*other, nation))
            NotifyMembership(nation, joined);
}

void ResolutionManager::NotifyMembership(Nation* nation, bool joined)
{
    // Counts every change, also when there is no notification manager to show it.
    ++MembershipNotices;
    if (NotificationManager* notifications = CouncilNotifications())
    {
        TextTable* texts = TextTable::GetInstance();
        scriptrt::String* key = joined ? JoinedTitleKey : LeftTitleKey;
        scriptrt::String* title = VantoEngine::IsAlive(texts) ? texts->Get(key) : key;
        NotificationDate today;
        if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
            today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
        // A nation that is no longer alive gets a notice without a name, as its name cannot be
        // read any more.
        scriptrt::String* name = Nation::IsAlive(nation) ? NationName(nation) : nullptr;
        DatedNotification* notice = DatedNotification::New(title, name, nullptr, today);
        // The title was looked up here already: the feed must not look it up as a key again.
        notice->SetTitleIsText(true);
        notifications->Post(notice);
    }
    // The feed notice goes out for any nation; the popup only for the player's own. Its counter
    // goes up even when no screen hook is set.
    if (Nation::IsAlive(nation) && nation->IsPlayer())
    {
        ++(joined ? PlayerJoinedPopups : PlayerLeftPopups);
        if (Screens.showMessage != nullptr)
            Screens.showMessage(CouncilLookUp(scriptrt::StringNew(Keys::kCouncilMembershipHeadingKey)),
                                CouncilLookUp(joined ? JoinedPopupKey : LeftPopupKey), 0,
                                static_cast<int32_t>(CouncilIcon::None));
    }
}

void ResolutionManager::CarryOverVotes()
{
    // A copy, because votes of sponsors who lost their seat are erased from OpenVotes during the
    // walk.
    const GameList<OpenVote> votes = OpenVotes;
    for (const OpenVote& vote : votes)
    {
        Resolution* resolution = vote.resolution;
        Nation* sponsor = resolution->GetSponsor();
        if (IsMember(sponsor))
        {
            // The duration is restored before the sponsor's yes: on a vote's last day (no days left) the
            // yes would otherwise be refused and the sponsor would run the new vote without its own support.
            resolution->YesVotes.clear();
            resolution->VoteDaysLeft = VoteDuration;
            resolution->AddYesVote(sponsor);
            continue;
        }
        // Nothing else happens to it: no notice, no cooldown, and a repeal vote's resolution stays in force
        // with its repeal flag still set.
        const int32_t at = IndexOfOpenVote(vote.sponsor);
        if (at >= 0)
            OpenVotes.erase(OpenVotes.begin() + at);
    }
}

void ResolutionManager::ResetCooldowns()
{
    // Every member starts free to propose, re-elected ones too. Only nations listed here can have
    // a cooldown: StartCooldown passes over others, and GetCooldown answers 0 for them.
    Cooldowns.clear();
    for (Nation* member : Members)
        Cooldowns.push_back({member, 0});
}

void ResolutionManager::RemoveMember(Nation* nation)
{
    if (!IsMember(nation))
        return;
    // Has to come before the nation leaves Members, because Withdraw does nothing for a nation
    // that is not a member.
    if (Resolution* own = GetOpenVote(nation))
        Withdraw(nation, own);
    for (const OpenVote& vote : OpenVotes)
        vote.resolution->RemoveYesVote(nation, false);
    // The seat stays empty until the next election, and support is measured against the members
    // left: 3 yes votes are 50 percent of 6 members but 60 percent of 5.
    Members.erase(std::find(Members.begin(), Members.end(), nation));
    // Its cooldown goes too, not at the next election: a save could not carry it (a load drops what
    // names a nation out of play), and the saved game would go on without it.
    Cooldowns.erase(std::remove_if(Cooldowns.begin(), Cooldowns.end(),
                                   [nation](const ProposalCooldown& cooldown) { return cooldown.member == nation; }),
                    Cooldowns.end());
    Changed.Raise();
}

// ---- Votes ----

void ResolutionManager::Propose(Resolution* resolution, bool repeal)
{
    if (resolution == nullptr)
        return;
    resolution->Manager = this;
    // A resolution already put to the vote keeps its vote: a second proposal of either kind would start
    // its days, votes and flag again and file it under a second sponsor (a later pass would add it to the
    // resolutions in force twice). A repeal sponsor written over the running vote's goes back to it.
    const auto open = std::find_if(OpenVotes.begin(), OpenVotes.end(),
                                   [resolution](const OpenVote& vote) { return vote.resolution == resolution; });
    if (open != OpenVotes.end() && resolution->IsRepealVote)
        resolution->RepealSponsor = open->sponsor;
    // The one who pays is also the sponsor the vote is filed under. A caller therefore has to set
    // RepealSponsor or Proposer before calling; without it nothing is opened.
    Nation* payer = repeal ? resolution->RepealSponsor : resolution->Proposer;
    // Only a resolution in force is repealed, and only one that is not is proposed anew.
    const bool inForce = std::find(InForce.begin(), InForce.end(), resolution) != InForce.end();
    // The flag and the list have to agree: a repeal needs the resolution in InForce, a new
    // proposal needs it absent. A repeal also fails when the kind cannot be repealed or another
    // vote on the same kind is running.
    const bool mayOpen = open == OpenVotes.end() && repeal == inForce && (!repeal || CanStartRepeal(resolution));
    if (payer != nullptr && mayOpen && resolution->CanAffordPrimary(payer) && CanPropose(payer))
    {
        resolution->PayProposal(payer);
        // The days and the repeal flag are set before the sponsor's yes. A vote without days left
        // refuses a yes, and the flag decides who counts as the sponsor.
        resolution->VoteDaysLeft = GetVoteDuration();
        resolution->IsRepealVote = repeal;
        resolution->YesVotes.clear();
        resolution->AddYesVote(payer);
        if (const int32_t at = IndexOfOpenVote(payer); at >= 0)
            OpenVotes[static_cast<size_t>(at)].resolution = resolution;
        else
            OpenVotes.push_back({payer, resolution});
        HasNewVote = true;
        AnnounceVote(resolution);
        // Computer-led members take their first stand at once rather than at the next day's tick.
        UpdateVotes(resolution);
        Changed.Raise();
        return;
    }
    // Reached when no vote was opened. If the resolution is already at the vote, its computer-led
    // votes are still brought up to date.
    UpdateVotes(resolution);
}

bool ResolutionManager::ProposeRepeal(Resolution* resolution, Nation* sponsor)
{
    if (resolution == nullptr || sponsor == nullptr || !CanStartRepeal(resolution))
        return false;
    resolution->RepealSponsor = sponsor;
    Propose(resolution, true);
    // Propose reports nothing back, so success is read from OpenVotes. An older vote cannot be
    // mistaken for it, since CanStartRepeal has just ruled out a running vote on this kind.
    return GetOpenVote(sponsor) == resolution;
}

void ResolutionManager::UpdateVotes(Resolution* resolution)
{
    UpdateVotes(resolution, GetPlayerNation());
}

void ResolutionManager::UpdateVotes(Resolution* resolution, const Nation* player)
{
    const GameList<Nation*> members = Members;
    for (Nation* member : members)
    {
        // The player's vote is never touched here, so it stays as the player left it.
        if (member == player || !Nation::IsAlive(member))
            continue;
        // Asked afresh on every call, so a computer-led member can change sides from one day to
        // the next while the vote runs. The sponsor's own yes stays, as RemoveYesVote refuses to
        // take it.
        if (resolution->WouldVoteYes(member))
            resolution->AddYesVote(member);
        else
            resolution->RemoveYesVote(member, resolution->IsRepealVote);
    }
}

void ResolutionManager::TickOpenVotes()
{
    GameList<Nation*> finished;
    const GameList<OpenVote> votes = OpenVotes;
    // One look-up for the day's votes: without a session it walks the ranking.
    const Nation* player = GetPlayerNation();
    for (const OpenVote& vote : votes)
    {
        // A conclusion earlier in the walk may have ended this vote (its sponsor left play).
        if (GetOpenVote(vote.sponsor) != vote.resolution)
            continue;
        UpdateVotes(vote.resolution, player);
        // A vote opened with 2 days left goes to 1 on the next day, to 0 on the day after, and is
        // concluded on the third.
        if (vote.resolution->VoteDaysLeft >= 1)
        {
            --vote.resolution->VoteDaysLeft;
            continue;
        }
        ConcludeVote(vote.resolution);
        StartCooldown(vote.sponsor);
        // Entries are collected and removed after the walk, so a concluded vote still counts as
        // open while the other votes of the day are handled.
        finished.push_back(vote.sponsor);
    }
    RemoveOpenVotes(finished);
}

void ResolutionManager::ConcludeVote(Resolution* resolution)
{
    Nation* player = GetPlayerNation();
    // Tests the proposer and not the sponsor: a player whose resolution is put up for repeal by
    // someone else counts here too.
    const bool playerIsProposer = resolution->Proposer != nullptr && resolution->Proposer == player;
    if (resolution->HasPassed())
    {
        if (resolution->IsRepealVote)
        {
            // Effects are undone while the resolution is still in force; only then does it leave
            // the list.
            resolution->Revert(resolution->Affected(), false, true);
            const auto found = std::find(InForce.begin(), InForce.end(), resolution);
            if (found != InForce.end())
                InForce.erase(found);
        }
        else
        {
            // Enacted before it joins InForce, so while its effects are being applied, IsMarked,
            // RecheckNation and the other walks over InForce do not meet it yet.
            resolution->Enact();
            InForce.push_back(resolution);
        }
        AnnouncePassed(resolution, resolution->IsRepealVote, playerIsProposer);
    }
    else
    {
        AnnounceFailed(resolution, resolution->IsRepealVote, playerIsProposer);
        // A resolution whose repeal failed stays in force, and clearing the flag makes the
        // proposer its sponsor again.
        resolution->IsRepealVote = false;
    }
    TriggerVoteEvents(resolution);
}

void ResolutionManager::TriggerVoteEvents(Resolution* resolution)
{
    Nation* sponsor = resolution->GetSponsor();
    GameList<Nation*> supporters;
    GameList<Nation*> opponents;
    // Walks the sitting members, so a yes left by a former member is ignored. A member who never
    // voted, the player included, counts as an opponent.
    for (Nation* member : Members)
    {
        if (member == sponsor)
            continue;
        const bool yes =
            std::find(resolution->YesVotes.begin(), resolution->YesVotes.end(), member) != resolution->YesVotes.end();
        (yes ? supporters : opponents).push_back(member);
    }
    TriggerVoteEvent(sponsor, SupportersEventName, supporters);
    TriggerVoteEvent(sponsor, OpponentsEventName, opponents);
}

void ResolutionManager::TriggerVoteEvent(Nation* nation, scriptrt::String* eventKey, const GameList<Nation*>& entries)
{
    if (entries.empty() || eventKey == nullptr)
        return;
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    ScenarioEventDefinition* definition = events != nullptr ? events->LookupDefinition(eventKey) : nullptr;
    if (definition == nullptr || definition->GetStageCount() == 0)
        return;
    // A clone with a list of its own, so the nations of this vote are not added to the shared
    // definition and do not turn up again in the next vote's event.
    ScenarioEventDefinition* copy = definition->Clone();
    copy->targets = scriptrt::List<EventTarget*>::New();
    for (Nation* entry : entries)
        copy->targets->Add(EventTarget::New(entry));
    events->ChooseOption(copy, 0, nation, true);
}

void ResolutionManager::Withdraw(Nation* nation, Resolution* resolution)
{
    // Another member's vote is not its to end: it would take the vote away and start no cooldown of
    // the vote's own sponsor.
    if (!IsMember(nation) || resolution == nullptr || resolution->GetSponsor() != nation)
        return;
    const int32_t at = IndexOfOpenVote(nation);
    if (at < 0 || OpenVotes[static_cast<size_t>(at)].resolution != resolution)
        return;
    // What was paid for the proposal is not given back. For a repeal only the vote ends: InForce
    // is left alone, so the resolution goes on applying.
    OpenVotes.erase(OpenVotes.begin() + at);
    resolution->IsRepealVote = false;
    StartCooldown(nation);
    Changed.Raise();
}

void ResolutionManager::StartCooldown(Nation* nation)
{
    // A negative setting is no cooldown: below zero it would never count down to 0.
    for (ProposalCooldown& cooldown : Cooldowns)
        if (cooldown.member == nation)
            cooldown.daysLeft = std::max(0, ProposalCooldownDays);
}

void ResolutionManager::RemoveOpenVotes(const GameList<Nation*>& sponsors)
{
    bool removed = false;
    for (Nation* sponsor : sponsors)
        if (const int32_t at = IndexOfOpenVote(sponsor); at >= 0)
        {
            OpenVotes.erase(OpenVotes.begin() + at);
            removed = true;
        }
    // Raised once for the whole batch, and not at all when none of the sponsors had an open vote
    // left, for example after a withdrawal earlier in the day.
    if (removed)
        Changed.Raise();
}

void ResolutionManager::CountDownCooldowns()
{
    for (ProposalCooldown& cooldown : Cooldowns)
        cooldown.Tick();
    if (LobbyCooldown > 0)
        --LobbyCooldown;
}

// ---- Queries ----

CouncilTexts* ResolutionManager::GetTexts() const
{
    // The object set in the scene comes first; otherwise a CouncilTexts component on the manager's
    // own object is used. The result may be null.
    if (VantoEngine::IsAlive(Texts))
        return Texts;
    auto* self = const_cast<ResolutionManager*>(this);
    return VantoEngine::IsAlive(self) ? self->GetComponent<CouncilTexts>() : nullptr;
}

bool ResolutionManager::IsMember(const Nation* nation) const
{
    return CouncilListContains(Members, nation);
}

int32_t ResolutionManager::IndexOfOpenVote(const Nation* sponsor) const
{
    // Null has no vote, whatever the entries hold. Callers have to test for -1 before they use the
    // result as an index.
    if (sponsor == nullptr)
        return -1;
    for (size_t i = 0; i < OpenVotes.size(); ++i)
        if (OpenVotes[i].sponsor == sponsor)
            return static_cast<int32_t>(i);
    return -1;
}

bool ResolutionManager::HasOpenVote(const Nation* nation) const
{
    return IndexOfOpenVote(nation) >= 0;
}

Resolution* ResolutionManager::GetOpenVote(const Nation* nation) const
{
    const int32_t at = IndexOfOpenVote(nation);
    return at >= 0 ? OpenVotes[static_cast<size_t>(at)].resolution : nullptr;
}

int32_t ResolutionManager::GetCooldown(const Nation* nation) const
{
    for (const ProposalCooldown& cooldown : Cooldowns)
        if (cooldown.member == nation)
            return cooldown.daysLeft;
    return 0;
}

int32_t ResolutionManager::GetVoteDuration() const
{
    return CouncilAlternateMode() ? AlternateVoteDuration : VoteDuration;
}

bool ResolutionManager::CanPropose(const Nation* nation) const
{
    if (nation == nullptr || !IsMember(nation))
        return false;
    // The vote has to end before the term does, because an election restarts or drops open votes.
    // With a duration of 10, a term with 10 days left refuses the proposal and one with 11 allows
    // it.
    if (GetVoteDuration() >= TermDaysLeft)
        return false;
    if (GetCooldown(nation) != 0)
        return false;
    return !HasOpenVote(nation);
}

float ResolutionManager::GetSupportPercent(const Resolution* resolution) const
{
    if (Members.empty() || resolution == nullptr)
        return 0.0f;
    // One division of the count, not a sum of shares: a sum of 100/6 six times falls short of 100, and a
    // unanimous council would fail a kind that needs every seat.
    int32_t yes = 0;
    // Only sitting members count. With 4 yes votes, one of them from a former member, and 6 seats
    // taken, the result is 3 * 100 / 6 = 50.
    for (Nation* nation : resolution->YesVotes)
        if (IsMember(nation))
            ++yes;
    return static_cast<float>(yes) * 100.0f / static_cast<float>(Members.size());
}

bool ResolutionManager::IsKindInForce(const ResolutionDefinition* definition) const
{
    // Compared by key, because a resolution in force is its own copy and not the definition
    // object.
    return definition != nullptr &&
           std::any_of(InForce.begin(), InForce.end(),
                       [definition](const Resolution* r) { return scriptrt::StringEquals(r->Key, definition->Key); });
}

bool ResolutionManager::IsKindInUse(const ResolutionDefinition* definition) const
{
    if (definition == nullptr)
        return false;
    // A kind still at the vote is in use too. TryProposeNew relies on this to keep computer-led
    // members from proposing a kind a second time.
    for (const OpenVote& vote : OpenVotes)
        if (scriptrt::StringEquals(vote.resolution->Key, definition->Key))
            return true;
    return IsKindInForce(definition);
}

bool ResolutionManager::CanStartRepeal(const Resolution* resolution) const
{
    if (resolution == nullptr || resolution->CannotBeRepealed)
        return false;
    // Any open vote on the same key blocks the repeal, also a new proposal of the kind or a repeal
    // of another copy of it.
    return std::none_of(OpenVotes.begin(), OpenVotes.end(),
                        [resolution](const OpenVote& vote)
                        { return scriptrt::StringEquals(vote.resolution->Key, resolution->Key); });
}

const GameList<ResolutionDefinition*>& ResolutionManager::GetAvailableDefinitions()
{
    if (m_AvailableBuilt)
        return m_AvailableDefinitions;
    // Built once, on the first call: later changes to Definitions or to the scenario's mode do not
    // reach the list. Null entries of Definitions are kept, so every caller has to test for them.
    m_AvailableBuilt = true;
    const bool alternate = CouncilAlternateMode();
    if (Definitions != nullptr)
        for (int32_t i = 0; i < Definitions->Count(); ++i)
            if (ResolutionDefinition* definition = (*Definitions)[i];
                !alternate || definition == nullptr || !definition->ExcludedInAlternateMode)
                m_AvailableDefinitions.push_back(definition);
    return m_AvailableDefinitions;
}

ResolutionDefinition* ResolutionManager::FindDefinition(const scriptrt::String* key)
{
    // A kind left out in alternate mode is not found, even though Definitions holds it. With a
    // repeated key the first entry wins.
    for (ResolutionDefinition* definition : GetAvailableDefinitions())
        if (definition != nullptr && scriptrt::StringEquals(definition->Key, key))
            return definition;
    return nullptr;
}

GameList<Resolution*> ResolutionManager::GetSponsored(const Nation* nation, const scriptrt::String* key) const
{
    GameList<Resolution*> found;
    // A null key matches every kind. The proposer decides, not the repeal sponsor, so calling a
    // repeal does not list the resolution under the member who called it.
    auto matches = [nation, key](const Resolution* resolution)
    { return resolution->Proposer == nation && (key == nullptr || scriptrt::StringEquals(resolution->Key, key)); };
    if (nation == nullptr)
        return found;
    for (Resolution* resolution : InForce)
        if (matches(resolution))
            found.push_back(resolution);
    for (const OpenVote& vote : OpenVotes)
        if (matches(vote.resolution))
            found.push_back(vote.resolution);
    return found;
}

GameList<Nation*> ResolutionManager::GetNamedNations(const scriptrt::String* key) const
{
    GameList<Nation*> named;
    // At the vote a resolution names its candidates, since its targets are settled only when it is
    // enacted; in force it names the nations it affects.
    for (const OpenVote& vote : OpenVotes)
        if (scriptrt::StringEquals(vote.resolution->Key, key))
            named.insert(named.end(), vote.resolution->Candidates.begin(), vote.resolution->Candidates.end());
    for (const Resolution* resolution : InForce)
        if (scriptrt::StringEquals(resolution->Key, key))
            named.insert(named.end(), resolution->Affected().begin(), resolution->Affected().end());
    return named;
}

bool ResolutionManager::CanProposeKind(const Nation* nation, ResolutionDefinition* definition,
                                       int32_t worldNationCount) const
{
    if (definition == nullptr)
        return false;
    // A kind with chosen targets can be proposed while fewer nations are named under it than the
    // world has: of 10 nations, 9 named still allows it and 10 does not. Any other kind is limited
    // to one resolution per proposer, at the vote or in force.
    if (definition->ChosenTargets)
        return static_cast<int32_t>(GetNamedNations(definition->Key).size()) < worldNationCount;
    return GetSponsored(nation, definition->Key).empty();
}

GameList<Nation*> ResolutionManager::GetTargetCandidates(const Nation* proposer, const scriptrt::String* key) const
{
    GameList<Nation*> candidates;
    GameSession* session = GameSession::GetCurrent();
    const WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    if (registry == nullptr)
        return candidates;
    // Gathered once before the walk. Nations already named under this kind are left out, so one
    // nation is not offered as a target of the same kind twice.
    const GameList<Nation*> named = GetNamedNations(key);
    for (Nation* nation : registry->GetNations())
        if (nation != proposer && Nation::IsAlive(nation) && !CouncilListContains(named, nation))
            candidates.push_back(nation);
    return candidates;
}

GameList<Resolution*> ResolutionManager::GetInForceAffecting(const Nation* nation) const
{
    GameList<Resolution*> found;
    for (Resolution* resolution : InForce)
        if (resolution->Affects(nation))
            found.push_back(resolution);
    return found;
}

// ---- Reports ----

void ResolutionManager::PostPopupNotification(scriptrt::String* title, scriptrt::String* message, int32_t style)
{
    NotificationManager* notifications = CouncilNotifications();
    PopupMessage* popup =
        PopupMessage::New(title, message, CouncilPanelAction::New(), style, CouncilLookUp(ShowButtonKey));
    // The notice is made, counted and kept in LastPopupNotice even without a notification manager;
    // it then has no time left and is not posted.
    Notification* notice = Notification::New(kNotificationAlert, kCouncilPopupCategory, Notification::kPopupTypeId);
    notice->InitWithPopup(popup, kCouncilPopupCategory,
                          notifications != nullptr ? notifications->GetDefaultTimeLeft() : 0);
    ++PopupNotices;
    LastPopupNotice = notice;
    if (notifications != nullptr)
        notifications->Post(notice);
}

void ResolutionManager::AnnounceVote(Resolution* resolution)
{
    if (resolution == nullptr || resolution->Proposer == nullptr)
        return;
    const bool repealCalled = resolution->RepealSponsor != nullptr;
    Nation* announced = repealCalled ? resolution->RepealSponsor : resolution->Proposer;
    // The player gets no popup about a vote the player opened.
    if (announced == GetPlayerNation())
        return;
    scriptrt::String* title = CouncilLookUp(ProposedTitleKey);
    scriptrt::String* format = CouncilLookUp(repealCalled ? RepealProposedTextKey : ProposedTextKey);
    // The name the player reads (the definition's), not the logs' with the nation's index.
    scriptrt::String* name = Nation::IsAlive(announced) ? NationName(announced) : nullptr;
    PostPopupNotification(title, CouncilFormat(format, name, resolution->Name), kCouncilStyleNewVote);
}

void ResolutionManager::AnnouncePassed(Resolution* resolution, bool repeal, bool playerIsProposer)
{
    Announce(resolution, repeal, playerIsProposer, true);
}

void ResolutionManager::AnnounceFailed(Resolution* resolution, bool repeal, bool playerIsProposer)
{
    Announce(resolution, repeal, playerIsProposer, false);
}

void ResolutionManager::Announce(Resolution* resolution, bool repeal, bool playerIsProposer, bool passed)
{
    if (resolution == nullptr)
        return;
    scriptrt::String* title = CouncilLookUp(passed ? PassedTitleKey : FailedTitleKey);
    // Four texts, chosen by result and by kind of vote, while the title depends on the result
    // alone: a failed repeal shows the failed title with the text for failed repeals.
    scriptrt::String* formatKey =
        passed ? (repeal ? RepealedTextKey : PassedTextKey) : (repeal ? RepealFailedTextKey : FailedTextKey);
    scriptrt::String* message = CouncilFormat(CouncilLookUp(formatKey), resolution->Name, nullptr);
    const int32_t style = passed ? kCouncilStylePassed : kCouncilStyleFailed;
    // The player who proposed the resolution is told directly on screen instead of through the
    // feed. Without a screen hook nothing is shown, and no notice is posted in its place.
    if (playerIsProposer)
    {
        if (Screens.showMessage != nullptr)
            Screens.showMessage(title, message, style,
                                static_cast<int32_t>(passed ? CouncilIcon::Passed : CouncilIcon::Failed));
        return;
    }
    PostPopupNotification(title, message, style);
}

// ---- Computer-led proposals ----

void ResolutionManager::TickProposals()
{
    // While the scenario blocks proposals the countdown stands still too, so it goes on from the
    // same value once the block ends.
    if (const ScenarioDefinition* scenario = CouncilScenario();
        scenario != nullptr && scenario->BlocksCouncilProposals())
        return;
    if (ProposalCountdown <= 0)
    {
        // Reset before anything is tried, so a round that opens no vote also waits the full
        // interval. With an interval of 5, five days count down to 0 and the sixth tries again.
        ProposalCountdown = ProposalInterval;
        if (GetVoteDuration() < TermDaysLeft)
            ProposeByComputer();
        return;
    }
    --ProposalCountdown;
}

void ResolutionManager::ProposeByComputer()
{
    Nation* player = GetPlayerNation();
    const GameList<Nation*> members = Members;
    // Members are asked in seat order, which after an election is ranking order. The first to act
    // ends the round, so higher ranked members get the first chance and one round brings at most
    // one proposal.
    for (Nation* member : members)
    {
        if (member == player || !Nation::IsAlive(member) || !CanPropose(member))
            continue;
        // Repeals come first: a member looks for a new kind to propose only when it called no
        // repeal.
        if (TryProposeRepeal(member) || TryProposeNew(member))
            return;
    }
}

bool ResolutionManager::TryProposeRepeal(Nation* member)
{
    const GameList<Resolution*> inForce = InForce;
    for (Resolution* resolution : inForce)
    {
        // A member does not call a repeal of what it proposed itself.
        if (!CanStartRepeal(resolution) || resolution->Proposer == member)
            continue;
        if (resolution->Chances == nullptr || !resolution->Chances->Roll(member, this, true))
            continue;
        // Set before Propose, which takes the payer and sponsor from it. Returning true ends the
        // round even when Propose opens no vote, for instance because the member cannot pay the
        // primary cost.
        resolution->RepealSponsor = member;
        Propose(resolution, true);
        return true;
    }
    return false;
}

bool ResolutionManager::TryProposeNew(Nation* member)
{
    const GameList<ResolutionDefinition*> available = GetAvailableDefinitions();
    for (ResolutionDefinition* definition : available)
    {
        if (definition == nullptr || IsKindInUse(definition))
            continue;
        // The draw comes before a resolution is made, so kinds the member does not care to propose
        // cost no object.
        if (definition->Chances == nullptr || !definition->Chances->Roll(member, this, false))
            continue;
        Resolution* resolution = definition->CreateResolution();
        // Both are set before ExpectsToPass, because the members' scores depend on who sponsors
        // the resolution. One that is not expected to pass is dropped here without having cost the
        // member anything.
        resolution->Manager = this;
        resolution->Proposer = member;
        if (ExpectsToPass(resolution))
        {
            Propose(resolution, false);
            return true;
        }
    }
    return false;
}

bool ResolutionManager::ExpectsToPass(Resolution* resolution)
{
    if (resolution == nullptr || Members.empty())
        return false;
    Nation* player = GetPlayerNation();
    // The player is never counted as a supporter but stays in the total, and the proposer gets no
    // automatic yes. With 3 supporters among 6 members the share is 0.5; if the curve gives 0.8
    // there, the proposal goes ahead in about 8 of 10 draws.
    int32_t supporters = 0;
    for (Nation* member : Members)
        if (member != player && Nation::IsAlive(member) && resolution->WouldVoteYes(member))
            ++supporters;
    const float share = static_cast<float>(supporters) / static_cast<float>(Members.size());
    const float chance = CurveValueOrZero(ProposalSupportCurve, share);
    return chance >= VantoEngine::Random::Range(0.0f, 1.0f);
}

// ---- In force ----

void ResolutionManager::TickInForce()
{
    // From the last: an expired resolution leaves the list during the walk.
    for (size_t i = InForce.size(); i-- > 0;)
        if (i < InForce.size())
            TickResolution(InForce[i]);
}

void ResolutionManager::TickResolution(Resolution* resolution)
{
    if (resolution == nullptr)
        return;
    // Tested before the countdown, so a resolution whose last day is counted off in this call
    // stays in force until the next tick.
    if (resolution->IsExpired())
    {
        // A repeal vote on it has nothing left to repeal: it ends without a result, as when its sponsor
        // loses the seat, rather than announce later that an ended resolution was repealed or kept.
        if (resolution->IsRepealVote)
        {
            // Looked up while the repeal flag is still set: once it is cleared, GetSponsor names
            // the proposer and the repeal vote would not be found. The sponsor's vote is erased
            // only if it is about this resolution.
            const int32_t at = IndexOfOpenVote(resolution->GetSponsor());
            if (at >= 0 && OpenVotes[static_cast<size_t>(at)].resolution == resolution)
                OpenVotes.erase(OpenVotes.begin() + at);
            resolution->IsRepealVote = false;
        }
        resolution->Revert(resolution->Affected(), false, true);
        const auto found = std::find(InForce.begin(), InForce.end(), resolution);
        if (found != InForce.end())
            InForce.erase(found);
        Changed.Raise();
        return;
    }
    // A resolution without a duration is never counted down.
    if (resolution->HasDuration)
        --resolution->DaysLeft;
}

void ResolutionManager::RecheckNation(Nation* nation)
{
    // Walks a copy, since effects applied or reverted during a recheck may lead back into the
    // council. Resolutions with chosen targets are passed over: their nations were picked by hand,
    // so the filters have no say.
    const GameList<Resolution*> inForce = InForce;
    for (size_t i = inForce.size(); i-- > 0;)
        if (!inForce[i]->ChosenTargets)
            inForce[i]->Recheck(nation);
}

ResolutionEffect* ResolutionManager::CreateEffect(int32_t kind)
{
    // The number is the EffectKind of a scene record. A new effect class needs its case here, or
    // its records yield null.
    switch (kind)
    {
    case 0:
        return EmptyResolutionEffect::New();
    case ModulePenaltyEffect::kKind:
        return ModulePenaltyEffect::New();
    case ResolutionEffect::kMarkingKind:
        return MarkingEffect::New();
    case ScenarioEventItem::kKind:
        return ScenarioEventItem::New();
    case UnhappinessModifierEffect::kKind:
        return UnhappinessModifierEffect::New();
    case UnhappinessWeightEffect::kKind:
        return UnhappinessWeightEffect::New();
    case ResolutionEffectKind6::kKind:
        return ResolutionEffectKind6::New();
    case ResolutionEffectKind7::kKind:
        return ResolutionEffectKind7::New();
    default:
        // The other kinds belong to the modules they change and are not in this game yet.
        return nullptr;
    }
}

ResolutionTargetFilter* ResolutionManager::CreateTargetFilter(int32_t kind)
{
    // The case numbers have to match the FilterKind each New sets. An unknown kind gives null,
    // which the caller has to handle.
    switch (kind)
    {
    case 0:
        return StrengthTargetFilter::New();
    case 1:
        return GroupTargetFilter::New();
    case 2:
        return RankingTargetFilter::New();
    default:
        return nullptr;
    }
}

GameList<Resolution*> ResolutionManager::FilterAffecting(const Nation* nation, const GameList<Resolution*>& list)
{
    GameList<Resolution*> found;
    // Returns a new list in the order given and skips null entries, so the filters can be chained
    // in any order.
    for (Resolution* resolution : list)
        if (resolution != nullptr && resolution->Affects(nation))
            found.push_back(resolution);
    return found;
}

GameList<Resolution*> ResolutionManager::FilterByEffectKind(const GameList<Resolution*>& list, int32_t kind)
{
    GameList<Resolution*> found;
    for (Resolution* resolution : list)
        if (resolution != nullptr && resolution->HasEffectOfKind(kind))
            found.push_back(resolution);
    return found;
}

GameList<Resolution*> ResolutionManager::FilterBySponsor(const Nation* nation, const scriptrt::String* key,
                                                         const GameList<Resolution*>& list)
{
    GameList<Resolution*> found;
    // A null nation has no resolutions; without this test it would match those that have no
    // proposer.
    if (nation == nullptr)
        return found;
    for (Resolution* resolution : list)
        if (resolution != nullptr && resolution->Proposer == nation &&
            (key == nullptr || scriptrt::StringEquals(resolution->Key, key)))
            found.push_back(resolution);
    return found;
}

GameList<Resolution*> ResolutionManager::GetInForceWithEffect(int32_t kind) const
{
    return FilterByEffectKind(InForce, kind);
}

GameList<Resolution*> ResolutionManager::GetSponsoredWithEffect(const Nation* sponsor, const Nation* nation,
                                                                int32_t kind) const
{
    // Narrowed in three steps: proposer, affected nation, effect kind. The first step also returns
    // resolutions still at the vote, whereas GetInForceWithEffect starts from InForce alone.
    return FilterByEffectKind(FilterAffecting(nation, GetSponsored(sponsor, nullptr)), kind);
}

bool ResolutionManager::HasSponsoredEffect(const Nation* sponsor, const Nation* nation, int32_t kind) const
{
    return !GetSponsoredWithEffect(sponsor, nation, kind).empty();
}

bool ResolutionManager::IsMarkedBy(const Nation* nation, const Nation* sponsor) const
{
    return HasSponsoredEffect(sponsor, nation, ResolutionEffect::kMarkingKind);
}

bool ResolutionManager::IsMarked(const Nation* nation) const
{
    // Reads the flag that ResolveTexts sets instead of searching the effects. Only resolutions in
    // force are looked at, whoever proposed them.
    return std::any_of(InForce.begin(), InForce.end(),
                       [nation](const Resolution* r) { return r->HasMarkingEffect && r->Affects(nation); });
}

void ResolutionManager::AddToStateHash(StateHash& hash) const
{
    // The order of these calls is part of the result: moving, adding or leaving out one changes
    // every hash, so two runs can be compared only when both use the same sequence.
    hash.AddInt(TermDaysLeft);
    hash.AddInt(TermEndDay);
    hash.AddInt(LobbyCooldown);
    // Each list's size goes in before its entries, so the border between lists counts: 1 followed
    // by 2, 3 hashes differently from 1, 2 followed by 3.
    hash.AddInt(static_cast<int64_t>(Members.size()));
    // Nations go in by index, never by address, which would differ between two runs. One that is
    // no longer alive goes in as -1, so it still takes up its place.
    for (const Nation* member : Members)
        hash.AddInt(Nation::IsAlive(member) ? member->GetIndex() : -1);
    hash.AddInt(static_cast<int64_t>(Cooldowns.size()));
    // The days alone are enough: ResetCooldowns fills this list in the order of Members, and
    // RemoveMember takes a nation out of both.
    for (const ProposalCooldown& cooldown : Cooldowns)
        hash.AddInt(cooldown.daysLeft);
    hash.AddInt(static_cast<int64_t>(OpenVotes.size()));
    for (const OpenVote& vote : OpenVotes)
    {
        hash.AddInt(Nation::IsAlive(vote.sponsor) ? vote.sponsor->GetIndex() : -1);
        hash.AddText(vote.resolution->Key);
        hash.AddBool(vote.resolution->IsRepealVote);
        hash.AddInt(vote.resolution->VoteDaysLeft);
        hash.AddInt(static_cast<int64_t>(vote.resolution->YesVotes.size()));
        for (const Nation* yes : vote.resolution->YesVotes)
            hash.AddInt(Nation::IsAlive(yes) ? yes->GetIndex() : -1);
    }
    hash.AddInt(ProposalCountdown);
    hash.AddInt(static_cast<int64_t>(InForce.size()));
    for (const Resolution* resolution : InForce)
    {
        hash.AddText(resolution->Key);
        hash.AddInt(resolution->DaysLeft);
        hash.AddBool(resolution->HasDuration);
        // The affected nations are hashed in list order, so two runs that reach the same set in a
        // different order do not match.
        hash.AddInt(static_cast<int64_t>(resolution->Affected().size()));
        for (const Nation* affected : resolution->Affected())
            hash.AddInt(Nation::IsAlive(affected) ? affected->GetIndex() : -1);
    }
}

// Registers the settings and the three life-cycle methods by name. Run-time state such as Members,
// OpenVotes, InForce and the countdowns is not registered here, and neither is OnDay, as daily
// ticks come from the clock group joined in Start.
SCRIPTRT_CLASS(ResolutionManager, "Game.dll", "Game", "ResolutionManager", VantoEngine::NovaBehaviour)
{
    c.AddField("SeatCount", &ResolutionManager::SeatCount);
    c.AddField("TermLength", &ResolutionManager::TermLength);
    c.AddField("ProposalInterval", &ResolutionManager::ProposalInterval);
    c.AddField("VoteDuration", &ResolutionManager::VoteDuration);
    c.AddField("AlternateVoteDuration", &ResolutionManager::AlternateVoteDuration);
    c.AddField("YesThreshold", &ResolutionManager::YesThreshold);
    c.AddField("ProposalCooldownDays", &ResolutionManager::ProposalCooldownDays);
    c.AddField("DefaultTreasuryCost", &ResolutionManager::DefaultTreasuryCost);
    c.AddField("DefaultPrimaryCost", &ResolutionManager::DefaultPrimaryCost);
    c.AddField("LobbyTreasuryCostPerVoter", &ResolutionManager::LobbyTreasuryCostPerVoter);
    c.AddField("LobbyPrimaryCostPerVoter", &ResolutionManager::LobbyPrimaryCostPerVoter);
    c.AddField("LobbyCooldownDays", &ResolutionManager::LobbyCooldownDays);
    c.AddField("LobbyBonusAmount", &ResolutionManager::LobbyBonusAmount);
    c.AddField("LobbyChance", &ResolutionManager::LobbyChance);
    c.AddField("Texts", &ResolutionManager::Texts);
    c.AddField("JoinedTitleKey", &ResolutionManager::JoinedTitleKey);
    c.AddField("LeftTitleKey", &ResolutionManager::LeftTitleKey);
    c.AddField("Definitions", &ResolutionManager::Definitions);
    c.AddMethod<&ResolutionManager::Awake>("Awake");
    c.AddMethod<&ResolutionManager::Start>("Start");
    c.AddField("SupportersEventName", &ResolutionManager::SupportersEventName);
    c.AddField("OpponentsEventName", &ResolutionManager::OpponentsEventName);
    c.AddMethod<&ResolutionManager::OnDestroy>("OnDestroy");
    c.AddField("JoinedPopupKey", &ResolutionManager::JoinedPopupKey);
    c.AddField("LeftPopupKey", &ResolutionManager::LeftPopupKey);
    c.AddField("PassedTitleKey", &ResolutionManager::PassedTitleKey);
    c.AddField("PassedTextKey", &ResolutionManager::PassedTextKey);
    c.AddField("RepealedTextKey", &ResolutionManager::RepealedTextKey);
    c.AddField("FailedTitleKey", &ResolutionManager::FailedTitleKey);
    c.AddField("FailedTextKey", &ResolutionManager::FailedTextKey);
    c.AddField("RepealFailedTextKey", &ResolutionManager::RepealFailedTextKey);
    c.AddField("ProposedTextKey", &ResolutionManager::ProposedTextKey);
    c.AddField("ProposedTitleKey", &ResolutionManager::ProposedTitleKey);
    c.AddField("RepealProposedTextKey", &ResolutionManager::RepealProposedTextKey);
    c.AddField("ShowButtonKey", &ResolutionManager::ShowButtonKey);
    c.AddField("ProposalSupportCurve", &ResolutionManager::ProposalSupportCurve);
}

SCRIPTRT_CLASS(CouncilPanelAction, "Game.dll", "Game", "CouncilPanelAction", NotificationAction) {}
} // namespace Game
