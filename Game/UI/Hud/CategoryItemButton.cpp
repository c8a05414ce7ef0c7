/*
 * Shows one item of the open tab as an icon button and passes its clicks to the category window.
 * The window owns the selection; the button only compares itself with it when told to refresh its
 * colour.
 */
#include "Game/UI/Hud/CategoryItemButton.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/CategoryEntry.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void CategoryItemButton::Set(const CategoryItemEntry& entry)
{
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(entry.icon);
    itemTooltip = entry.name;
}

void CategoryItemButton::OnClick()
{
    // No colour changes here: the green follows from RefreshSelection, once the window's selected
    // item has changed.
    if (VantoEngine::IsAlive(window))
        window->SelectItem(this);
}

void CategoryItemButton::RefreshSelection()
{
    if (!VantoEngine::IsAlive(background))
        return;
    // Without a live window the button counts as unselected and turns white.
    const bool selected = VantoEngine::IsAlive(window) && window->GetSelectedItem() == this;
    background->set_color(selected ? VantoEngine::Color{0.0f, 1.0f, 0.0f, 1.0f}
                                   : VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

bool CategoryItemButton::FillTooltip()
{
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    // The text is reset before the check, so this happens even when tooltips are off and false is
    // returned.
    panel.ShowText(nullptr);
    if (!AreTooltipsEnabled())
        return false;
    panel.AddLine(itemTooltip, nullptr, false);
    return true;
}

SCRIPTRT_CLASS(CategoryItemButton, "Game.dll", "Game", "CategoryItemButton", NationComponent)
{
    using Self = CategoryItemButton;
    c.AddField("background", &Self::background);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("window", &Self::window);
    c.AddField("itemTooltip", &Self::itemTooltip);
    c.AddField("index", &Self::index);
    // The menu builder binds the button's click by this name, so the two strings must match.
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
