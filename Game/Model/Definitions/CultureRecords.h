#pragma once

// Civilisations and the named definitions (cultures): a culture names its civilisation by key and
// links to it when the world index is built (the database's first civilisation when the key names
// none); both carry a name pattern whose placeholder becomes the record's key. A nation definition's
// stream carries its cultures in their own binary form.

#include <cstdint>

#include "Game/Model/Definitions/DefinitionRecord.h"
#include "ScriptingAPI/Math/Color.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;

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
    // The civilisation of the key; a key that names none is logged and the database's first is taken.
    void Link(WorldIndex& index) override;
    // Key, name key, civilisation key, value and the colour without alpha (read back as 1). A read that
    // runs out of bytes fails the reader and leaves the record as it was.
    void Write(BinaryWriter& writer) const;
    bool Read(BinaryReader& reader);
    Civilisation* GetCivilisation() const { return civilisation; }
    void SetCivilisation(Civilisation* record) { civilisation = record; }
};
} // namespace Game
