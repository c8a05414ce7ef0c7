#include "Game/Rules/Council/ResolutionManager.h"

#include <algorithm>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"

namespace Game
{
namespace
{
ResolutionManager* s_ResolutionManagerLastAwoken = nullptr;

constexpr int32_t kCouncilTermKind = 0;
constexpr int32_t kCouncilTermCategory = 5;
constexpr int32_t kCouncilTermTypeId = 32;
constexpr const char* kCouncilJoinedTitle = "council.joined.title";
constexpr const char* kCouncilLeftTitle = "council.left.title";

NotificationManager* CouncilNotifications()
{
    GameSession* session = GameSession::GetCurrent();
    NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
    return VantoEngine::IsAlive(notifications) ? notifications : nullptr;
}

bool CouncilListContains(const GameList<Nation*>& list, const Nation* nation)
{
    return nation != nullptr && std::find(list.begin(), list.end(), nation) != list.end();
}
} // namespace

int32_t ResolutionManager::TimeGroupId = 0;

void ResolutionManager::Awake()
{
    s_ResolutionManagerLastAwoken = this;
    if (Definitions == nullptr)
        Definitions = scriptrt::List<ResolutionDefinition*>::New();
    if (JoinedTitleKey == nullptr)
        JoinedTitleKey = scriptrt::StringNew(kCouncilJoinedTitle);
    if (LeftTitleKey == nullptr)
        LeftTitleKey = scriptrt::StringNew(kCouncilLeftTitle);
}

void ResolutionManager::Start()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
    {
        clock->AddToTimeGroup(this, TimeGroupId);
        m_Joined = true;
    }
    ProposalCountdown = ProposalInterval;
    GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && session->GetCurrentScenario() != nullptr && Definitions != nullptr)
        for (int32_t i = 0; i < Definitions->Count(); ++i)
            if (ResolutionDefinition* definition = (*Definitions)[i]; definition != nullptr)
                definition->ResolveTexts();
}

void ResolutionManager::OnDestroy()
{
    if (s_ResolutionManagerLastAwoken == this)
        s_ResolutionManagerLastAwoken = nullptr;
    if (GameClock* clock = TimeGroup::GetClock(); m_Joined && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, TimeGroupId);
    m_Joined = false;
}

ResolutionManager* ResolutionManager::GetCurrent()
{
    if (GameSession* session = GameSession::GetCurrent())
        if (ResolutionManager* own = session->GetResolutionManager(); VantoEngine::IsAlive(own))
            return own;
    return VantoEngine::IsAlive(s_ResolutionManagerLastAwoken) ? s_ResolutionManagerLastAwoken : nullptr;
}

Nation* ResolutionManager::GetPlayerNation()
{
    if (GameSession* session = GameSession::GetCurrent())
        return session->GetPlayerNation();
    // A manager made on its own (tools, tests): the player-flagged nation of the ranking.
    if (WorldCycleManager* ranking = WorldCycleManager::GetCurrent())
        for (Nation* nation : ranking->GetRankedNations())
            if (Nation::IsAlive(nation) && nation->IsPlayer())
                return nation;
    return nullptr;
}

void ResolutionManager::OnDay()
{
    CountDownTerm();
    CountDownCooldowns();
    TickOpenVotes();
    // Computer-led proposals and the effects of resolutions in force are not built yet: passed
    // resolutions stay in force without effects, and computer members do not propose.
}

// ---- Membership and terms ----

void ResolutionManager::CountDownTerm()
{
    if (TermDaysLeft >= 1 && !Members.empty())
    {
        --TermDaysLeft;
        return;
    }
    TermDaysLeft = TermLength;
    GameClock* clock = TimeGroup::GetClock();
    TermEndDay = TermLength + (VantoEngine::IsAlive(clock) ? clock->GetCurrentDay() : 0);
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
    GameList<Nation*> previous = Members;
    const bool hadPrevious = !previous.empty();
    Members.clear();
    if (WorldCycleManager* ranking = WorldCycleManager::GetCurrent())
    {
        ranking->RebuildRanking(false);
        for (Nation* nation : ranking->GetRankedNations())
        {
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
            Members.pop_back();
            Members.push_back(player);
        }
    }
    NotifyMembershipChanges(&Members, hadPrevious ? &previous : nullptr, true);
    NotifyMembershipChanges(hadPrevious ? &previous : nullptr, &Members, false);
    CarryOverVotes();
    ResetCooldowns();
    if (membersChanged != nullptr)
        membersChanged(this);
}

void ResolutionManager::RestartTerm()
{
    if (ResolutionManager* manager = GetCurrent())
        manager->RestartTermOf(false);
}

void ResolutionManager::RestartTermWithPlayer()
{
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
    for (Nation* nation : *list)
        if (!CouncilListContains(*other, nation))
            NotifyMembership(nation, joined);
}

void ResolutionManager::NotifyMembership(Nation* nation, bool joined)
{
    ++MembershipNotices;
    if (NotificationManager* notifications = CouncilNotifications())
    {
        TextTable* texts = TextTable::GetInstance();
        scriptrt::String* key = joined ? JoinedTitleKey : LeftTitleKey;
        scriptrt::String* title = VantoEngine::IsAlive(texts) ? texts->Get(key) : key;
        NotificationDate today;
        if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
            today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
        scriptrt::String* name = Nation::IsAlive(nation) ? nation->GetDisplayName() : nullptr;
        notifications->Post(DatedNotification::New(title, name, nullptr, today));
    }
    // The popup window is the screens'; until it exists the player's popups are counted.
    if (Nation::IsAlive(nation) && nation->IsPlayer())
        ++(joined ? PlayerJoinedPopups : PlayerLeftPopups);
}

void ResolutionManager::CarryOverVotes()
{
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
        // A dropped repeal vote leaves the resolution in force as a withdrawn one does; a flag left set
        // would keep it counted as under repeal with no vote behind it.
        const int32_t at = IndexOfOpenVote(vote.sponsor);
        if (at >= 0)
            OpenVotes.erase(OpenVotes.begin() + at);
        resolution->IsRepealVote = false;
    }
}

void ResolutionManager::ResetCooldowns()
{
    Cooldowns.clear();
    for (Nation* member : Members)
        Cooldowns.push_back({member, 0});
}

void ResolutionManager::RemoveMember(Nation* nation)
{
    if (!IsMember(nation))
        return;
    if (Resolution* own = GetOpenVote(nation))
        Withdraw(nation, own);
    for (const OpenVote& vote : OpenVotes)
        vote.resolution->RemoveYesVote(nation, false);
    Members.erase(std::find(Members.begin(), Members.end(), nation));
}

// ---- Votes ----

void ResolutionManager::Propose(Resolution* resolution, bool repeal)
{
    if (resolution == nullptr)
        return;
    Nation* payer = repeal ? resolution->RepealSponsor : resolution->Proposer;
    resolution->Manager = this;
    if (payer != nullptr && resolution->CanAffordPrimary(payer) && CanPropose(payer))
    {
        resolution->PayProposal(payer);
        resolution->VoteDaysLeft = GetVoteDuration();
        resolution->IsRepealVote = repeal;
        resolution->YesVotes.clear();
        resolution->AddYesVote(payer);
        if (const int32_t at = IndexOfOpenVote(payer); at >= 0)
            OpenVotes[static_cast<size_t>(at)].resolution = resolution;
        else
            OpenVotes.push_back({payer, resolution});
        HasNewVote = true;
    }
    UpdateVotes(resolution);
}

void ResolutionManager::UpdateVotes(Resolution* resolution)
{
    Nation* player = GetPlayerNation();
    const GameList<Nation*> members = Members;
    for (Nation* member : members)
    {
        if (member == player || !Nation::IsAlive(member))
            continue;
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
    for (const OpenVote& vote : votes)
    {
        UpdateVotes(vote.resolution);
        if (vote.resolution->VoteDaysLeft >= 1)
        {
            --vote.resolution->VoteDaysLeft;
            continue;
        }
        ConcludeVote(vote.resolution);
        StartCooldown(vote.sponsor);
        finished.push_back(vote.sponsor);
    }
    RemoveOpenVotes(finished);
}

void ResolutionManager::ConcludeVote(Resolution* resolution)
{
    if (resolution->HasPassed())
    {
        if (resolution->IsRepealVote)
        {
            const auto found = std::find(InForce.begin(), InForce.end(), resolution);
            if (found != InForce.end())
                InForce.erase(found);
        }
        else
        {
            InForce.push_back(resolution);
        }
    }
    else
    {
        resolution->IsRepealVote = false;
    }
    TriggerVoteEvents(resolution);
}

void ResolutionManager::TriggerVoteEvents(Resolution* resolution)
{
    Nation* sponsor = resolution->GetSponsor();
    GameList<Nation*> supporters;
    GameList<Nation*> opponents;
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
    ScenarioEventDefinition* copy = definition->Clone();
    copy->targets = scriptrt::List<EventTarget*>::New();
    for (Nation* entry : entries)
        copy->targets->Add(EventTarget::New(entry));
    events->ChooseOption(copy, 0, nation, true);
}

void ResolutionManager::Withdraw(Nation* nation, Resolution* resolution)
{
    if (!IsMember(nation) || resolution == nullptr)
        return;
    const int32_t at = IndexOfOpenVote(resolution->GetSponsor());
    if (at < 0)
        return;
    OpenVotes.erase(OpenVotes.begin() + at);
    resolution->IsRepealVote = false;
    StartCooldown(nation);
}

void ResolutionManager::StartCooldown(Nation* nation)
{
    for (ProposalCooldown& cooldown : Cooldowns)
        if (cooldown.member == nation)
            cooldown.daysLeft = ProposalCooldownDays;
}

void ResolutionManager::RemoveOpenVotes(const GameList<Nation*>& sponsors)
{
    for (Nation* sponsor : sponsors)
        if (const int32_t at = IndexOfOpenVote(sponsor); at >= 0)
            OpenVotes.erase(OpenVotes.begin() + at);
}

void ResolutionManager::CountDownCooldowns()
{
    for (ProposalCooldown& cooldown : Cooldowns)
        cooldown.Tick();
    if (LobbyCooldown > 0)
        --LobbyCooldown;
}

// ---- Queries ----

bool ResolutionManager::IsMember(const Nation* nation) const
{
    return CouncilListContains(Members, nation);
}

int32_t ResolutionManager::IndexOfOpenVote(const Nation* sponsor) const
{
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
    // Scenarios have no alternate mode yet: the plain duration always applies.
    return VoteDuration;
}

bool ResolutionManager::CanPropose(const Nation* nation) const
{
    if (nation == nullptr || !IsMember(nation))
        return false;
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
    const float share = 100.0f / static_cast<float>(Members.size());
    float sum = 0.0f;
    for (Nation* nation : resolution->YesVotes)
        if (IsMember(nation))
            sum += share;
    return sum;
}

bool ResolutionManager::IsKindInForce(const ResolutionDefinition* definition) const
{
    return definition != nullptr &&
           std::any_of(InForce.begin(), InForce.end(),
                       [definition](const Resolution* r) { return scriptrt::StringEquals(r->Key, definition->Key); });
}

bool ResolutionManager::IsKindInUse(const ResolutionDefinition* definition) const
{
    if (definition == nullptr)
        return false;
    for (const OpenVote& vote : OpenVotes)
        if (scriptrt::StringEquals(vote.resolution->Key, definition->Key))
            return true;
    return IsKindInForce(definition);
}

bool ResolutionManager::CanStartRepeal(const Resolution* resolution) const
{
    if (resolution == nullptr || resolution->CannotBeRepealed)
        return false;
    return std::none_of(OpenVotes.begin(), OpenVotes.end(),
                        [resolution](const OpenVote& vote)
                        { return scriptrt::StringEquals(vote.resolution->Key, resolution->Key); });
}

const GameList<ResolutionDefinition*>& ResolutionManager::GetAvailableDefinitions()
{
    if (m_AvailableBuilt)
        return m_AvailableDefinitions;
    m_AvailableBuilt = true;
    // Scenarios have no alternate mode yet, so every kind is offered.
    if (Definitions != nullptr)
        for (int32_t i = 0; i < Definitions->Count(); ++i)
            m_AvailableDefinitions.push_back((*Definitions)[i]);
    return m_AvailableDefinitions;
}

ResolutionDefinition* ResolutionManager::FindDefinition(const scriptrt::String* key)
{
    for (ResolutionDefinition* definition : GetAvailableDefinitions())
        if (definition != nullptr && scriptrt::StringEquals(definition->Key, key))
            return definition;
    return nullptr;
}

GameList<Resolution*> ResolutionManager::GetSponsored(const Nation* nation, const scriptrt::String* key) const
{
    GameList<Resolution*> found;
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
    for (const OpenVote& vote : OpenVotes)
        if (scriptrt::StringEquals(vote.resolution->Key, key))
            named.insert(named.end(), vote.resolution->Candidates.begin(), vote.resolution->Candidates.end());
    for (const Resolution* resolution : InForce)
        if (scriptrt::StringEquals(resolution->Key, key))
            named.insert(named.end(), resolution->Affected.begin(), resolution->Affected.end());
    return named;
}

bool ResolutionManager::CanProposeKind(const Nation* nation, ResolutionDefinition* definition,
                                       int32_t worldNationCount) const
{
    if (definition == nullptr)
        return false;
    if (definition->ChosenTargets)
        return static_cast<int32_t>(GetNamedNations(definition->Key).size()) < worldNationCount;
    return GetSponsored(nation, definition->Key).empty();
}

GameList<Resolution*> ResolutionManager::GetInForceAffecting(const Nation* nation) const
{
    GameList<Resolution*> found;
    for (Resolution* resolution : InForce)
        if (resolution->Affects(nation))
            found.push_back(resolution);
    return found;
}

void ResolutionManager::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(TermDaysLeft);
    hash.AddInt(TermEndDay);
    hash.AddInt(LobbyCooldown);
    hash.AddInt(static_cast<int64_t>(Members.size()));
    for (const Nation* member : Members)
        hash.AddInt(Nation::IsAlive(member) ? member->GetIndex() : -1);
    hash.AddInt(static_cast<int64_t>(Cooldowns.size()));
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
    hash.AddInt(static_cast<int64_t>(InForce.size()));
    for (const Resolution* resolution : InForce)
        hash.AddText(resolution->Key);
}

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
    c.AddField("JoinedTitleKey", &ResolutionManager::JoinedTitleKey);
    c.AddField("LeftTitleKey", &ResolutionManager::LeftTitleKey);
    c.AddField("Definitions", &ResolutionManager::Definitions);
    c.AddMethod<&ResolutionManager::Awake>("Awake");
    c.AddMethod<&ResolutionManager::Start>("Start");
    c.AddField("SupportersEventName", &ResolutionManager::SupportersEventName);
    c.AddField("OpponentsEventName", &ResolutionManager::OpponentsEventName);
    c.AddMethod<&ResolutionManager::OnDestroy>("OnDestroy");
}
} // namespace Game
