/*
 * Finds what a terrain adds to a unit type's strength and registers the attribute records with the
 * script runtime. BonusValue accepts a null terrain, asks FindUnitBonus for the entry and turns a
 * miss into 0, so its result can be added without a test.
 */
#include "Game/Model/Definitions/ProvinceAttributes.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
UnitBonusEntry* ProvinceAttributeA::FindUnitBonus(const scriptrt::String* unitTypeKey, bool attackKind) const
{
    // The two lists are never combined: a unit type with only an attack entry gets no defence
    // bonus.
    scriptrt::List<UnitBonusEntry*>* list = attackKind ? attackBonuses : defenceBonuses;
    // The null tests belong to the loop condition, so a missing list or key ends in the null
    // below.
    for (int32_t i = 0; list != nullptr && unitTypeKey != nullptr && i < list->Count(); ++i)
    {
        UnitBonusEntry* entry = (*list)[i];
        // Null entries are passed over and the first match wins: with values 3 and 5 under one
        // key, 5 is never reached.
        if (entry != nullptr && scriptrt::StringEquals(entry->unitTypeKey, unitTypeKey))
            return entry;
    }
    return nullptr;
}

int32_t ProvinceAttributeA::BonusValue(const ProvinceAttributeA* terrain, const scriptrt::String* unitTypeKey,
                                       bool attackKind)
{
    const UnitBonusEntry* entry = terrain != nullptr ? terrain->FindUnitBonus(unitTypeKey, attackKind) : nullptr;
    return entry != nullptr ? entry->value : 0;
}

SCRIPTRT_CLASS(UnitBonusEntry, "Game.dll", "Game", "UnitBonusEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("unitTypeKey", &UnitBonusEntry::unitTypeKey);
    c.AddField("value", &UnitBonusEntry::value);
}

SCRIPTRT_CLASS(RegionEventEntry, "Game.dll", "Game", "RegionEventEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("eventKey", &RegionEventEntry::eventKey);
    c.AddField("firstMonth", &RegionEventEntry::firstMonth);
    c.AddField("lastMonth", &RegionEventEntry::lastMonth);
}

SCRIPTRT_CLASS(ProvinceAttributeA, "Game.dll", "Game", "ProvinceAttributeA", DefinitionRecord)
{
    c.Serializable();
    c.AddField("events", &ProvinceAttributeA::events);
    c.AddField("attackBonuses", &ProvinceAttributeA::attackBonuses);
    c.AddField("defenceBonuses", &ProvinceAttributeA::defenceBonuses);
}

SCRIPTRT_CLASS(ProvinceAttributeB, "Game.dll", "Game", "ProvinceAttributeB", DefinitionRecord)
{
    c.Serializable();
    c.AddField("colour", &ProvinceAttributeB::colour);
}

// Adds no fields of its own; the common ones are registered by the parent, DefinitionRecord.
SCRIPTRT_CLASS(ProvinceAttributeC, "Game.dll", "Game", "ProvinceAttributeC", DefinitionRecord)
{
    c.Serializable();
}
} // namespace Game
