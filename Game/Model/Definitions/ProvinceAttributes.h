#pragma once

// The three province attribute lists of the definition database. Attribute A records are the terrains
// (a province's region is its base terrain; the war operations draw a current one among its info's
// candidates): each holds the scenario events a province of the terrain may pick, by calendar month, and
// what the terrain adds to the strength of each unit type fighting there, for the side launching an
// operation into the province (the attack list) and for the side opposing it (the defence list). Attribute B
// records are population groups, which the provinces' shares name and the map colours. Attribute C
// records carry only the common definition data.

#include <cstdint>

#include "Game/Model/Definitions/DefinitionRecord.h"
#include "ScriptingAPI/Math/Color.h"

namespace Game
{
// One event of a region, eligible in the months firstMonth..lastMonth (1-12, both included).
class RegionEventEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RegionEventEntry)
public:
    scriptrt::String* eventKey = nullptr;
    int32_t firstMonth = 1;
    int32_t lastMonth = 12;

    bool Covers(int32_t month) const { return firstMonth <= month && lastMonth >= month; }
};

// What a terrain adds for one unit type. also called TerrainModifier
class UnitBonusEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(UnitBonusEntry)
public:
    scriptrt::String* unitTypeKey = nullptr;
    int32_t value = 0;
};

// also called the terrain record
class ProvinceAttributeA : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(ProvinceAttributeA)
public:
    scriptrt::List<RegionEventEntry*>* events = nullptr; // may be null in data: no events
    // Either may be null in data: no bonuses of that kind.
    scriptrt::List<UnitBonusEntry*>* attackBonuses = nullptr;
    scriptrt::List<UnitBonusEntry*>* defenceBonuses = nullptr;

    // The first entry of the kind's list for the unit type key, or null.
    UnitBonusEntry* FindUnitBonus(const scriptrt::String* unitTypeKey, bool attackKind) const;
    // The value of that entry; 0 without a terrain or an entry.
    static int32_t BonusValue(const ProvinceAttributeA* terrain, const scriptrt::String* unitTypeKey, bool attackKind);
};

class ProvinceAttributeB : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(ProvinceAttributeB)
public:
    VantoEngine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
};

class ProvinceAttributeC : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(ProvinceAttributeC)
public:
    void PrepareTexts(TextLookup text) override { TakeTextOrFallback(text); }
};
} // namespace Game
