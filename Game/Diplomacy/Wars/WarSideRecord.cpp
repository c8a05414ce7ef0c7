#include "Game/Diplomacy/Wars/WarSideRecord.h"

#include <algorithm>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"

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

WarSideRecord* WarSideRecord::New(War* war, Nation* nation)
{
    auto* record = static_cast<WarSideRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->war = war;
    record->nation = nation;
    // A nation on neither side speaks for the attacker.
    record->attackerSide = war == nullptr || nation != war->GetDefender() || nation == war->GetAttacker();
    return record;
}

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
    if (at >= 0 && WarSideListHolds(release ? cessions[at] : releases[at], province))
        return true;
    if (war == nullptr)
        return false;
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
    return false;
}

SCRIPTRT_CLASS(WarSideRecord, "Game.dll", "Game", "WarSideRecord", scriptrt::ManagedObject) {}
} // namespace Game
