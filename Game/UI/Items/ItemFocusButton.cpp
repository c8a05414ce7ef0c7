/*
 * Shows an item entry as icon and name and, on a click, hides the owning window and points the
 * item tree at that entry's key. Set and Init both store entry, window and flag, but only Set
 * touches the visuals.
 */
#include "Game/UI/Items/ItemFocusButton.h"

#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ItemFocusButton::Set(ItemRegistryEntry* shown, GameWindowBase* window, bool enabled)
{
    ownerWindow = window;
    // Tested after the window is stored, so a reused button gets its new owner either way. A null
    // entry does not clear the button: the previous entry stays and can still be clicked.
    if (shown == nullptr || shown == entry)
        return;
    entry = shown;
    focusEnabled = enabled;
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(shown->GetIcon());
    if (VantoEngine::IsAlive(nameText))
        nameText->set_text(shown->GetDisplayName());
}

void ItemFocusButton::Init(ItemRegistryEntry* shown, GameWindowBase* window)
{
    entry = shown;
    ownerWindow = window;
    focusEnabled = true;
}

void ItemFocusButton::OnClick()
{
    if (!focusEnabled)
        return;
    // Hiding comes before the entry check, so an enabled button without an entry still closes its
    // window.
    if (VantoEngine::IsAlive(ownerWindow))
        ownerWindow->Hide();
    if (entry == nullptr)
        return;
    PanelManager* panels = PanelManager::GetInstance();
    auto* tree =
        VantoEngine::IsAlive(panels) ? VantoEngine::TryCast<ItemTreeWindow>(panels->GetItemMapWindow()) : nullptr;
    ItemNode* definition = entry->GetDefinition();
    if (VantoEngine::IsAlive(tree) && definition != nullptr)
        tree->FocusOnKey(definition->key);
}

SCRIPTRT_CLASS(ItemFocusButton, "Game.dll", "Game", "ItemFocusButton", VantoEngine::NovaBehaviour)
{
    c.AddField("nameText", &ItemFocusButton::nameText);
    c.AddField("iconImage", &ItemFocusButton::iconImage);
    c.AddMethod<&ItemFocusButton::OnClick>("OnClick");
}
} // namespace Game
