/*
 * Creates option entries on the script runtime's heap and registers their type with it.
 */
#include "Game/UI/Nation/OptionEntry.h"

#include "Game/Rules/Actions/NationActionDefinition.h"

namespace Game
{
// Leaves effects null; a caller with effects sets them afterwards.
OptionEntry* OptionEntry::New(scriptrt::String* title, int32_t choiceId)
{
    auto* entry = static_cast<OptionEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->title = title;
    entry->choiceId = choiceId;
    return entry;
}

SCRIPTRT_CLASS(OptionEntry, "Game.dll", "Game", "OptionEntry", scriptrt::ManagedObject) {}
} // namespace Game
