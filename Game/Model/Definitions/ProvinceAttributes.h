#pragma once

// The three province attribute lists of the definition database. Attribute A records are regions:
// each holds the scenario events a province of the region may pick, by calendar month. Attribute B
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

class ProvinceAttributeA : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(ProvinceAttributeA)
public:
    scriptrt::List<RegionEventEntry*>* events = nullptr; // may be null in data: no events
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
