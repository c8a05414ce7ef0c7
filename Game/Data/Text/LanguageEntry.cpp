/*
 * Makes sure an entry has a table list once it wakes, and passes a font size factor on to a live
 * font set.
 */
#include "Game/Data/Text/LanguageEntry.h"

#include "Packages/TextMesh/MeshFontSet.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Text/Font.h"

namespace Game
{
void LanguageEntry::Awake()
{
    // A list that is already set is kept, so waking does not drop tables that were assigned
    // earlier.
    if (tables == nullptr)
        tables = scriptrt::List<TextTableSource*>::New();
}

void LanguageEntry::ApplySizeFactor(Packages::TextMesh::MeshFontSet* fontSet, float factor)
{
    // A destroyed set is passed over just like a null one.
    if (VantoEngine::IsAlive(fontSet))
        fontSet->ApplySizeFactor(factor);
}

SCRIPTRT_CLASS(LanguageEntry, "Game.dll", "Game", "LanguageEntry", VantoEngine::NovaBehaviour)
{
    c.AddField("tables", &LanguageEntry::tables);
    c.AddField("flagImage", &LanguageEntry::flagImage);
    c.AddField("displayName", &LanguageEntry::displayName);
    c.AddField("font", &LanguageEntry::font);
    c.AddField("useOwnSizeFactor", &LanguageEntry::useOwnSizeFactor);
    c.AddField("sizeFactor", &LanguageEntry::sizeFactor);
    c.AddMethod<&LanguageEntry::Awake>("Awake");
}
} // namespace Game
