/*
 * Answers which provinces sit in one war side's peace terms and which may be put there.
 * FindTermList turns state 1 or 2 into the matching cession or release list, and the membership
 * checks build on it, reading a missing list as an empty one. CanTarget tests a province against
 * giver and receiver without looking at the lists, while IsExcluded searches the side's own lists
 * and those of other wars under the same manager.
 */
#include "Game/Diplomacy/Wars/WarSide.h"

#include <algorithm>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
bool TermListHolds(const GameList<Province*>* list, const Province* province)
{
    return list != nullptr && std::find(list->begin(), list->end(), province) != list->end();
}
} // namespace

WarSide* WarSide::New(War* war, bool attackerSide)
{
    auto* side = static_cast<WarSide*>(scriptrt::ObjectNew(StaticClass()));
    side->war = war;
    side->attacker = attackerSide;
    return side;
}

Nation* WarSide::GetNation() const
{
    if (war == nullptr)
        return nullptr;
    return attacker ? war->GetAttacker() : war->GetDefender();
}

const GameList<Province*>* WarSide::FindTermList(int32_t termState, bool release) const
{
    if (termState != 1 && termState != 2)
        return nullptr;
    // States count from 1 and the arrays from 0: state 2 with release set gives releases[1].
    return release ? &releases[termState - 1] : &cessions[termState - 1];
}

GameList<Province*>* WarSide::GetTermList(int32_t termState, bool release)
{
    return const_cast<GameList<Province*>*>(FindTermList(termState, release));
}

bool WarSide::IsInCessionList(const Province* province, int32_t termState) const
{
    return TermListHolds(FindTermList(termState, false), province);
}

bool WarSide::IsInReleaseList(const Province* province, int32_t termState) const
{
    return TermListHolds(FindTermList(termState, true), province);
}

bool WarSide::CanTarget(const Province* province, const Nation* giver, const Nation* receiver, bool release)
{
    // The capital is refused before release is looked at, so neither kind of term can take it.
    if (province == nullptr || giver == nullptr || province->GetOwner() != giver || province->IsCapital())
        return false;
    if (release)
        return true;
    const ProvinceInfo* info = province->GetInfo();
    // A dead or absent receiver has no claims here, so a cession to it is refused.
    const NationDefinition* claims = Nation::IsAlive(receiver) ? receiver->GetDefinition() : nullptr;
    return info != nullptr && claims != nullptr && claims->Contains(info->key);
}

bool WarSide::HasInTerms(const Province* province) const
{
    for (int32_t termState = 1; termState <= 2; ++termState)
    {
        if (IsInCessionList(province, termState) || IsInReleaseList(province, termState))
            return true;
    }
    return false;
}

bool WarSide::IsExcluded(const Province* province, bool release) const
{
    // The flag is inverted to search the opposite list: asked about a cession in state 1, this
    // looks in releases[0]. Being in the asked-for list does not exclude a province.
    if (TermListHolds(FindTermList(state, !release), province))
        return true;
    const WarManager* manager = war != nullptr ? war->GetManager() : nullptr;
    if (manager != nullptr)
    {
        const Nation* attackerNation = war->GetAttacker();
        const Nation* defenderNation = war->GetDefender();
        for (const War* other : manager->GetWars())
        {
            // This war is skipped, since its lists would otherwise exclude a province already
            // chosen here.
            if (other == nullptr || other == war ||
                !(other->Involves(attackerNation) || other->Involves(defenderNation)))
                continue;
            for (const WarSide* side : {other->GetAttackerSide(), other->GetDefenderSide()})
            {
                if (side != nullptr && side->HasInTerms(province))
                    return true;
            }
        }
    }
    return MapModeController::IsProtectedForPlayer(province);
}

SCRIPTRT_CLASS(WarSide, "Game.dll", "Game", "WarSide", scriptrt::ManagedObject) {}
} // namespace Game
