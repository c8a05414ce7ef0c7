/*
 * Works out what finishing a province's chain of levels costs and carries it out. CompleteChain
 * relies on CheckCompletion for every refusal, then charges the owner's treasury, moves the record
 * and tells its keeper, if it has one. The chain is walked through each level's next link, so it
 * must end in a level without one.
 */
#include "Game/Rules/Provinces/ProvinceLevel.h"

#include <algorithm>
#include <climits>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Provinces/ProvinceLevelRecords.h"

namespace Game
{
namespace
{
TreasuryModule* LevelTreasury(const Nation* nation)
{
    const NationStateSet* states = nation != nullptr ? nation->GetStateSet() : nullptr;
    return states != nullptr ? TreasuryModule::Of(states->GetTreasury()) : nullptr;
}
} // namespace

ProvinceLevel* ProvinceLevel::New(scriptrt::String* name, int32_t cost, VantoEngine::Color colour)
{
    auto* made = static_cast<ProvinceLevel*>(scriptrt::ObjectNew(StaticClass()));
    made->name = name;
    made->cost = cost;
    made->colour = colour;
    return made;
}

ProvinceLevelRecord* ProvinceLevelRecord::New(Province* province, ProvinceLevel* level)
{
    auto* made = static_cast<ProvinceLevelRecord*>(scriptrt::ObjectNew(StaticClass()));
    made->province = province;
    made->level = level;
    return made;
}

// Levels costing 10, 20 and 30 give 60 from the first and 50 from the second. The sum is kept in
// 64 bits and capped at INT32_MAX, so large costs cannot wrap to a negative price.
int32_t ProvinceLevelRecord::GetRemainingCost() const
{
    int64_t total = 0;
    for (const ProvinceLevel* step = level; step != nullptr; step = step->next)
        total += step->cost;
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

ProvinceLevel* ProvinceLevelRecord::GetLastLevel() const
{
    ProvinceLevel* step = level;
    while (step != nullptr && step->next != nullptr)
        step = step->next;
    return step;
}

// An owner that is no longer alive counts as none.
Nation* ProvinceLevelRecord::Owner() const
{
    Nation* owner = province != nullptr ? province->GetOwner() : nullptr;
    return Nation::IsAlive(owner) ? owner : nullptr;
}

ChainRefusal ProvinceLevelRecord::CheckCompletion() const
{
    if (level == nullptr || level->IsLast())
        return ChainRefusal::NoLaterLevel;
    const Nation* owner = Owner();
    TreasuryModule* treasury = LevelTreasury(owner);
    if (owner == nullptr || treasury == nullptr)
        return ChainRefusal::NoOwner;
    // Money equal to the cost is enough.
    return treasury->GetValue() < GetRemainingCost() ? ChainRefusal::MoneyShort : ChainRefusal::None;
}

bool ProvinceLevelRecord::CompleteChain()
{
    if (CheckCompletion() != ChainRefusal::None)
        return false;
    // Payment must come before the move, because the cost is summed from the current level: with
    // 10, 20 and 30, moving first would charge 30 instead of 60.
    LevelTreasury(Owner())->Spend(GetRemainingCost());
    level = GetLastLevel();
    if (keeper != nullptr)
        keeper->OnLevelChanged(this);
    return true;
}

SCRIPTRT_CLASS(ProvinceLevel, "Game.dll", "Game", "ProvinceLevel", scriptrt::ManagedObject)
{
    // The name and the next link are not listed here; they are set when the records are built.
    c.Serializable();
    c.AddField("textKey", &ProvinceLevel::textKey);
    c.AddField("cost", &ProvinceLevel::cost);
    c.AddField("colour", &ProvinceLevel::colour);
}
SCRIPTRT_CLASS(ProvinceLevelRecord, "Game.dll", "Game", "ProvinceLevelRecord", scriptrt::ManagedObject) {}
} // namespace Game
