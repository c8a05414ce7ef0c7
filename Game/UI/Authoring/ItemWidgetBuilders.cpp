/*
 * Builds two small widgets, a clickable chip and a message row. Each function lays out child
 * objects inside the given rectangle, adds the item component and stores the children in its
 * fields, then returns the component with its texts still empty.
 */
#include "Game/UI/Authoring/ItemWidgetBuilders.h"

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
ItemFocusButton* BuildItemChip(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button = PushButton("EntryChip", parent, rect, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* chip = button->get_gameObject()->AddComponent<ItemFocusButton>();
    // Leaves 4 units above and below the icon. In a 160 by 40 chip the icon is 32 wide and the
    // name runs from 40 to 156, so the rectangle must be taller than 8 and wider than its height
    // plus 4.
    const float icon = rect.get_height() - 8.0f;
    chip->iconImage =
        Panel("Icon", button->get_transform(), {4.0f, 4.0f, icon, icon}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    chip->nameText =
        Label("Name", button->get_transform(), {icon + 8.0f, 4.0f, rect.get_width() - icon - 12.0f, icon}, "");
    chip->nameText->set_color(Theme::kTextColour);
    Bind(button, chip, "OnClick");
    return chip;
}

ActionMessageItem* BuildActionRow(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                  VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* holder = RectObject(name, parent);
    Place(holder, rect);
    // Switched off before the component is added, so the row is filled while inactive, and it is
    // returned that way.
    holder->SetActive(false);
    auto* row = holder->AddComponent<ActionMessageItem>();
    const float size = rect.get_height();
    // Two squares, icon and flag, take the ends and the texts share the rest: a 300 by 40 row
    // gives each text 110.
    const float half = (rect.get_width() - 2.0f * size) / 2.0f;
    row->icon = Panel("Icon", holder->get_transform(), {0.0f, 0.0f, size, size}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    row->titleText = Label("Title", holder->get_transform(), {size, 0.0f, half, size}, "");
    row->detailText = Label("Detail", holder->get_transform(), {size + half, 0.0f, half, size}, "");
    row->titleText->set_color(Theme::kTextColour);
    row->detailText->set_color(Theme::kTextColour);
    row->flagImage = Panel("Flag", holder->get_transform(), {rect.get_width() - size, 0.0f, size, size},
                           {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    row->flagObject = row->flagImage->get_gameObject();
    row->marker = RectObject("Marker", holder->get_transform());
    Place(row->marker, {0.0f, 0.0f, size, size});
    row->marker->SetActive(false);
    row->tooltipEnabled = true;
    return row;
}
} // namespace Game::Authoring
