/*
 * Holds the provinces and items that a war's side has put into its peace terms, decides which
 * provinces may go there, and saves and restores them. The lists come in pairs, one for each
 * giving side, and WarSideStateIndex picks the entry. SetState and ClearTerms work only while the
 * proposal is being edited, so a proposal that is out keeps its contents. Loading takes two steps:
 * ReadFrom stores raw ids and keys, and TakeSaved turns them into items and provinces on the
 * target record.
 */
#include "Game/Diplomacy/Wars/WarSideRecord.h"

#include <algorithm>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarItemDefinition.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapModeController.h"

namespace Game
{
namespace
{
bool WarSideListHolds(const GameList<Province*>& list, const Province* province)
{
    return province != nullptr && std::find(list.begin(), list.end(), province) != list.end();
}

// The index of a state's lists; -1 for a state without lists.
int32_t WarSideStateIndex(int32_t forState)
{
    return forState == WarSideRecord::kOpponentGives || forState == WarSideRecord::kSideGives ? forState - 1 : -1;
}
} // namespace

// Both pointers may be null, as for a record that only carries loaded values; it then counts as
// the attacker's side.
WarSideRecord* WarSideRecord::New(War* war, Nation* nation)
{
    auto* record = static_cast<WarSideRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->war = war;
    record->nation = nation;
    // A nation on neither side speaks for the attacker.
    record->attackerSide = war == nullptr || nation != war->GetDefender() || nation == war->GetAttacker();
    return record;
}

// A value without lists is stored as kNoTerms, so the state can be turned into an index or
// recognised as empty. The lists are not cleared, so choices for the other state survive a switch.
void WarSideRecord::SetState(int32_t value)
{
    if (proposalState != kEditing)
        return;
    state = WarSideStateIndex(value) < 0 ? kNoTerms : value;
}

GameList<Province*>* WarSideRecord::GetTermList(int32_t forState, bool release)
{
    const int32_t at = WarSideStateIndex(forState);
    if (at < 0)
        return nullptr;
    return release ? &releases[at] : &cessions[at];
}

bool WarSideRecord::IsInCessionList(const Province* province, int32_t forState) const
{
    const int32_t at = WarSideStateIndex(forState);
    return at >= 0 && WarSideListHolds(cessions[at], province);
}

bool WarSideRecord::IsInReleaseList(const Province* province, int32_t forState) const
{
    const int32_t at = WarSideStateIndex(forState);
    return at >= 0 && WarSideListHolds(releases[at], province);
}

// Returns true also when the province was already listed, so the result means that it is in the
// list now, not that it was added. The running totals and the list of peace terms are not updated
// here; ToggleCession and ToggleRelease do that.
bool WarSideRecord::AddTerm(Province* province, int32_t forState, bool release)
{
    GameList<Province*>* list = GetTermList(forState, release);
    if (list == nullptr || province == nullptr)
        return false;
    if (!WarSideListHolds(*list, province))
        list->push_back(province);
    return true;
}

void WarSideRecord::RemoveTerm(const Province* province, int32_t forState, bool release)
{
    GameList<Province*>* list = GetTermList(forState, release);
    if (list == nullptr)
        return;
    const auto found = std::find(list->begin(), list->end(), province);
    if (found != list->end())
        list->erase(found);
}

GameList<WarItemDefinition*>* WarSideRecord::GetItemList(int32_t forState)
{
    const int32_t at = WarSideStateIndex(forState);
    return at < 0 ? nullptr : &items[at];
}

// Lists and totals are cleared together, because the totals are kept by adding and subtracting and
// would otherwise describe terms that are gone. The state itself stays.
void WarSideRecord::ClearTerms()
{
    if (proposalState != kEditing)
        return;
    for (int32_t i = 0; i < 2; ++i)
    {
        cessions[i].clear();
        releases[i].clear();
        terms[i].clear();
        termPoints[i] = cessionPoints[i] = releasePoints[i] = termAmount[i] = provinceAmount[i] = 0;
        cessionWorth[i] = releaseWorth[i] = 0.0f;
        items[i].clear();
    }
    totalCost = 0.0f;
}

bool WarSideRecord::HoldsInTerms(const Province* province) const
{
    for (int32_t i = 0; i < 2; ++i)
        if (WarSideListHolds(cessions[i], province) || WarSideListHolds(releases[i], province))
            return true;
    return false;
}

// Example: a nation with three provinces cannot give its capital, while one left with the capital
// alone can. A release needs no receiver; a cession needs the receiver's claim unless the
// manager's alwaysAllowWar waives it.
bool WarSideRecord::CanTarget(const Province* province, const Nation* giver, const Nation* receiver, bool release) const
{
    // The giver may give up any province it holds but its capital, and the capital when it is its only
    // province.
    if (province == nullptr || giver == nullptr || province->GetOwner() != giver ||
        (province->IsCapital() && giver->GetProvinces().size() > 1))
        return false;
    if (release)
        return true;
    if (receiver == nullptr)
        return false;
    const WarManager* manager = war != nullptr ? war->GetManager() : nullptr;
    if (manager != nullptr && manager->alwaysAllowWar)
        return true;
    const NationDefinition* definition = receiver->GetDefinition();
    const ProvinceInfo* info = province->GetInfo();
    return definition != nullptr && info != nullptr && definition->Contains(info->key);
}

bool WarSideRecord::IsExcluded(const Province* province, bool release) const
{
    if (province == nullptr)
        return true;
    const int32_t at = WarSideStateIndex(state);
    // The opposite list is searched, so one province cannot be both ceded and released in the same
    // state.
    if (at >= 0 && WarSideListHolds(release ? cessions[at] : releases[at], province))
        return true;
    if (war == nullptr)
        return MapModeController::IsProtectedForPlayer(province);
    // Walks the wars of both nations. A war they share is met twice, which costs time but does not
    // change the answer.
    for (Nation* side : {war->GetAttacker(), war->GetDefender()})
    {
        if (side == nullptr)
            continue;
        for (const War* other : side->GetWars())
        {
            if (other == war || other == nullptr)
                continue;
            for (const WarSideRecord* record : {other->GetAttackerSideRecord(), other->GetDefenderSideRecord()})
                if (record != nullptr && record->HoldsInTerms(province))
                    return true;
        }
    }
    return MapModeController::IsProtectedForPlayer(province);
}

// ---- Binary form ----

void WarSideRecord::WriteItemIds(BinaryWriter& writer, const GameList<WarItemDefinition*>& list)
{
    // A missing item is written as id 0 rather than skipped, so that the count written first stays
    // true.
    writer.WriteInt32(static_cast<int32_t>(list.size()));
    for (const WarItemDefinition* item : list)
        writer.WriteInt32(item != nullptr ? item->id : 0);
}

void WarSideRecord::WriteProvinceKeysBinary(BinaryWriter& writer, const GameList<Province*>& provinces)
{
    writer.WriteInt32(static_cast<int32_t>(provinces.size()));
    for (const Province* province : provinces)
        writer.WriteText(province != nullptr && province->GetInfo() != nullptr ? province->GetInfo()->key : nullptr);
}

// Writes the state, both item lists, then cessions and releases of the first index followed by
// those of the second. ReadFrom and the index sum in TakeSaved rely on this order.
void WarSideRecord::WriteTo(BinaryWriter& writer) const
{
    writer.WriteInt32(state);
    for (const GameList<WarItemDefinition*>& list : items)
        WriteItemIds(writer, list);
    for (int32_t i = 0; i < 2; ++i)
    {
        WriteProvinceKeysBinary(writer, cessions[i]);
        WriteProvinceKeysBinary(writer, releases[i]);
    }
}

// Only collects: the keys and ids wait in the saved lists, and the state is stored unchecked until
// TakeSaved passes it through SetState.
void WarSideRecord::ReadFrom(BinaryReader& reader)
{
    state = reader.ReadInt32();
    // An id takes 4 bytes, a key 1 at least.
    for (GameList<int32_t>& ids : savedItemIds)
        for (int32_t i = 0, count = reader.ReadCount(sizeof(int32_t)); i < count && !reader.Failed(); ++i)
            ids.push_back(reader.ReadInt32());
    for (GameList<scriptrt::String*>& keys : savedKeys)
        for (int32_t i = 0, count = reader.ReadCount(1); i < count && !reader.Failed(); ++i)
            keys.push_back(reader.ReadText());
}

// Ids and keys that cannot be resolved are left out. Provinces are pushed without touching the
// totals, which ClearTerms has just set to zero; TakeNegotiation brings the saved totals.
void WarSideRecord::TakeSaved(const WarSideRecord& saved, const WarManager* manager, const WorldRegistry* registry)
{
    SetState(saved.state);
    ClearTerms();
    for (int32_t i = 0; i < 2; ++i)
    {
        for (int32_t id : saved.savedItemIds[i])
            if (WarItemDefinition* item = manager != nullptr ? manager->FindWarItemById(id) : nullptr)
                items[i].push_back(item);
        for (int32_t list = 0; list < 2; ++list)
            for (scriptrt::String* key : saved.savedKeys[i * 2 + list])
                if (Province* province = registry != nullptr ? registry->FindProvince(key) : nullptr)
                    (list == 0 ? cessions[i] : releases[i]).push_back(province);
    }
}

SCRIPTRT_CLASS(WarSideRecord, "Game.dll", "Game", "WarSideRecord", scriptrt::ManagedObject) {}
} // namespace Game
