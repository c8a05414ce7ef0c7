/*
 * Fills and opens a window about one item, reusing chip objects between openings. ShowEntry first
 * clears the pool of destroyed chips and hides the rest, then TakeChip hands out one chip for each
 * dependent that qualifies. A chip's active flag is the pool's only record of use: inactive means
 * free.
 */
#include "Game/UI/Items/ItemDependentsWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ItemDependentsWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetItemDependentsWindow(this);
}

// Takes the first inactive chip, or clones the prefab when none is free, so the pool grows only to
// the largest number shown at once. It expects a list that exists and holds no destroyed chips,
// which ShowEntry sees to beforehand.
ItemFocusButton* ItemDependentsWindow::TakeChip()
{
    for (int32_t i = 0; i < chips->Count(); ++i)
    {
        ItemFocusButton* chip = (*chips)[i];
        if (!chip->get_gameObject()->get_activeSelf())
        {
            chip->get_gameObject()->SetActive(true);
            return chip;
        }
    }
    auto* chip = VantoEngine::Object::Instantiate<ItemFocusButton>(&Checked::Ref(chipPrefab, "the chip prefab"));
    chip->get_transform()->SetParent(chipParent != nullptr ? chipParent : get_transform());
    chip->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    chip->get_gameObject()->SetActive(true);
    chips->Add(chip);
    return chip;
}

void ItemDependentsWindow::ShowEntry(NationItemEntry* entry)
{
    if (entry == nullptr)
        return;
    if (titleText != nullptr)
        titleText->set_text(entry->GetDisplayName());
    if (iconImage != nullptr)
        iconImage->set_sprite(entry->GetIcon());
    if (chips == nullptr)
        chips = scriptrt::List<ItemFocusButton*>::New();
    // Backwards, because RemoveAt shifts the later chips down: with three chips and the middle one
    // destroyed, index 2 is hidden, 1 removed and 0 still visited.
    for (int32_t i = chips->Count() - 1; i >= 0; --i)
    {
        ItemFocusButton* chip = (*chips)[i];
        if (!VantoEngine::IsAlive(chip))
            chips->RemoveAt(i);
        else if (chip->get_gameObject()->get_activeSelf())
            chip->get_gameObject()->SetActive(false);
    }
    for (NationItemEntry* dependent : entry->dependents)
        if (dependent->IsCompleted() || dependent->GetStatus() == NationItemEntry::kStatusRunning)
            TakeChip()->Set(dependent, this, true);
    Show();
}

SCRIPTRT_CLASS(ItemDependentsWindow, "Game.dll", "Game", "ItemDependentsWindow", GameWindowBase)
{
    using Self = ItemDependentsWindow;
    c.AddField("titleText", &Self::titleText);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("chipParent", &Self::chipParent);
    c.AddField("chipPrefab", &Self::chipPrefab);
}
} // namespace Game
