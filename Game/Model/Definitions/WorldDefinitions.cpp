/*
 * Makes the titled and listed definitions ready for use in two separate steps: texts from a
 * lookup, and entries from the world index. Both steps write their results beside the keys they
 * came from and leave the keys alone, so they can run again with another table or index.
 */
#include "Game/Model/Definitions/WorldDefinitions.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/World/WorldIndex.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
TitledDefinition* TitledDefinition::New()
{
    return static_cast<TitledDefinition*>(scriptrt::ObjectNew(StaticClass()));
}

void TitledDefinition::Localize(TextLookup lookup)
{
    const scriptrt::String* found = LookUpText(lookup, textKey);
    if (IsEmptyText(found))
    {
        text = scriptrt::StringNew(Keys::kMissingNameText);
        return;
    }
    std::string title = scriptrt::StringToUTF8(found);
    const std::string marker = Keys::kNamePlaceholder;
    const std::string placeholder = Keys::kMissingNameText;
    // The search goes on behind the text just put in, so a placeholder that itself contained the
    // marker could not keep the loop going for ever. "The {key} of {key}" becomes "The (unnamed)
    // of (unnamed)" in two passes.
    for (size_t at = title.find(marker); at != std::string::npos; at = title.find(marker, at + placeholder.size()))
        title.replace(at, marker.size(), placeholder);
    text = scriptrt::StringNew(title.c_str());
}

ListedEntry* ListedEntry::New(scriptrt::String* key)
{
    auto* entry = static_cast<ListedEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->key = key;
    return entry;
}

// The list is made here, so entries can be added straight away without a null check.
ListedDefinition* ListedDefinition::New()
{
    auto* definition = static_cast<ListedDefinition*>(scriptrt::ObjectNew(StaticClass()));
    definition->text = scriptrt::StringNew("");
    definition->textKey = scriptrt::StringNew("");
    definition->entries = scriptrt::List<ListedEntry*>::New();
    return definition;
}

void ListedDefinition::Localize(TextLookup lookup)
{
    // Name markers in the text are left as they are here; only TitledDefinition replaces them.
    scriptrt::String* found = LookUpText(lookup, textKey);
    text = IsEmptyText(found) ? scriptrt::StringNew(Keys::kMissingNameText) : found;
}

void ListedDefinition::ResolveEntries(const WorldIndex& index)
{
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        ListedEntry* entry = (*entries)[i];
        // The result is written for a missing key too, so linking against another index leaves no
        // pointer from the one before.
        if (entry != nullptr)
            entry->resolved = entry->key != nullptr ? index.FindByKey(entry->key) : nullptr;
    }
}

void ListedDefinition::Validate() const
{
    DefinitionRecord::Validate();
    if (entries == nullptr || entries->Count() == 0)
        GameLog::Warning(std::string(Keys::kListedDefinitionEmptyLead) + scriptrt::StringToUTF8(key) +
                         Keys::kListedDefinitionEmptyTail);
}

SCRIPTRT_CLASS(TitledDefinition, "Game.dll", "Game", "TitledDefinition", DefinitionRecord)
{
    c.Serializable();
    c.AddField("text", &TitledDefinition::text);
    c.AddField("textKey", &TitledDefinition::textKey);
}

// The resolved pointer is not a registered field; it has to be found again from the key through
// ResolveEntries.
SCRIPTRT_CLASS(ListedEntry, "Game.dll", "Game", "ListedEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &ListedEntry::key);
}

SCRIPTRT_CLASS(ListedDefinition, "Game.dll", "Game", "ListedDefinition", DefinitionRecord)
{
    c.Serializable();
    c.AddField("text", &ListedDefinition::text);
    c.AddField("textKey", &ListedDefinition::textKey);
    c.AddField("entries", &ListedDefinition::entries);
}
} // namespace Game
