#include "Game/Rules/Council/ResolutionManagerSaveData.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionEffects.h"
#include "Game/Rules/Council/ResolutionManager.h"

namespace Game
{
namespace
{
constexpr int32_t kRebelKeyBase = 10000;
// The smallest resolution record: an empty key, the proposer, two flags, the two day counts and four
// empty counts.
constexpr size_t kSmallestSavedResolution = 1 + 4 + 1 + 1 + 4 + 4 + 4 * 4;

void CouncilWriteKeys(BinaryWriter& writer, const GameList<Nation*>& nations)
{
    writer.WriteInt32(static_cast<int32_t>(nations.size()));
    for (const Nation* nation : nations)
        writer.WriteInt32(ResolutionManager::GetNationKey(nation));
}

void CouncilReadKeys(BinaryReader& reader, GameList<int32_t>& keys)
{
    const int32_t count = reader.ReadCount(4);
    keys.clear();
    keys.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        keys.push_back(reader.ReadInt32());
}

// The nation of a saved key; a key that names no nation (other than -1, which names none) is dropped
// with a warning saying what held it.
Nation* CouncilFindSaved(int32_t key, const WorldRegistry* registry, const std::string& what)
{
    Nation* nation = ResolutionManager::FindNationByKey(key, registry);
    if (nation == nullptr && key != -1)
        GameLog::Warning(Keys::kCouncilUnknownNationPrefix + std::to_string(key) + Keys::kCouncilUnknownNationMiddle +
                         what);
    return nation;
}

// Keys naming no nation are dropped, and so are repeats: a nation holds one seat, says yes once and is
// named or affected once, whatever the bytes say.
void CouncilResolveKeys(const GameList<int32_t>& keys, GameList<Nation*>& nations, const WorldRegistry* registry,
                        const std::string& what)
{
    for (const int32_t key : keys)
        if (Nation* nation = CouncilFindSaved(key, registry, what);
            nation != nullptr && std::find(nations.begin(), nations.end(), nation) == nations.end())
            nations.push_back(nation);
}

std::string CouncilSavedName(const SavedResolution& saved, const char* part)
{
    return std::string(part) + " of resolution \"" + (saved.key != nullptr ? scriptrt::StringToUTF8(saved.key) : "") +
           "\"";
}
} // namespace

// ---- Records ----

SavedResolution* SavedResolution::New()
{
    return static_cast<SavedResolution*>(scriptrt::ObjectNew(StaticClass()));
}

void SavedResolution::Write(const Resolution& resolution, BinaryWriter& writer)
{
    writer.WriteText(resolution.Key);
    writer.WriteInt32(ResolutionManager::GetNationKey(resolution.Proposer));
    writer.WriteBool(resolution.IsRepealVote);
    writer.WriteBool(resolution.RepealSponsor != nullptr);
    if (resolution.RepealSponsor != nullptr)
        writer.WriteInt32(ResolutionManager::GetNationKey(resolution.RepealSponsor));
    writer.WriteInt32(resolution.VoteDaysLeft);
    writer.WriteInt32(resolution.DaysLeft);
    CouncilWriteKeys(writer, resolution.Candidates);
    CouncilWriteKeys(writer, resolution.Affected());
    CouncilWriteKeys(writer, resolution.YesVotes);
    const VoteScoring* scoring = resolution.Scoring;
    const size_t bonuses =
        scoring != nullptr ? std::min(scoring->lobbyNations.size(), scoring->lobbyBonuses.size()) : 0;
    writer.WriteInt32(static_cast<int32_t>(bonuses));
    for (size_t i = 0; i < bonuses; ++i)
    {
        writer.WriteInt32(ResolutionManager::GetNationKey(scoring->lobbyNations[i]));
        writer.WriteFloat(scoring->lobbyBonuses[i].bonus);
    }
}

SavedResolution* SavedResolution::Read(BinaryReader& reader)
{
    SavedResolution* saved = New();
    saved->key = reader.ReadText();
    saved->proposerKey = reader.ReadInt32();
    saved->isRepealVote = reader.ReadBool();
    saved->hasSponsor = reader.ReadBool();
    if (saved->hasSponsor)
        saved->sponsorKey = reader.ReadInt32();
    saved->voteDaysLeft = reader.ReadInt32();
    saved->daysLeft = reader.ReadInt32();
    CouncilReadKeys(reader, saved->candidateKeys);
    CouncilReadKeys(reader, saved->affectedKeys);
    CouncilReadKeys(reader, saved->yesKeys);
    const int32_t bonuses = reader.ReadCount(8);
    for (int32_t i = 0; i < bonuses; ++i)
    {
        const int32_t nationKey = reader.ReadInt32();
        saved->lobbyBonuses.emplace_back(nationKey, reader.ReadFloat());
    }
    return reader.Failed() ? nullptr : saved;
}

ResolutionManagerSaveData* ResolutionManagerSaveData::New()
{
    return static_cast<ResolutionManagerSaveData*>(scriptrt::ObjectNew(StaticClass()));
}

void ResolutionManagerSaveData::Write(BinaryWriter& writer) const
{
    writer.WriteInt32(savedTermDaysLeft);
    writer.WriteInt32(savedProposalCountdown);
    writer.WriteInt32(static_cast<int32_t>(memberKeys.size()));
    for (const int32_t key : memberKeys)
        writer.WriteInt32(key);
    for (const GameList<Resolution*>* list : {&inForce, &openVotes})
    {
        writer.WriteInt32(static_cast<int32_t>(list->size()));
        for (const Resolution* resolution : *list)
            SavedResolution::Write(*resolution, writer);
    }
    writer.WriteInt32(static_cast<int32_t>(cooldowns.size()));
    for (const auto& [key, days] : cooldowns)
    {
        writer.WriteInt32(key);
        writer.WriteInt32(days);
    }
    writer.WriteInt32(savedLobbyCooldown);
}

ResolutionManagerSaveData* ResolutionManagerSaveData::FromReader(BinaryReader& reader)
{
    ResolutionManagerSaveData* data = New();
    data->savedTermDaysLeft = reader.ReadInt32();
    data->savedProposalCountdown = reader.ReadInt32();
    CouncilReadKeys(reader, data->memberKeys);
    for (GameList<SavedResolution*>* list : {&data->loadedInForce, &data->loadedOpenVotes})
    {
        const int32_t count = reader.ReadCount(kSmallestSavedResolution);
        for (int32_t i = 0; i < count && !reader.Failed(); ++i)
            if (SavedResolution* saved = SavedResolution::Read(reader))
                list->push_back(saved);
    }
    const int32_t cooldowns = reader.ReadCount(8);
    for (int32_t i = 0; i < cooldowns; ++i)
    {
        const int32_t key = reader.ReadInt32();
        data->cooldowns.emplace_back(key, reader.ReadInt32());
    }
    data->savedLobbyCooldown = reader.ReadInt32();
    // A cooldown counts down to 0 and stops there: one below zero, which no game writes, would never
    // reach 0 again and keep its member from proposing until the next election.
    const bool negative =
        data->savedLobbyCooldown < 0 ||
        std::any_of(data->cooldowns.begin(), data->cooldowns.end(), [](const auto& entry) { return entry.second < 0; });
    return reader.Failed() || negative ? nullptr : data;
}

// ---- The manager's side ----

int32_t ResolutionManager::GetNationKey(const Nation* nation)
{
    if (nation == nullptr)
        return -1;
    return nation->GetIndex() + (nation->IsRebel() ? kRebelKeyBase : 0);
}

Nation* ResolutionManager::FindNationByKey(int32_t key, const WorldRegistry* registry)
{
    if (registry == nullptr)
    {
        GameSession* session = GameSession::GetCurrent();
        registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    }
    if (registry == nullptr || key < 0)
        return nullptr;
    return key >= kRebelKeyBase ? registry->FindRebelNationByIndex(key - kRebelKeyBase)
                                : registry->GetNationByIndex(key);
}

ResolutionManagerSaveData* ResolutionManager::CreateSaveData() const
{
    ResolutionManagerSaveData* data = ResolutionManagerSaveData::New();
    data->savedProposalCountdown = ProposalCountdown;
    data->savedTermDaysLeft = TermDaysLeft;
    data->inForce = InForce;
    for (const OpenVote& vote : OpenVotes)
        data->openVotes.push_back(vote.resolution);
    for (const ProposalCooldown& cooldown : Cooldowns)
        data->cooldowns.emplace_back(GetNationKey(cooldown.member), cooldown.daysLeft);
    data->savedLobbyCooldown = LobbyCooldown;
    for (const Nation* member : Members)
        data->memberKeys.push_back(GetNationKey(member));
    return data;
}

void ResolutionManager::Save(BinaryWriter& writer) const
{
    CreateSaveData()->Write(writer);
}

void ResolutionManager::WriteEmptySave(BinaryWriter& writer)
{
    ResolutionManagerSaveData::New()->Write(writer);
}

Resolution* ResolutionManager::RestoreResolution(const SavedResolution& saved, const WorldRegistry* registry)
{
    ResolutionDefinition* definition = FindDefinition(saved.key);
    if (definition == nullptr)
        return nullptr;
    Resolution* resolution = definition->CreateResolution();
    resolution->Manager = this;
    resolution->Proposer = CouncilFindSaved(saved.proposerKey, registry, CouncilSavedName(saved, "the proposer"));
    if (saved.hasSponsor)
        resolution->RepealSponsor =
            CouncilFindSaved(saved.sponsorKey, registry, CouncilSavedName(saved, "the repeal sponsor"));
    resolution->IsRepealVote = saved.isRepealVote;
    resolution->VoteDaysLeft = saved.voteDaysLeft;
    resolution->DaysLeft = saved.daysLeft;
    CouncilResolveKeys(saved.yesKeys, resolution->YesVotes, registry, CouncilSavedName(saved, "the yes votes"));
    CouncilResolveKeys(saved.candidateKeys, resolution->Candidates, registry,
                       CouncilSavedName(saved, "the candidates"));
    // A resolution without filters affects its candidates themselves, as it did before the save.
    if (resolution->TargetFilters != nullptr && resolution->TargetFilters->Count() == 0 &&
        saved.affectedKeys == saved.candidateKeys)
        resolution->AffectedIsCandidates = true;
    else
        CouncilResolveKeys(saved.affectedKeys, resolution->Affected(), registry,
                           CouncilSavedName(saved, "the affected nations"));
    // The bonuses belong to the kind's scoring: the last loaded resolution of a kind decides them.
    VoteScoring* scoring = resolution->GetScoring();
    scoring->lobbyNations.clear();
    scoring->lobbyBonuses.clear();
    for (const auto& [key, bonus] : saved.lobbyBonuses)
        if (Nation* nation = CouncilFindSaved(key, registry, CouncilSavedName(saved, "the lobby bonuses"));
            nation != nullptr)
        {
            scoring->lobbyNations.push_back(nation);
            scoring->lobbyBonuses.push_back({bonus, 0.0f});
        }
    return resolution;
}

void ResolutionManager::RestoreInForce(Resolution* resolution)
{
    if (resolution->Effects == nullptr || resolution->Effects->Count() == 0)
        return;
    bool marks = false;
    for (int32_t i = 0; i < resolution->Effects->Count(); ++i)
        if (ResolutionEffect* effect = (*resolution->Effects)[i]; effect != nullptr)
        {
            // Not applied again, unless the nations' own saved state does not hold what the effect did.
            effect->Owner = resolution->Proposer;
            if (effect->ReappliesOnLoad())
                effect->ApplyTo(resolution->Affected());
            effect->Applied = true;
            marks = marks || effect->EffectKind == ResolutionEffect::kMarkingKind;
        }
    if (marks)
        resolution->PostNotifications(resolution->Affected());
}

void ResolutionManager::LoadSaveData(const ResolutionManagerSaveData& data, const WorldRegistry* registry)
{
    ProposalCountdown = data.savedProposalCountdown;
    TermDaysLeft = data.savedTermDaysLeft;
    GameClock* clock = TimeGroup::GetClock();
    TermEndDay = TermDaysLeft + (VantoEngine::IsAlive(clock) ? clock->GetDay() : 0);
    InForce.clear();
    OpenVotes.clear();
    Members.clear();
    CouncilResolveKeys(data.memberKeys, Members, registry, "the members");
    for (const SavedResolution* saved : data.loadedInForce)
        if (saved != nullptr)
            if (Resolution* resolution = RestoreResolution(*saved, registry))
            {
                // Every nation it affected has left play: it would have ended on the next daily cycle, and
                // an empty list would keep it in force for good.
                if (!saved->affectedKeys.empty() && resolution->Affected().empty())
                    continue;
                InForce.push_back(resolution);
                RestoreInForce(resolution);
            }
    // A repeal vote was saved with its resolution in force and again as an open vote; it is joined to
    // the resolution in force again, so that the vote runs on the resolution itself as before the save.
    // The partner is the one saved under a repeal vote by the same sponsor: one proposer may hold several
    // resolutions of a kind. A repeal vote without its resolution in force has nothing to repeal.
    GameList<Resolution*> joined;
    for (const SavedResolution* saved : data.loadedOpenVotes)
    {
        if (saved == nullptr)
            continue;
        Resolution* resolution = RestoreResolution(*saved, registry);
        if (resolution == nullptr || resolution->Proposer == nullptr)
            continue;
        // Only a member sponsors a vote: a sponsor that lost its seat lost its vote with it.
        Nation* sponsor = resolution->GetSponsor();
        if (sponsor == nullptr || !IsMember(sponsor) || HasOpenVote(sponsor))
            continue;
        if (resolution->IsRepealVote)
        {
            const auto same = std::find_if(InForce.begin(), InForce.end(),
                                           [resolution, &joined](const Resolution* r)
                                           {
                                               return r->IsRepealVote &&
                                                      r->RepealSponsor == resolution->RepealSponsor &&
                                                      r->Proposer == resolution->Proposer &&
                                                      scriptrt::StringEquals(r->Key, resolution->Key) &&
                                                      std::find(joined.begin(), joined.end(), r) == joined.end();
                                           });
            if (same == InForce.end())
                continue;
            Resolution* target = *same;
            target->VoteDaysLeft = resolution->VoteDaysLeft;
            target->YesVotes = resolution->YesVotes;
            resolution = target;
        }
        OpenVotes.push_back({sponsor, resolution});
        joined.push_back(resolution);
    }
    // A resolution saved under a repeal vote whose vote did not come back is in force as before.
    for (Resolution* resolution : InForce)
        if (resolution->IsRepealVote && std::find(joined.begin(), joined.end(), resolution) == joined.end())
            resolution->IsRepealVote = false;
    Cooldowns.clear();
    for (const auto& [key, days] : data.cooldowns)
        if (Nation* nation = CouncilFindSaved(key, registry, "the cooldowns"); nation != nullptr)
            Cooldowns.push_back({nation, days});
    LobbyCooldown = data.savedLobbyCooldown;
    m_Loaded = true;
    Changed.Raise();
}

SCRIPTRT_CLASS(SavedResolution, "Game.dll", "Game", "SavedResolution", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(ResolutionManagerSaveData, "Game.dll", "Game", "ResolutionManagerSaveData", scriptrt::ManagedObject) {}
} // namespace Game
