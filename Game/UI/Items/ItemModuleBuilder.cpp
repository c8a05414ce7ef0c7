// The player's item list window (sort headers over clipped rows, one row prefab), in the main canvas.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemModuleList.h"
#include "Game/UI/Items/ItemModuleRow.h"
#include "Game/UI/Items/ItemModuleWindow.h"
#include "Game/UI/Items/ItemsBuilder.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Masking/RectMask2D.h"

namespace Game::Authoring
{
namespace
{
// Column i's left edge: the name column, then the number columns, then the button.
float ItemColumnX(int column)
{
    return column == 0 ? 0.0f
                       : Theme::kItemListNameWidth + Theme::kItemListNumberWidth * static_cast<float>(column - 1);
}

VantoEngine::UI::Text* ItemCell(const char* name, VantoEngine::Transform* parent, int column)
{
    const float width = column == 0 ? Theme::kItemListNameWidth : Theme::kItemListNumberWidth;
    VantoEngine::UI::Text* text =
        Label(name, parent, {ItemColumnX(column), 0.0f, width, Theme::kItemListRowHeight}, "");
    text->set_color(Theme::kTextColour);
    return text;
}

} // namespace

ItemModuleRow* ItemsBuilder::BuildItemRow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite)
{
    const float width = ItemColumnX(4) + Theme::kItemListOpenWidth;
    VantoEngine::GameObject* rowObject = Asleep(RectObject("ItemRow", parent));
    VantoEngine::RectTransform* rect = RectOf(rowObject);
    // Rows hang from the list's top edge; the list moves each one down by its place.
    rect->set_anchorMin({0.0f, 1.0f});
    rect->set_anchorMax({0.0f, 1.0f});
    rect->set_pivot({0.0f, 1.0f});
    rect->set_sizeDelta({width, Theme::kItemListRowHeight});
    rect->set_anchoredPosition({0.0f, 0.0f});
    Panel("Back", rowObject->get_transform(), {0.0f, 0.0f, width, Theme::kItemListRowHeight - 2.0f},
          Theme::kItemListRowColour, sprite);
    auto* row = rowObject->AddComponent<ItemModuleRow>();
    row->nameLabel = ItemCell("Name", rowObject->get_transform(), 0);
    row->firstValueLabel = ItemCell("First", rowObject->get_transform(), 1);
    row->secondValueLabel = ItemCell("Second", rowObject->get_transform(), 2);
    row->nationValueLabel = ItemCell("Value", rowObject->get_transform(), 3);
    VantoEngine::UI::Button* open = PushButton(
        "Open", rowObject->get_transform(),
        {ItemColumnX(4), 0.0f, Theme::kItemListOpenWidth, Theme::kItemListRowHeight - 2.0f}, Theme::kButtonColour);
    open->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(open, row, "OnClick");
    row->openButton = open;
    return row;
}

namespace
{
void SortHeader(const char* name, VantoEngine::Transform* parent, int column, float y, ItemModuleWindow* window,
                const char* method, const char* captionKey, VantoEngine::Sprite* sprite)
{
    const float width = column == 0 ? Theme::kItemListNameWidth : Theme::kItemListNumberWidth;
    CaptionedButton(name, captionKey, parent, {ItemColumnX(column), y, width - 2.0f, Theme::kItemListHeaderHeight},
                    window, method, sprite);
}
} // namespace

ItemModuleWindow* ItemsBuilder::BuildItemModuleWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::WindowRect();
    auto* window = WindowRoot<ItemModuleWindow>("ItemModuleWindow", canvas);
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    VantoEngine::UI::Image* panel = WindowPanel(root->get_transform(), area, Theme::kWindowColour, sprite);
    VantoEngine::Transform* inside = panel->get_transform();
    const float margin = Theme::kItemListMargin;
    const float headerY = area.get_height() - margin - Theme::kItemListHeaderHeight;
    SortHeader("SortName", inside, 0, headerY, window, "SortByName", Keys::kItemListNameKey, sprite);
    SortHeader("SortFirst", inside, 1, headerY, window, "SortByFirstFigure", Keys::kItemListFirstKey, sprite);
    SortHeader("SortSecond", inside, 2, headerY, window, "SortBySecondFigure", Keys::kItemListSecondKey, sprite);
    SortHeader("SortValue", inside, 3, headerY, window, "SortByNationValue", Keys::kItemListValueKey, sprite);

    VantoEngine::GameObject* rows = RectObject("Rows", inside);
    Place(rows, {margin, margin, area.get_width() - 2.0f * margin, headerY - 2.0f * margin});
    rows->AddComponent<VantoEngine::UI::RectMask2D>();
    auto* list = rows->AddComponent<ItemModuleList>();
    list->rowHeight = Theme::kItemListRowHeight;
    list->rowParent = rows->get_transform();
    list->rowPrefab = BuildItemRow(window->get_transform(), sprite);
    window->list = list;
    root->SetActive(false);
    window->root = root;
    return window;
}
} // namespace Game::Authoring
