#pragma once

// A building a nation can construct in one of its provinces: what it costs, how long it takes and the
// budget it holds while it is being built, and what it does for its nation once built. The scenario's
// building catalogue lists them.
// also called the project template (the catalogue: the project-template manager)

#include <cstdint>

#include "Game/Model/Definitions/DefinitionRecord.h"

namespace Game
{
class NationActionDefinition;
class Province;

class BuildingDefinition : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(BuildingDefinition)
public:
    int32_t price = 0;                                          // cash
    int32_t primaryCost = 0;                                    // points
    int32_t buildDays = 0;                                      // from start to completion
    int32_t budgetRequirement = 0;                              // committed while the construction runs
    scriptrt::List<NationActionDefinition*>* effects = nullptr; // applied to the owner once built

    // The province gains the building's entry and its owner the building's effects; nothing for no
    // province.
    void Build(Province* province) const;

    // The catalogue's definition with the key; none for no catalogue or no match.
    static BuildingDefinition* Find(const scriptrt::List<BuildingDefinition*>* catalogue, const scriptrt::String* key);

    void PrepareTexts(TextLookup text) override { displayName = LookUpText(text, nameKey); }
};
} // namespace Game
