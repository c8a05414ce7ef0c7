/*
 * Writes one module entry into a row's icon, name and value, each skipped when its widget is not
 * alive; since rows are reused, missing data blanks a widget instead of leaving the previous
 * entry's.
 */
#include "Game/UI/Nation/ModuleEntryRow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ModuleEntryRow::Show(const ModuleStat& entry)
{
    if (VantoEngine::IsAlive(iconImage))
    {
        // The cast gives null for a missing picture or one that is not a sprite. The image then
        // keeps its old sprite but is disabled, so the old one is not seen.
        VantoEngine::Sprite* sprite = VantoEngine::TryCast<VantoEngine::Sprite>(entry.picture);
        if (sprite != nullptr)
            iconImage->set_sprite(sprite);
        iconImage->set_enabled(sprite != nullptr);
    }
    // With neither a display name nor a key the name stays null and is written below as empty
    // text.
    scriptrt::String* name = !ScreenText::IsNullOrEmpty(entry.displayName) ? entry.displayName
                             : entry.nameKey != nullptr                    ? TextTable::LookUp(entry.nameKey)
                                                                           : nullptr;
    if (VantoEngine::IsAlive(nameText))
        nameText->set_text(name != nullptr ? name : scriptrt::StringNew(""));
    if (VantoEngine::IsAlive(valueText))
        valueText->set_text(entry.valueText != nullptr ? entry.valueText : scriptrt::StringNew(""));
}

SCRIPTRT_CLASS(ModuleEntryRow, "Game.dll", "Game", "ModuleEntryRow", VantoEngine::NovaBehaviour)
{
    c.AddField("iconImage", &ModuleEntryRow::iconImage);
    c.AddField("nameText", &ModuleEntryRow::nameText);
    c.AddField("valueText", &ModuleEntryRow::valueText);
}
} // namespace Game
