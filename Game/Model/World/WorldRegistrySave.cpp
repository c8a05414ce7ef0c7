// The world registry in a saved game: its record, and its restoration over the scenario's fresh
// nations by replaying every province hand-over of the game.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Nations/NationTemplate.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/ProvinceTransfer.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationTiesModule.h"
#include "Game/Rules/Computer/NationControllerBuilder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// The nation's scene object and the threshold ladder's actions for a recreated nation, the flag repaint
// and the economy's post-load steps wait for their classes (the army refreshes itself in the load).

namespace Game
{
namespace
{
// The least bytes of one saved nation (its modules alone take far more); bounds a forged count.
constexpr size_t kSavedNationLeastBytes = 64;
// Two integers and an empty text.
constexpr size_t kSavedTransferLeastBytes = 9;
// A nation index.
constexpr size_t kSavedRankingEntryBytes = 4;
// A game hands out one index per nation it makes, and each nation made past the scenario's own keeps its
// hand-over in the save: no game comes near this many, and a counter within it leaves the int range room
// for every nation a loaded game can still make.
constexpr int32_t kMostNationIndices = 1 << 30;

void SaveWriteNations(BinaryWriter& writer, const GameList<Nation*>& list, int32_t counter)
{
    int32_t live = 0;
    for (Nation* nation : list)
        live += Nation::IsAlive(nation) ? 1 : 0;
    writer.WriteInt32(live);
    writer.WriteInt32(counter);
    for (Nation* nation : list)
    {
        if (!Nation::IsAlive(nation))
            continue;
        NationTemplate* snapshot = NationTemplate::New();
        nation->SaveToTemplate(snapshot);
        snapshot->WriteTo(writer);
    }
}

void SaveReadNations(BinaryReader& reader, const WorldIndex* index, GameList<NationTemplate*>& into, int32_t& counter)
{
    const int32_t count = reader.ReadCount(kSavedNationLeastBytes);
    counter = reader.ReadInt32();
    into.clear();
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        NationTemplate* snapshot = NationTemplate::New();
        snapshot->ReadFrom(reader, index);
        into.push_back(snapshot);
    }
}

// Each saved index was its counter's value when the nation was registered, and no index is given twice.
bool SaveIndicesAreSound(const GameList<NationTemplate*>& saved, int32_t counter)
{
    if (counter < 0 || counter > kMostNationIndices)
        return false;
    GameList<int32_t> indices;
    indices.reserve(saved.size());
    for (const NationTemplate* snapshot : saved)
    {
        if (snapshot == nullptr || snapshot->nationIndex < 0 || snapshot->nationIndex >= counter)
            return false;
        indices.push_back(snapshot->nationIndex);
    }
    std::sort(indices.begin(), indices.end());
    return std::adjacent_find(indices.begin(), indices.end()) == indices.end();
}

WorldCycleManager* SaveWorldCycle()
{
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* cycle = session != nullptr ? session->GetWorldCycle() : nullptr;
    return VantoEngine::IsAlive(cycle) ? cycle : nullptr;
}

// Each ranked index is a saved main nation's, and none is ranked twice.
bool SaveRankingIsSound(const GameList<int32_t>& ranking, const GameList<NationTemplate*>& saved)
{
    GameList<int32_t> ranked = ranking;
    std::sort(ranked.begin(), ranked.end());
    if (std::adjacent_find(ranked.begin(), ranked.end()) != ranked.end())
        return false;
    return std::all_of(ranking.begin(), ranking.end(),
                       [&saved](int32_t index)
                       {
                           return std::any_of(saved.begin(), saved.end(),
                                              [index](const NationTemplate* snapshot)
                                              { return snapshot->nationIndex == index; });
                       });
}
} // namespace

WorldSaveRecord* WorldSaveRecord::New()
{
    auto* record = static_cast<WorldSaveRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->scenarioKey = scriptrt::StringNew("");
    return record;
}

void WorldRegistry::AddTransfer(ProvinceTransfer* transfer)
{
    if (transfer == nullptr)
        return;
    // Only a repeat of the province's latest hand-over is dropped: an equal one further back (a province
    // given away, handed back and given away again) must stay, or the replay ends with the wrong owner.
    for (auto logged = transfers.rbegin(); logged != transfers.rend(); ++logged)
    {
        if (*logged == nullptr || !scriptrt::StringEquals((*logged)->provinceKey, transfer->provinceKey))
            continue;
        if ((*logged)->Equals(*transfer))
            return;
        break;
    }
    transfers.push_back(transfer);
}

void WorldRegistry::WriteSave(BinaryWriter& writer, int32_t playerIndex, scriptrt::String* scenarioKey) const
{
    writer.WriteInt32(playerIndex);
    writer.WriteText(scenarioKey);
    SaveWriteNations(writer, nations, nextNationIndex);
    SaveWriteNations(writer, rebelNations, nextRebelIndex);
    writer.WriteInt32(static_cast<int32_t>(transfers.size()));
    for (const ProvinceTransfer* transfer : transfers)
        Checked::Ref(transfer, "a logged hand-over").Write(writer);
    const MapExtent* extent = MapExtent::GetInstance();
    writer.WriteInt32(VantoEngine::IsAlive(const_cast<MapExtent*>(extent)) ? extent->GetLayoutIndex() : mapAnchorIndex);
    GameList<int32_t> ranking;
    if (const WorldCycleManager* cycle = SaveWorldCycle())
        for (Nation* nation : cycle->GetRankedNations())
            if (Nation::IsAlive(nation))
                ranking.push_back(nation->GetIndex());
    writer.WriteInt32(static_cast<int32_t>(ranking.size()));
    for (const int32_t index : ranking)
        writer.WriteInt32(index);
    GameList<int32_t> ownRanking;
    for (Nation* nation : rankedNations)
        if (Nation::IsAlive(nation))
            ownRanking.push_back(nation->GetIndex());
    writer.WriteInt32(static_cast<int32_t>(ownRanking.size()));
    for (const int32_t index : ownRanking)
        writer.WriteInt32(index);
    writer.WriteBool(rankingDirty);
    writer.WriteBool(rankingChanged);
    writer.WriteBool(firstRankingPending);
    const MapModeController* map = worldIndex != nullptr ? worldIndex->GetMapModeController() : nullptr;
    const GameList<ProvinceView*> none;
    const GameList<ProvinceView*>& views = map != nullptr ? map->GetViews() : none;
    writer.WriteInt32(static_cast<int32_t>(views.size()));
    for (const ProvinceView* view : views)
        writer.WriteBool(view != nullptr && view->IsLinkedToCapital());
    GameSession* session = GameSession::GetCurrent();
    const NationControllerBuilder* builder = session != nullptr ? session->GetControllerBuilder() : nullptr;
    NationControllerBuilder::WriteStates(writer, VantoEngine::IsAlive(const_cast<NationControllerBuilder*>(builder))
                                                     ? builder->SaveStates()
                                                     : GameList<ControllerState*>());
}

WorldSaveRecord* WorldRegistry::ReadSave(BinaryReader& reader, const WorldIndex* index)
{
    WorldSaveRecord* record = WorldSaveRecord::New();
    record->playerNationIndex = reader.ReadInt32();
    record->scenarioKey = reader.ReadText();
    SaveReadNations(reader, index, record->savedNations, record->nextNationIndex);
    SaveReadNations(reader, index, record->savedRebelNations, record->nextRebelIndex);
    // A fresh list: a read never adds to hand-overs of an earlier game.
    const int32_t transferCount = reader.ReadCount(kSavedTransferLeastBytes);
    for (int32_t i = 0; i < transferCount && !reader.Failed(); ++i)
        record->transfers.push_back(ProvinceTransfer::Read(reader));
    record->mapAnchorIndex = reader.ReadInt32();
    const int32_t rankedCount = reader.ReadCount(kSavedRankingEntryBytes);
    for (int32_t i = 0; i < rankedCount && !reader.Failed(); ++i)
        record->cycleRanking.push_back(reader.ReadInt32());
    const int32_t ownCount = reader.ReadCount(kSavedRankingEntryBytes);
    for (int32_t i = 0; i < ownCount && !reader.Failed(); ++i)
        record->registryRanking.push_back(reader.ReadInt32());
    record->rankingDirty = reader.ReadBool();
    record->rankingChanged = reader.ReadBool();
    record->firstRankingPending = reader.ReadBool();
    const int32_t linkCount = reader.ReadCount(1);
    for (int32_t i = 0; i < linkCount && !reader.Failed(); ++i)
        record->capitalLinks.push_back(reader.ReadBool());
    NationControllerBuilder::ReadStates(reader, record->controllerStates);
    if (!SaveIndicesAreSound(record->savedNations, record->nextNationIndex) ||
        !SaveIndicesAreSound(record->savedRebelNations, record->nextRebelIndex) ||
        !SaveRankingIsSound(record->cycleRanking, record->savedNations) ||
        !SaveRankingIsSound(record->registryRanking, record->savedNations))
        reader.MarkFailed();
    return record;
}

Nation* WorldRegistry::CreateNationFromDefinition(int32_t index, NationDefinition* definition)
{
    GameSession* session = GameSession::GetCurrent();
    Nation* prefab = session != nullptr ? session->GetNationPrefab() : nullptr;
    if (prefab == nullptr || definition == nullptr)
        return nullptr;
    Nation* nation = VantoEngine::Object::Instantiate<Nation>(prefab);
    const std::string name = std::string(Keys::kRestoredNationObjectPrefix) + scriptrt::StringToUTF8(definition->key);
    nation->get_gameObject()->set_name(scriptrt::StringNew(name.c_str()));
    // The saved definition itself, read for this nation alone: a copy would lose the fields its copy
    // operation leaves out (the start values, the period).
    const int32_t counter = nextNationIndex;
    definition->RebindTraits(worldIndex);
    AddNation(nation, definition);
    nation->SetIndex(index);
    // Indices are never used twice, even when a save lists one at or past its own counter.
    nextNationIndex = std::max(counter, index + 1);
    // The saved relations are copied into the live pairs, so the nation's pairs must exist first.
    if (NationRelations* relations = session->GetRelations(); VantoEngine::IsAlive(relations))
        relations->AddNation(nation);
    return nation;
}

void WorldRegistry::CopyFrom(const WorldSaveRecord& source)
{
    // 1.
    if (WorldCycleManager* cycle = SaveWorldCycle())
        cycle->UpdateCycleValue();
    // 2.-3.
    GameList<ProvinceTransfer*> pending;
    for (const ProvinceTransfer* transfer : source.transfers)
        pending.push_back(ProvinceTransfer::Copy(Checked::Ref(transfer, "a saved hand-over")));
    nextNationIndex = source.nextNationIndex;
    nextRebelIndex = source.nextRebelIndex;
    GameSession* session = GameSession::GetCurrent();
    // 4.
    pendingSavedNations = source.savedNations;
    pendingCapitalLinks = source.capitalLinks;
    GameList<Nation*> created;
    for (NationTemplate* snapshot : pendingSavedNations)
    {
        Nation* nation = GetNationByIndex(snapshot->nationIndex);
        if (nation == nullptr)
        {
            nation = CreateNationFromDefinition(snapshot->nationIndex, snapshot->definition);
            if (nation == nullptr)
                continue;
            created.push_back(nation);
        }
        if (nation->GetIndex() == source.playerNationIndex && session != nullptr)
            session->SetPlayerNation(nation);
    }
    nextNationIndex = std::max(nextNationIndex, source.nextNationIndex);
    // 5.
    for (NationTemplate* snapshot : source.savedRebelNations)
    {
        Nation* rebel = FindRebelNationByIndex(snapshot->nationIndex);
        if (rebel == nullptr)
        {
            rebel = AddRebelNationAt(snapshot->nationIndex, snapshot->definition->key);
            // The saved definition itself: the made one holds the key alone, and the rebel's name, origin
            // and flag would be lost.
            if (rebel != nullptr)
            {
                snapshot->definition->RebindTraits(worldIndex);
                rebel->SetDefinition(snapshot->definition);
                snapshot->definition->SetNation(rebel);
            }
        }
        if (rebel != nullptr)
            rebel->LoadFromTemplate(snapshot);
    }
    // 7.-8.
    for (Nation* nation : created)
    {
        nation->ApplyDefinitionDefaults();
        nation->FinishSetUp(true);
        nation->RefreshGeography();
    }
    // 9.
    transfers.clear();
    for (ProvinceTransfer* transfer : pending)
    {
        transfers.push_back(ProvinceTransfer::Copy(*transfer));
        transfer->Apply(*this);
    }
    // 10.
    for (size_t i = nations.size(); i-- > 0;)
    {
        Nation* nation = nations[i];
        if (!Nation::IsAlive(nation))
        {
            nations.erase(nations.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (nation->GetProvinces().empty())
        {
            RemoveNation(nation);
            continue;
        }
        ProvinceView* capital = nation->GetCapitalView();
        if (capital == nullptr && !nation->GetProvinceViews().empty())
        {
            capital = nation->GetProvinceViews().front();
            nation->SetCapitalView(capital);
        }
        if (capital != nullptr && capital->GetProvince() != nullptr)
            capital->GetProvince()->SetOwner(nation);
    }
    // 6. Once every capital is back: the nations made from provinces have theirs only now.
    ComputeDistances();
    // 11.
    mapAnchorIndex = source.mapAnchorIndex;
    if (MapExtent* extent = MapExtent::GetInstance(); VantoEngine::IsAlive(extent))
        extent->SelectLayout(mapAnchorIndex);
    // 12. The saved order, the nations it does not name after it in their present order; the ranks follow
    // it, while the item slots the ranking gave come back with each nation's modules.
    GameList<Nation*> ordered;
    for (const int32_t index : source.registryRanking)
        if (Nation* nation = GetNationByIndex(index); Nation::IsAlive(nation))
            ordered.push_back(nation);
    for (Nation* nation : rankedNations)
        if (Nation::IsAlive(nation) && std::find(ordered.begin(), ordered.end(), nation) == ordered.end())
            ordered.push_back(nation);
    rankedNations = ordered;
    NumberRanks();
    rankingDirty = source.rankingDirty;
    rankingChanged = source.rankingChanged;
    firstRankingPending = source.firstRankingPending;
    if (WorldCycleManager* cycle = SaveWorldCycle())
    {
        GameList<Nation*> ranked;
        for (const int32_t index : source.cycleRanking)
            if (Nation* nation = GetNationByIndex(index); Nation::IsAlive(nation))
                ranked.push_back(nation);
        cycle->SetRankedNations(ranked);
    }
}

void WorldRegistry::ApplySavedNations()
{
    applyingSave = true;
    for (NationTemplate* snapshot : pendingSavedNations)
    {
        Nation* nation = GetNationByIndex(snapshot->nationIndex);
        if (!Nation::IsAlive(nation))
            continue;
        nation->LoadFromTemplate(snapshot);
        nation->ResolveRebelNation();
        if (NationDefinition* definition = nation->GetDefinition())
            definition->RebindClaims();
        nation->RebuildProvinceViews();
    }
    for (Nation* nation : nations)
    {
        if (Nation::IsAlive(nation) && nation->GetDefinition() != nullptr)
            nation->GetDefinition()->RefreshClaimFlags();
    }
    pendingSavedNations.clear();
    applyingSave = false;
    // The leaderships' members and partners name other nations: linked once every nation is back.
    BlocLeadership::RelinkAll(nations);
    // The registry's owners of unique items are not saved: they are the nations the load left holding them.
    if (ItemRegistry* items = ItemRegistry::GetCurrent())
    {
        GameList<Nation*> holders = nations;
        holders.insert(holders.end(), rebelNations.begin(), rebelNations.end());
        items->RestoreUniqueOwners(holders);
    }
    RestoreCapitalLinks();
    // The borders of the owners the nations took back: the hand-overs were replayed while rebels and
    // remade nations still held what the saved nations own, and the neighbours they left behind were
    // not the saved game's.
    RefreshBordersAndFronts();
}

void WorldRegistry::RestoreCapitalLinks()
{
    const std::vector<bool> links = std::move(pendingCapitalLinks);
    pendingCapitalLinks.clear();
    const MapModeController* map = worldIndex != nullptr ? worldIndex->GetMapModeController() : nullptr;
    // A save of another map (its views another count) keeps the links the set-up computes.
    if (map == nullptr || links.size() != map->GetViews().size())
        return;
    for (size_t i = 0; i < links.size(); ++i)
        if (ProvinceView* view = map->GetViews()[i])
            view->SetLinkedToCapital(links[i]);
    // The set-ups still to settle would compute them again.
    for (const GameList<Nation*>* list : {&nations, &rebelNations})
        for (Nation* nation : *list)
            if (Nation::IsAlive(nation))
                nation->KeepCapitalLinksAtSettle();
}

void WorldRegistry::RecalculateRestoredBudgets()
{
    for (Nation* nation : nations)
        if (Nation::IsAlive(nation) && nation->GetStateSet() != nullptr)
            if (NationModule* budget = nation->GetStateSet()->GetBudget())
                budget->Refresh();
}

void WorldRegistry::SetUpTies()
{
    for (Nation* nation : nations)
        if (Nation::IsAlive(nation) && nation->GetStateSet() != nullptr)
            if (NationTiesModule* ties = nation->GetStateSet()->GetTiesModule())
                ties->SetUpTies();
}

SCRIPTRT_CLASS(WorldSaveRecord, "Game.dll", "Game", "WorldSaveRecord", scriptrt::ManagedObject) {}
} // namespace Game
