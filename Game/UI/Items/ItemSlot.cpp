/*
 * Switches a slot between one catalogue entry and the empty state, and registers its two scene
 * references under their field names. The shown entry is not registered.
 */
#include "Game/UI/Items/ItemSlot.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ItemSlot::SetItem(ItemRegistryEntry* shown)
{
    item = shown;
    // Neither branch checks the picture or the label, so both must be set before the first call.
    if (item != nullptr)
    {
        pictureImage->set_sprite(item->GetIcon());
        nameLabel->set_text(TextTable::LookUp(item->nameKey));
    }
    else
    {
        pictureImage->set_sprite(nullptr);
        nameLabel->set_text(scriptrt::StringNew(""));
    }
}

SCRIPTRT_CLASS(ItemSlot, "Game.dll", "Game", "ItemSlot", VantoEngine::NovaBehaviour)
{
    c.AddField("pictureImage", &ItemSlot::pictureImage);
    c.AddField("nameLabel", &ItemSlot::nameLabel);
}
} // namespace Game
