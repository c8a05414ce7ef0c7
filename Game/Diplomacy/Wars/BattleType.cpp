/*
 * Judges a fight between two sides in two separate ways. ScoreBattle yields a pair of clamped
 * integer scores that GetWinShare turns into a share, while GetAttackOdds compares two
 * floating-point strengths. Both walk the attack and defence entries, match each entry by unit
 * type to a stack in a side's forces, and multiply unit numbers by entry values and bonuses. The
 * defender's counter table comes from the battle type of its own running operation, and modifiers
 * and defaults come from the war manager. These calculations change no state of the battle type;
 * PickMessage does, by recording its last draw in lastMessage.
 */
#include "Game/Diplomacy/Wars/BattleType.h"

#include <algorithm>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Notifications/MessagePool.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
using Entries = scriptrt::List<BattleUnitEntry*>;

// A linear search in list order, so the first of several entries for one unit type wins. A null
// list or name ends the loop before its first pass and gives null.
const BattleUnitEntry* BattleFindEntry(Entries* entries, const scriptrt::String* unitType)
{
    for (int32_t i = 0; entries != nullptr && unitType != nullptr && i < entries->Count(); ++i)
        if (const BattleUnitEntry* entry = (*entries)[i];
            entry != nullptr && scriptrt::StringEquals(entry->unitType, unitType))
            return entry;
    return nullptr;
}

ForceEntry* BattleFindStack(const SideForces* forces, const scriptrt::String* unitType)
{
    return forces != nullptr && unitType != nullptr ? forces->FindEntryByKey(unitType) : nullptr;
}

const SideForces* BattleForcesOf(const FrontSide* side)
{
    return side != nullptr ? side->GetForces() : nullptr;
}

UnitType* BattleFindType(const WarManager* manager, const scriptrt::String* name)
{
    scriptrt::List<UnitType*>* types = manager != nullptr ? manager->GetUnitTypes() : nullptr;
    for (int32_t i = 0; types != nullptr && i < types->Count(); ++i)
        if (UnitType* type = (*types)[i]; type != nullptr && scriptrt::StringEquals(type->key, name))
            return type;
    return nullptr;
}

// The sums are built in 64 bits and saturate here, so a huge total stays at the int32 limit
// instead of wrapping to the opposite sign.
int32_t BattleClamp(int64_t sum)
{
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The attack entries of the counter-enabled battle type the side fights under: a defender's bonuses.
Entries* BattleCounterTable(const FrontSide* side)
{
    // The table belongs to the battle type this side's own operation runs under, which need not be
    // the one being scored.
    const BattleType* type = BattleType::Of(side);
    return type != nullptr && type->countersEnabled ? type->attackEntries : nullptr;
}

StockRecord* BattleItemOf(const Nation* controller, UnitType* type)
{
    const NationModuleHost* host = controller != nullptr ? controller->GetModuleHost() : nullptr;
    return host != nullptr ? host->FindItem(type) : nullptr;
}

// Multiplies whole stacks by entry values and ignores modifiers and items. An entry without a
// stack adds 0.
int64_t BattleSimpleScore(Entries* table, const SideForces* forces, Entries* entries)
{
    int64_t sum = 0;
    const bool withTable = table != nullptr && table->Count() > 0;
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        const BattleUnitEntry* entry = (*entries)[i];
        if (entry == nullptr)
            continue;
        const ForceEntry* stack = BattleFindStack(forces, entry->unitType);
        // This takes the stack's full count, whereas BattleCounterScore and the strength methods
        // take only its available units.
        const int64_t count = stack != nullptr ? stack->count : 0;
        if (!withTable)
        {
            // Without a table, a value of 0 or less still counts each unit as 1: ten units at
            // value 3 add 30, and ten at value 0 add 10.
            sum += entry->value > 0 ? count * entry->value : count;
            continue;
        }
        // With a table, its value is added to a positive entry value, so table 4 and entry 3 give
        // ten units 70. When the entry value is 0 or less, the table value stands alone but is
        // raised to at least 1, so a type absent from the table still counts its units once.
        int64_t b = BattleType::ValueOf(table, entry->unitType);
        if (entry->value <= 0)
            b = b < 2 ? 1 : b;
        else
            b += entry->value;
        sum += b * count;
    }
    return sum;
}

// Each available unit is worth its entry value plus the controller's item bonus plus what its type
// and item gain against the types in the two lists. Entries without a stack are skipped.
int64_t BattleCounterScore(const WarManager* manager, Entries* table, const SideForces* forces, Entries* entries,
                           Entries* opposing, Entries* attackEntries)
{
    int64_t sum = 0;
    const bool withTable = table != nullptr && table->Count() > 0;
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        const BattleUnitEntry* entry = (*entries)[i];
        ForceEntry* stack = entry != nullptr ? BattleFindStack(forces, entry->unitType) : nullptr;
        if (stack == nullptr)
            continue;
        int64_t a = entry->value;
        const int64_t n = stack->GetAvailable();
        // A listed value replaces the entry's own value here, even when it is 0, which is why the
        // entry is looked up instead of calling ValueOf.
        if (const BattleUnitEntry* listed = withTable ? BattleFindEntry(table, entry->unitType) : nullptr)
            a = listed->value;
        const Nation* controller = stack->GetController();
        // A stack without a controller voids the whole score, including what earlier entries
        // added.
        if (controller == nullptr)
            return 0;
        const StockRecord* item = BattleItemOf(controller, stack->type);
        a += item != nullptr ? item->battleBonus : 0;
        // Both lists are walked in full, so a unit type that appears in both contributes its
        // modifier and item bonus twice.
        for (Entries* list : {opposing, attackEntries})
        {
            for (int32_t j = 0; list != nullptr && j < list->Count(); ++j)
            {
                const BattleUnitEntry* o = (*list)[j];
                if (o == nullptr)
                    continue;
                if (const UnitModifier* modifier = UnitType::FindEntry(stack->type->modifiers, o->unitType))
                    a += modifier->value;
                // The item bonus needs a UnitType, while entries hold only a name, so the name is
                // resolved through the manager. Without a manager or a match this term is left
                // out, but the modifier above still counts.
                if (UnitType* target = BattleFindType(manager, o->unitType); target != nullptr && item != nullptr)
                    a += item->GetBonusAgainst(target);
            }
        }
        // Value 2, item bonus 1 and modifiers of 3 make 6, so five units add 30. A total of
        // exactly 0 counts each unit as 1, and a negative total lowers the score.
        sum += a != 0 ? n * a : n;
    }
    return sum;
}

// The force holds core units to commit and none of its special units is free.
bool BattleMeetsBonus(const SideForces* forces)
{
    if (forces == nullptr || !forces->HasUsableCore())
        return false;
    for (const auto& pair : forces->entries)
        if (pair.first->special && pair.second->GetAvailable() > 0)
            return false;
    return true;
}

// The item's bonus against the unit type of the opposing force's stack of `unitType`. Without such a
// stack there is no type to hold a bonus against, and the term is 0.
int64_t BattleBonusAgainstStack(const StockRecord* item, const SideForces* other, const scriptrt::String* unitType)
{
    const ForceEntry* stack = BattleFindStack(other, unitType);
    return item != nullptr && stack != nullptr ? item->GetBonusAgainst(stack->type) : 0;
}
} // namespace

BattleUnitEntry* BattleUnitEntry::New(const char* unitType, int32_t maximum, int32_t value)
{
    auto* entry = static_cast<BattleUnitEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->unitType = scriptrt::StringNew(unitType);
    entry->maximum = maximum;
    entry->value = value;
    return entry;
}

BattleType* BattleType::New(const char* identifier)
{
    auto* type = static_cast<BattleType*>(scriptrt::ObjectNew(StaticClass()));
    type->identifier = scriptrt::StringNew(identifier);
    type->attackEntries = Entries::New();
    type->defenceEntries = Entries::New();
    type->messages = scriptrt::List<scriptrt::String*>::New();
    return type;
}

BattleType* BattleType::Of(const FrontSide* side)
{
    const WarOperation* operation = side != nullptr ? side->GetActiveOperation() : nullptr;
    const OperationContest* contest = operation != nullptr ? operation->GetContest() : nullptr;
    return contest != nullptr ? contest->battleType : nullptr;
}

const WarManager* BattleType::ManagerOf(const FrontSide* side)
{
    const WarFront* front = side != nullptr ? side->GetFront() : nullptr;
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    // The session's manager also steps in when the war exists but has no manager. The result can
    // still be null, so callers test it.
    return war != nullptr && war->GetManager() != nullptr ? war->GetManager() : WarManager::Current();
}

int32_t BattleType::GetFrontBonus(const FrontSide* side)
{
    const WarManager* manager = ManagerOf(side);
    return manager != nullptr && BattleMeetsBonus(BattleForcesOf(side)) ? manager->forceBonus : 0;
}

// A listed value of 0 and a missing entry look the same to the caller; use BattleFindEntry where
// the difference matters.
int32_t BattleType::ValueOf(Entries* entries, const scriptrt::String* unitType)
{
    const BattleUnitEntry* entry = BattleFindEntry(entries, unitType);
    return entry != nullptr ? entry->value : 0;
}

void BattleType::LocalizeName()
{
    scriptrt::String* text = nameKey != nullptr ? TextTable::LookUp(nameKey) : nullptr;
    displayName = text != nullptr && text->Length() > 0 ? text : scriptrt::StringNew("");
}

void BattleType::CollectMessages(const MessagePool* pool)
{
    // The list is created before the pool is tested, so messages is non-null afterwards even when
    // no pool is given.
    if (messages == nullptr)
        messages = scriptrt::List<scriptrt::String*>::New();
    if (pool != nullptr)
        pool->CollectTaggedEntries(messages, identifier);
}

scriptrt::String* BattleType::PickMessage()
{
    const int32_t count = messages != nullptr ? messages->Count() : 0;
    if (count == 0)
        return nullptr;
    // The index is used unchecked below, so the draw has to stay under count.
    int32_t index = VantoEngine::Random::Range(0, count);
    // One redraw makes repeats rarer but does not rule them out: with four equally likely messages
    // the chance falls from 1/4 to 1/16. A single message is returned every time. lastMessage
    // starts at -1, so the first draw never counts as a repeat.
    if (index == lastMessage)
        index = VantoEngine::Random::Range(0, count);
    lastMessage = index;
    return (*messages)[index];
}

BattleScore BattleType::ScoreBattle(const FrontSide* side, const FrontSide* other, bool useCounters) const
{
    const SideForces* own = BattleForcesOf(side);
    const SideForces* theirs = BattleForcesOf(other);
    // Only the defender gets a counter table; both attack scores below pass null for it.
    Entries* table = BattleCounterTable(other);
    BattleScore score;
    if (useCounters)
    {
        const WarManager* manager = ManagerOf(side);
        score.attack =
            BattleClamp(BattleCounterScore(manager, nullptr, own, attackEntries, defenceEntries, attackEntries));
        score.defence =
            BattleClamp(BattleCounterScore(manager, table, theirs, defenceEntries, attackEntries, attackEntries));
    }
    else
    {
        score.attack = BattleClamp(BattleSimpleScore(nullptr, own, attackEntries));
        score.defence = BattleClamp(BattleSimpleScore(table, theirs, defenceEntries));
    }
    return score;
}

float BattleType::GetWinShare(BattleScore score)
{
    if (score.attack <= 0)
        return 0.0f;
    // Scores of 30 and 10 give 0.75. The addition is done in double because two scores near the
    // int32 limit would overflow an int32 sum.
    return static_cast<float>(static_cast<double>(score.attack) /
                              (static_cast<double>(score.attack) + static_cast<double>(score.defence)));
}

// Sums over every pairing of a fielded attack entry with a defence entry. The defence entries
// count by being listed, whether or not the other side holds such units, so a longer defence list
// raises the sum and an empty one gives 0.
float BattleType::GetAttackStrength(const FrontSide* side, const FrontSide* other) const
{
    const Nation* controller = side != nullptr ? side->GetEffectiveController() : nullptr;
    if (controller == nullptr || controller->GetModuleHost() == nullptr)
        return 0.0f;
    const WarManager* manager = ManagerOf(side);
    // A missing manager only zeroes the fallback modifier here, whereas GetDefenceStrength returns
    // 0 without one.
    const int64_t fallback = manager != nullptr ? manager->defaultModifier : 0;
    const SideForces* own = side->GetForces();
    const SideForces* theirs = BattleForcesOf(other);
    const int64_t forceBonus = GetFrontBonus(side);
    double strength = 0.0;
    for (int32_t i = 0; attackEntries != nullptr && i < attackEntries->Count(); ++i)
    {
        const BattleUnitEntry* a = (*attackEntries)[i];
        ForceEntry* stack = a != nullptr ? BattleFindStack(own, a->unitType) : nullptr;
        if (stack == nullptr)
            continue;
        // With 12 available and a maximum of 8, eight units count. The inner max keeps the upper
        // bound from dropping below 0, which std::clamp requires, so a negative maximum fields
        // nobody.
        const int64_t n = std::clamp(stack->GetAvailable(), 0, std::max(0, a->maximum));
        if (n == 0)
            continue;
        const StockRecord* item = BattleItemOf(controller, stack->type);
        const int64_t itemBonus = item != nullptr ? item->battleBonus : 0;
        const int64_t x = BattleBonusAgainstStack(item, theirs, a->unitType);
        for (int32_t j = 0; defenceEntries != nullptr && j < defenceEntries->Count(); ++j)
        {
            const BattleUnitEntry* d = (*defenceEntries)[j];
            if (d == nullptr)
                continue;
            const UnitModifier* modifier = UnitType::FindEntry(stack->type->modifiers, d->unitType);
            const int64_t m = modifier != nullptr ? modifier->value : fallback;
            // Modifier 2, value 3, item bonus 1, no stack bonus and force bonus 4 make 10, so five
            // units add 50 for this defence entry. Three defence entries with the same terms would
            // bring 150.
            strength += static_cast<double>((m + a->value + itemBonus + x + forceBonus) * n);
        }
    }
    return static_cast<float>(strength);
}

// Mirrors GetAttackStrength with the lists swapped: here side is the defender and the attack
// entries supply the modifiers. The manager's force bonus is not part of this sum.
float BattleType::GetDefenceStrength(const FrontSide* side, const FrontSide* other) const
{
    const WarManager* manager = ManagerOf(side);
    const Nation* controller = side != nullptr ? side->GetEffectiveController() : nullptr;
    if (manager == nullptr || controller == nullptr || controller->GetModuleHost() == nullptr)
        return 0.0f;
    Entries* table = BattleCounterTable(side);
    const SideForces* own = side->GetForces();
    const SideForces* theirs = BattleForcesOf(other);
    double strength = 0.0;
    for (int32_t i = 0; defenceEntries != nullptr && i < defenceEntries->Count(); ++i)
    {
        const BattleUnitEntry* d = (*defenceEntries)[i];
        ForceEntry* stack = d != nullptr ? BattleFindStack(own, d->unitType) : nullptr;
        if (stack == nullptr)
            continue;
        const int64_t n = std::clamp(stack->GetAvailable(), 0, std::max(0, d->maximum));
        if (n == 0)
            continue;
        const StockRecord* item = BattleItemOf(controller, stack->type);
        const int64_t itemBonus = item != nullptr ? item->battleBonus : 0;
        const int64_t u = BattleFindEntry(table, d->unitType) != nullptr ? d->value : 0;
        const int64_t x = BattleBonusAgainstStack(item, theirs, d->unitType);
        for (int32_t j = 0; attackEntries != nullptr && j < attackEntries->Count(); ++j)
        {
            const BattleUnitEntry* a = (*attackEntries)[j];
            if (a == nullptr)
                continue;
            const UnitModifier* modifier = UnitType::FindEntry(stack->type->modifiers, a->unitType);
            const int64_t m = modifier != nullptr ? modifier->value : manager->defaultModifier;
            strength += static_cast<double>((u + m + d->value + itemBonus + x) * n);
        }
    }
    return static_cast<float>(strength);
}

// Attack 150 against defence 50 gives 0.75.
float BattleType::GetAttackOdds(const FrontSide* side, const FrontSide* other) const
{
    const double a = GetAttackStrength(side, other);
    // Tested before the defence, so two strengths of 0 give odds of 0 and the division never sees
    // 0 / 0.
    if (a == 0.0)
        return 0.0f;
    // The arguments are swapped because each strength method expects the side it measures first.
    const double d = GetDefenceStrength(other, side);
    if (d == 0.0)
        return 1.0f;
    return static_cast<float>(a / (a + d));
}

// One available unit of a listed type is enough, even if that entry's maximum is 0. Otherwise the
// answer depends on whether any entry has a maximum above 0, so a null or empty list lets the side
// fight even without forces.
bool BattleType::CanFight(const FrontSide* side, bool asAttacker) const
{
    Entries* entries = asAttacker ? attackEntries : defenceEntries;
    const SideForces* forces = BattleForcesOf(side);
    bool asksForUnits = false;
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        const BattleUnitEntry* entry = (*entries)[i];
        if (entry == nullptr)
            continue;
        if (const ForceEntry* stack = BattleFindStack(forces, entry->unitType);
            stack != nullptr && stack->GetAvailable() > 0)
            return true;
        asksForUnits = asksForUnits || entry->maximum > 0;
    }
    return !asksForUnits;
}

SCRIPTRT_CLASS(BattleUnitEntry, "Game.dll", "Game", "BattleUnitEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("unitType", &BattleUnitEntry::unitType);
    c.AddField("maximum", &BattleUnitEntry::maximum);
    c.AddField("value", &BattleUnitEntry::value);
}

// messages and lastMessage are not among the registered fields.
SCRIPTRT_CLASS(BattleType, "Game.dll", "Game", "BattleType", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("identifier", &BattleType::identifier);
    c.AddField("displayName", &BattleType::displayName);
    c.AddField("nameKey", &BattleType::nameKey);
    c.AddField("countersEnabled", &BattleType::countersEnabled);
    c.AddField("progressMultiplier", &BattleType::progressMultiplier);
    c.AddField("chanceFactor", &BattleType::chanceFactor);
    c.AddField("attackEntries", &BattleType::attackEntries);
    c.AddField("defenceEntries", &BattleType::defenceEntries);
    c.AddField("weight", &BattleType::weight);
}
} // namespace Game
