/*
 * Paints one entry into whichever of the three scene objects are present, and registers those
 * objects by field name. Each call overwrites the previous state, so one icon can be reused for
 * another entry.
 */
#include "Game/UI/Items/ItemSlotIcon.h"

#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ItemSlotIcon::Set(ItemRegistryEntry* shown, bool ok, bool extra)
{
    entry = shown;
    if (iconImage != nullptr)
    {
        iconImage->set_sprite(shown != nullptr ? shown->GetIcon() : nullptr);
        // An entry without an icon also switches the image off; the next one that has an icon
        // switches it on again.
        iconImage->set_enabled(shown != nullptr && shown->GetIcon() != nullptr);
    }
    if (nameText != nullptr)
    {
        nameText->set_text(shown != nullptr ? shown->GetDisplayName() : scriptrt::StringNew(""));
        // The colour follows ok alone, even when there is no entry.
        nameText->set_color(ok ? VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                               : VantoEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    // Compares the object's own flag, so a repeated value makes no SetActive call.
    if (extraObject != nullptr && extraObject->get_activeSelf() != extra)
        extraObject->SetActive(extra);
}

SCRIPTRT_CLASS(ItemSlotIcon, "Game.dll", "Game", "ItemSlotIcon", VantoEngine::NovaBehaviour)
{
    c.AddField("iconImage", &ItemSlotIcon::iconImage);
    c.AddField("nameText", &ItemSlotIcon::nameText);
    c.AddField("extraObject", &ItemSlotIcon::extraObject);
}
} // namespace Game
