#pragma once

// A building a nation can construct in one of its provinces: what it costs, how long it takes and the
// budget it holds while it is being built. The scenario's building catalogue lists them.

#include <cstdint>

#include "Game/Model/Definitions/DefinitionRecord.h"

namespace Game
{
class Province;

class BuildingDefinition : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(BuildingDefinition)
public:
    int32_t price = 0;             // cash
    int32_t primaryCost = 0;       // points
    int32_t buildDays = 0;         // from start to completion
    int32_t budgetRequirement = 0; // committed while the construction runs

    // The province gains the building's entry; nothing for no province.
    void Build(Province* province) const;

    void PrepareTexts(TextLookup text) override { displayName = LookUpText(text, nameKey); }
};
} // namespace Game
