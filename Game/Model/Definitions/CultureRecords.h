#pragma once

// Civilisations and the named definitions (cultures): a culture names its civilisation by key and
// links to it when the world index is built; both carry a name pattern whose placeholder becomes
// the record's key.

#include <cstdint>

#include "Game/Model/Definitions/DefinitionRecord.h"
#include "ScriptingAPI/Math/Color.h"

namespace Game
{
class Civilisation : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(Civilisation)
public:
    void PrepareTexts(TextLookup text) override { TakeTextWithPlaceholder(text); }
};

class NamedDefinition : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(NamedDefinition)
public:
    VantoEngine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    scriptrt::String* civilisationKey = nullptr;
    int32_t value = 0;
    Civilisation* civilisation = nullptr; // linked by key; null when the key names none

    void PrepareTexts(TextLookup text) override { TakeTextWithPlaceholder(text); }
    void Link(WorldIndex& index) override;
    Civilisation* GetCivilisation() const { return civilisation; }
    void SetCivilisation(Civilisation* record) { civilisation = record; }
};
} // namespace Game
