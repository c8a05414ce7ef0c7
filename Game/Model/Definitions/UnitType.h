#pragma once

// One unit type of the definition database's seventh list. also called StockDefinition

#include <cstdint>

#include "Game/Model/Definitions/DefinitionRecord.h"

namespace Game
{
class UnitType : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(UnitType)
public:
    scriptrt::String* iconName = nullptr;
    int32_t kind = 0; // 0, 1 or 2
    float weight = 1.0f;
    bool core = false;

    // displayName is the text of nameKey, whatever it is.
    void PrepareTexts(TextLookup text) override { displayName = LookUpText(text, nameKey); }
};
} // namespace Game
