/*
 * Builds briefing entries from plain key texts, decides whether one is offered for a scenario
 * variant, and describes the class and its fields to the script runtime.
 */
#include "Game/Model/Nations/BriefingEntry.h"

#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
BriefingEntry* BriefingEntry::New(const char* key, const char* titleKey, const char* textKey, const char* scenarioKey)
{
    auto* entry = static_cast<BriefingEntry*>(scriptrt::ObjectNew(StaticClass()));
    // The icon and the hidden flag have no parameter; they stay as the new object has them.
    entry->key = scriptrt::StringNew(key);
    entry->titleKey = scriptrt::StringNew(titleKey);
    entry->textKey = scriptrt::StringNew(textKey);
    entry->scenarioKey = scriptrt::StringNew(scenarioKey);
    return entry;
}

bool BriefingEntry::BelongsTo(const scriptrt::String* variantKey) const
{
    // The cheap tests come first, so the keys are compared only when both sides name a scenario.
    // The hidden flag plays no part here.
    return variantKey == nullptr || IsEmptyText(scenarioKey) || scriptrt::StringEquals(scenarioKey, variantKey);
}

SCRIPTRT_CLASS(BriefingEntry, "Game.dll", "Game", "BriefingEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &BriefingEntry::key);
    c.AddField("titleKey", &BriefingEntry::titleKey);
    c.AddField("textKey", &BriefingEntry::textKey);
    c.AddField("icon", &BriefingEntry::icon);
    c.AddField("scenarioKey", &BriefingEntry::scenarioKey);
    c.AddField("hidden", &BriefingEntry::hidden);
}
} // namespace Game
