/*
 * Turns one day of fighting into a progress figure and unit losses. The two stack lists are filled
 * from the operation's launcher and opponent, and a day's run then fires the own list at the enemy
 * list before the enemy list fires back. For an attacker, the defenders are ranked, one is picked,
 * and the hit is worked out from the summed bonuses. Losses go straight to the shared assignments,
 * so later steps of the same day already see the reduced counts. Stacks must be bound before a day
 * is run, because empty lists deal no damage.
 */
#include "Game/Diplomacy/Wars/BattleExchange.h"

#include <algorithm>
#include <limits>

#include "Game/Diplomacy/Wars/BattleType.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationModuleHost.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
// Clearing comes first, so a null side leaves an empty list and not the stacks of an earlier
// binding.
void ExchangeBind(std::vector<BattleStack>& stacks, const FrontSide* side, const WarOperation* operation)
{
    stacks.clear();
    if (side == nullptr)
        return;
    for (OperationAssignment* assignment : side->GetForces()->CollectAssignments(operation))
        stacks.push_back(BattleStack{assignment, 0});
}

int32_t ExchangeCount(const BattleStack& stack)
{
    return stack.assignment != nullptr ? stack.assignment->committed : 0;
}

UnitType* ExchangeType(const BattleStack& stack)
{
    return stack.assignment != nullptr && stack.assignment->entry != nullptr ? stack.assignment->entry->type : nullptr;
}
} // namespace

BattleExchange* BattleExchange::New(OperationContest* engagement)
{
    auto* exchange = static_cast<BattleExchange*>(scriptrt::ObjectNew(StaticClass()));
    exchange->engagement = engagement;
    return exchange;
}

// Without an engagement or an operation both lists end up empty.
void BattleExchange::BindUnits()
{
    const WarOperation* operation = engagement != nullptr ? engagement->operation : nullptr;
    ExchangeBind(ownUnits, operation != nullptr ? operation->GetLauncher() : nullptr, operation);
    ExchangeBind(enemyUnits, operation != nullptr ? operation->GetOpponent() : nullptr, operation);
}

void BattleExchange::AddProgress(float progress)
{
    lastProgress = progress;
    totalProgress += progress;
}

float BattleExchange::Exchange()
{
    // The counter must restart together with timesTargeted. Left at 6 with three defenders, the
    // first one would pass 0, 3 and 6 <= 6 and take three attacks in a row.
    pickCounter = 0;
    const float a = SideDamage(ownUnits, enemyUnits, 1);
    pickCounter = 0;
    // The own side has already struck, so an enemy stack emptied above no longer fires here.
    const float b = SideDamage(enemyUnits, ownUnits, 0);
    const BattleType* type = engagement != nullptr ? engagement->battleType : nullptr;
    // A positive result favours the own side: damage of 9 against 4 with a multiplier of 2 adds
    // 10. Without a battle type the day adds 0, though the fire has still been worked out.
    AddProgress((a - b) * (type != nullptr ? type->progressMultiplier : 0.0f));
    return totalProgress;
}

float BattleExchange::SideDamage(std::vector<BattleStack>& attackers, std::vector<BattleStack>& defenders,
                                 int32_t sideFlag)
{
    float sum = 0.0f;
    // Each firing starts the spread afresh.
    for (BattleStack& defender : defenders)
        defender.timesTargeted = 0;
    std::vector<BattleTarget> order;
    for (const BattleStack& attacker : attackers)
    {
        const UnitType* type = ExchangeType(attacker);
        if (ExchangeCount(attacker) <= 0 || type == nullptr)
            continue;
        // Unlisted defenders first, then the listed ones by percent, highest first; each defender's
        // entry is looked up once, not at every comparison.
        order.clear();
        for (BattleStack& defender : defenders)
        {
            const UnitType* defenderType = ExchangeType(defender);
            const UnitModifier* entry =
                defenderType != nullptr ? UnitType::FindEntry(type->targetPreferences, defenderType->key) : nullptr;
            // A low rank is tried first: 100 percent gives max - 100, which sorts ahead of max -
            // 50, and unlisted defenders take the minimum. The stack pointers stay valid because
            // the defender list is not resized while firing.
            order.push_back(BattleTarget{&defender, entry,
                                         entry != nullptr ? std::numeric_limits<int64_t>::max() - entry->value
                                                          : std::numeric_limits<int64_t>::min()});
        }
        // A stable sort keeps equal ranks in list order, which a repeatable battle depends on.
        std::stable_sort(order.begin(), order.end(),
                         [](const BattleTarget& x, const BattleTarget& y) { return x.rank < y.rank; });
        BattleStack* target = nullptr;
        // A pass can fail on the percent draws or because the living stacks have had their share,
        // so it is repeated up to once per defender. With one living stack among three, the second
        // attack finds 3 <= 1 and 3 <= 2 false, then succeeds at 3 <= 3.
        for (size_t tries = 0; target == nullptr && tries < order.size(); ++tries)
            target = PickTarget(order);
        if (target != nullptr)
            sum += Damage(sideFlag, attacker, *target);
    }
    return sum;
}

BattleStack* BattleExchange::PickTarget(const std::vector<BattleTarget>& defenders)
{
    const int64_t rounds = static_cast<int64_t>(defenders.size());
    for (const BattleTarget& candidate : defenders)
    {
        BattleStack* defender = candidate.stack;
        // The draw is 0 to 100, so 100 percent is never passed over and 0 percent is taken only on
        // a draw of 0. It is made before the count is checked, so an empty listed stack uses up a
        // draw too.
        if (candidate.preference != nullptr && candidate.preference->value < VantoEngine::Random::Range(0, 101))
            continue;
        if (ExchangeCount(*defender) <= 0)
            continue;
        // Taken while picked no more often than the rounds completed over all defenders, so that the
        // attacks cycle through them.
        if (static_cast<int64_t>(defender->timesTargeted) * rounds <= pickCounter)
        {
            ++defender->timesTargeted;
            ++pickCounter;
            return defender;
        }
    }
    // A failed pass also counts, which raises the limit for the next try.
    ++pickCounter;
    return nullptr;
}

float BattleExchange::Damage(int32_t sideFlag, const BattleStack& attacker, BattleStack& target) const
{
    UnitType* attackerType = ExchangeType(attacker);
    UnitType* targetType = ExchangeType(target);
    const ForceEntry* entry = attacker.assignment != nullptr ? attacker.assignment->entry : nullptr;
    const Nation* nation = entry != nullptr ? entry->GetController() : nullptr;
    const NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
    // A host implies an entry, so the entry is used below without a further check.
    if (attackerType == nullptr || targetType == nullptr || host == nullptr)
        return 0.0f;
    const WarManager* manager = BattleType::ManagerOf(entry->forces != nullptr ? entry->forces->side : nullptr);
    const BattleType* type = engagement != nullptr ? engagement->battleType : nullptr;
    const StockRecord* item = host->FindItem(attackerType);
    int64_t bonus = attackerType->GetModifierAgainst(targetType, manager != nullptr ? manager->defaultModifier : 0);
    if (item != nullptr)
        bonus += static_cast<int64_t>(item->battleBonus) + item->GetBonusAgainst(targetType);
    // The engagement's three lookups: the battle type's entry, the target province's current terrain
    // and its base terrain, each for the firing side.
    const WarOperation* operation = engagement != nullptr ? engagement->operation : nullptr;
    bonus += engagement != nullptr ? engagement->GetUnitBonus(attackerType, sideFlag) : 0;
    if (operation != nullptr)
        bonus += static_cast<int64_t>(operation->GetTargetModifier(attackerType, sideFlag != 0)) +
                 operation->GetProvinceModifier(attackerType, sideFlag != 0);
    bonus += BattleType::GetFrontBonus(entry->forces != nullptr ? entry->forces->side : nullptr);
    // A negative sum counts as 0, so 1 - 50 deals nothing and does not turn into progress for the
    // other side.
    const float b = static_cast<float>(std::max<int64_t>(bonus, 0));
    // Kill roll; a stack that deals nothing kills nothing, whatever the draw.
    const float reach = (type != nullptr ? type->chanceFactor : 0.0f) * b;
    const float scale = manager != nullptr ? manager->killScale : WarManager::kDefaultKillScale;
    // The draw comes first in the condition, so it is made even when reach is 0. The second test
    // matters when the scale is 0, where a draw of 0 would otherwise kill for a stack without a
    // bonus.
    if (VantoEngine::Random::Range(0.0f, scale) <= reach && reach > 0.0f)
    {
        // Compared in 64 bits, since lossesPerKill may exceed the int32 range; its maximum against
        // 7 units takes 7.
        const int64_t losses = std::min<int64_t>(lossesPerKill, ExchangeCount(target));
        target.assignment->TakeLosses(static_cast<int32_t>(losses));
    }
    return b * static_cast<float>(ExchangeCount(attacker));
}

void BattleExchange::WriteTo(BinaryWriter& writer) const
{
    writer.WriteInt32(pickCounter);
    writer.WriteFloat(totalProgress);
    writer.WriteFloat(lastProgress);
}

// Must read in the order WriteTo writes. The stacks are not part of the data and have to be bound
// again.
void BattleExchange::ReadFrom(BinaryReader& reader)
{
    pickCounter = reader.ReadInt32();
    totalProgress = reader.ReadFloat();
    lastProgress = reader.ReadFloat();
}

SCRIPTRT_CLASS(BattleExchange, "Game.dll", "Game", "BattleExchange", scriptrt::ManagedObject) {}
} // namespace Game
