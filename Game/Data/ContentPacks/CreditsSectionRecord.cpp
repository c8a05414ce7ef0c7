/*
 * Builds a credits section with its title still null; the shown title appears only once Resolve
 * has run.
 */
#include "Game/Data/ContentPacks/CreditsSectionRecord.h"

#include "Game/Data/Text/TextTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
CreditsSectionRecord* CreditsSectionRecord::New(int32_t kind, const char* titleSource)
{
    auto* record = static_cast<CreditsSectionRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->kind = kind;
    record->titleSource = scriptrt::StringNew(titleSource);
    // The names start as an empty list, so a caller can add to it at once.
    record->names = scriptrt::List<scriptrt::String*>::New();
    return record;
}

void CreditsSectionRecord::Resolve()
{
    // A literal title shares the source's string object; a keyed one is looked up anew at each
    // call.
    if (kind == kLiteralTitle)
        title = titleSource;
    else if (kind == kKeyedTitle)
        title = TextTable::LookUp(titleSource);
}

SCRIPTRT_CLASS(CreditsSectionRecord, "Game.dll", "Game", "CreditsSectionRecord", scriptrt::ManagedObject)
{
    c.AddField("kind", &CreditsSectionRecord::kind);
    c.AddField("titleSource", &CreditsSectionRecord::titleSource);
    c.AddField("names", &CreditsSectionRecord::names);
    c.AddField("title", &CreditsSectionRecord::title);
}
} // namespace Game
