/*
 * Shows one registry entry: SetEntry stores it and redraws at once, and Refresh can be called
 * again later to reread the same entry.
 */
#include "Game/UI/Items/RegistryEntryLabel.h"

#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void RegistryEntryLabel::SetEntry(ItemRegistryEntry* shown)
{
    entry = shown;
    Refresh();
}

void RegistryEntryLabel::Refresh()
{
    // With a null entry the icon and name last drawn stay as they are.
    if (entry == nullptr)
        return;
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(entry->GetIcon());
    if (VantoEngine::IsAlive(nameLabel))
        nameLabel->set_text(entry->GetDisplayName());
}

SCRIPTRT_CLASS(RegistryEntryLabel, "Game.dll", "Game", "RegistryEntryLabel", VantoEngine::NovaBehaviour)
{
    c.AddField("nameLabel", &RegistryEntryLabel::nameLabel);
    c.AddField("iconImage", &RegistryEntryLabel::iconImage);
}
} // namespace Game
