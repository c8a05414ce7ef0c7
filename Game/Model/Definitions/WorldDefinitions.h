#pragma once

// Two kinds of world definitions the world index localises (PrepareTexts) and resolves (Link): one with
// a title text, and one with a list of entries, each naming a province definition by its world key.

#include "Game/Model/Definitions/DefinitionRecord.h"

namespace Game
{
class ProvinceInfo;

class TitledDefinition : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(TitledDefinition)
public:
    static TitledDefinition* New();

    scriptrt::String* text = nullptr;
    scriptrt::String* textKey = nullptr;

    // text = the text of textKey: the placeholder when that is empty, otherwise with every name
    // placeholder in it turned into the placeholder text.
    void Localize(TextLookup lookup);
    // The world index's text step.
    void PrepareTexts(TextLookup lookup) override { Localize(lookup); }
};

class ListedEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ListedEntry)
public:
    static ListedEntry* New(scriptrt::String* key);

    scriptrt::String* key = nullptr;
    ProvinceInfo* resolved = nullptr; // after ResolveEntries; null when the index has no such key
};

class ListedDefinition : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(ListedDefinition)
public:
    static ListedDefinition* New();

    scriptrt::String* text = nullptr;    // empty at construction
    scriptrt::String* textKey = nullptr; // empty at construction
    scriptrt::List<ListedEntry*>* entries = nullptr;

    // text = the text of textKey, or the placeholder when that is empty.
    void Localize(TextLookup lookup);
    // Each entry's resolved definition: the index's province definition of its key (null for none).
    void ResolveEntries(const WorldIndex& index);
    // The base's check, then one line naming the definition when it has no entries.
    void Validate() const;
    // The world index's text and link steps.
    void PrepareTexts(TextLookup lookup) override { Localize(lookup); }
    void Link(WorldIndex& index) override { ResolveEntries(index); }
};
} // namespace Game
