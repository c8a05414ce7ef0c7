#include "Game/Data/Text/LanguageEntry.h"

namespace Game
{
void LanguageEntry::Awake()
{
    if (tables == nullptr)
        tables = scriptrt::List<TextTableSource*>::New();
}

SCRIPTRT_CLASS(LanguageEntry, "Game.dll", "Game", "LanguageEntry", VantoEngine::NovaBehaviour)
{
    c.AddField("tables", &LanguageEntry::tables);
    c.AddField("displayName", &LanguageEntry::displayName);
    c.AddMethod<&LanguageEntry::Awake>("Awake");
}
} // namespace Game
