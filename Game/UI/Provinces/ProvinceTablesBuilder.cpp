// The province tables' window (the table of every province and the player's own, their column headers and
// the template of their rows), and the HUD button that opens it.

#include <iterator>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Authoring/SortHeaderButtons.h"
#include "Game/UI/Foundation/SortColumnHeader.h"
#include "Game/UI/Provinces/ProvinceTableList.h"
#include "Game/UI/Provinces/ProvinceTablesWindow.h"
#include "Game/UI/Provinces/ProvincesBuilder.h"
#include "Game/UI/Provinces/ProvincesTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// One column header: the object's name, the key of its caption and the sort column it asks for.
// Its width isn't here but at the same index of Theme::kProvinceTablesColumns, so the two arrays
// must keep the same order and length.
struct ProvinceTablesColumn
{
    const char* name;
    const char* key;
    // The table's own number for the column, kept apart from the position in the array: the order
    // on screen can change without changing what a header sorts by.
    int32_t column;
};

// In the headers' order, left to right.
constexpr ProvinceTablesColumn kProvinceTablesColumns[] = {
    {"Name", Keys::kProvinceTablesNameKey, ProvinceTableList::kNameColumn},
    {"Owner", Keys::kProvinceTablesOwnerKey, ProvinceTableList::kOwnerColumn},
    {"Economy", Keys::kProvinceTablesEconomyKey, ProvinceTableList::kEconomyColumn},
    {"Population", Keys::kProvinceTablesSecondKey, ProvinceTableList::kSecondValueColumn},
    {"Stability", Keys::kProvinceTablesStabilityKey, ProvinceTableList::kStabilityColumn},
    {"Level", Keys::kProvinceTablesLevelKey, ProvinceTableList::kLevelColumn},
    {"Weight", Keys::kProvinceTablesWeightKey, ProvinceTableList::kWeightColumn},
    {"Region", Keys::kProvinceTablesRegionKey, ProvinceTableList::kRegionColumn},
};

// Builds the row that both tables receive as their prefab: a button whose background carries the
// owner's colour, with one cell of text per column laid inside it. Cell positions come from the
// same theme widths as the headers, which keeps each figure under its caption. The code reads
// cells[0] to cells[7], so the theme must give at least eight widths.
ProvinceTableRow* ProvinceTablesRowTemplate(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kProvinceTablesRowHeight;
    VantoEngine::UI::Button* button =
        PushButton("ProvinceRow", parent, {0.0f, 0.0f, width, height}, Theme::kProvinceTablesRowColour);
    auto* background = button->GetComponent<VantoEngine::UI::Image>();
    background->set_sprite(sprite);
    auto* row = button->get_gameObject()->AddComponent<ProvinceTableRow>();
    // The row gets the background and both colours, since the template belongs to no province and
    // a row's colour depends on the owner of the province it shows.
    row->ownerTint = background;
    row->playerTint = Theme::kProvinceTablesPlayerRowColour;
    row->otherTint = Theme::kProvinceTablesRowColour;
    VantoEngine::Transform* inside = button->get_transform();
    std::vector<VantoEngine::Rect> cells;
    float x = 0.0f;
    for (float cell : Theme::kProvinceTablesColumns)
    {
        // Each cell is inset by 4 on both sides while x advances by the full width. With columns
        // 100 and 80 wide, the first text spans 4 to 96 and the second 104 to 176, leaving 8
        // between neighbours.
        cells.push_back({x + 4.0f, 0.0f, cell - 8.0f, height});
        x += cell;
    }
    row->placeAndNameText = InertLabel("Name", inside, cells[0]);
    // The owner's cell holds two things: a flag 24 wide, then the name from 28 on, which leaves a
    // gap of 4. The name's width shrinks by the same 28, so its right edge stays that of the cell.
    row->ownerFlag = Panel("Flag", inside, {cells[1].get_x(), 4.0f, 24.0f, height - 8.0f}, Theme::kTextColour, sprite);
    // The flag lies over the button; as a raycast target it would be the graphic hit there.
    row->ownerFlag->set_raycastTarget(false);
    row->ownerNameText =
        InertLabel("Owner", inside, {cells[1].get_x() + 28.0f, 0.0f, cells[1].get_width() - 28.0f, height});
    row->figureAText = InertLabel("Economy", inside, cells[2]);
    row->figureBText = InertLabel("Population", inside, cells[3]);
    row->percentText = InertLabel("Stability", inside, cells[4]);
    row->countText = InertLabel("Level", inside, cells[5]);
    row->infoCountText = InertLabel("Weight", inside, cells[6]);
    row->categoryText = InertLabel("Region", inside, cells[7]);
    // Figures align right so that their digits line up down the column; the name, owner and region
    // keep the label's own alignment.
    for (VantoEngine::UI::Text* text :
         {row->figureAText, row->figureBText, row->percentText, row->countText, row->infoCountText})
        text->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    Bind(button, row, "OnClick");
    // The template stays in the panel as a hidden object. Left active, it would show as a stray
    // row without a province.
    button->get_gameObject()->SetActive(false);
    return row;
}

// Makes one scrolling table and returns its component. Table is the list class to attach, so the
// table of all provinces and the player's own share this layout and differ only in that class.
template <class Table>
Table* ProvinceTablesTable(const char* name, VantoEngine::Transform* panel, VantoEngine::Rect rect,
                           ProvinceTableRow* prefab)
{
    VantoEngine::GameObject* rows = VerticalScrollArea(name, "Rows", panel, rect);
    auto* layout = rows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    // A grid held to one column is a vertical list; the cell size then gives every row the full
    // width and the theme's height.
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    layout->set_constraintCount(1);
    layout->set_cellSize({rect.get_width(), Theme::kProvinceTablesRowHeight});
    layout->set_spacing({0.0f, 2.0f});
    layout->set_startCorner(VantoEngine::UI::GridCorner::UpperLeft);
    // The table sits on the viewport: hiding it hides its rows.
    auto* table = rows->get_transform()->get_parent()->get_gameObject()->AddComponent<Table>();
    table->rowParent = rows->get_transform();
    table->rowPrefab = prefab;
    // The distance from one row's top to the next, not the height of a row: the 2 added here must
    // stay equal to the layout's vertical spacing above.
    table->rowHeight = Theme::kProvinceTablesRowHeight + 2.0f;
    return table;
}
} // namespace

// Lays the window out from the top down, with y growing upwards: title and tabs, then the headers,
// then the two tables in the space left. The window component is made first because the buttons
// bind to it and the headers and tables are stored in its fields.
void ProvincesBuilder::BuildProvinceTablesWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::ProvinceTablesRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kProvinceTablesMargin;
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<ProvinceTablesWindow>("ProvinceTablesWindow", canvas, area, Theme::kWindowColour,
                                                        sprite, &panel);
    const float top = height - margin - Theme::kProvinceTablesTitleHeight;
    KeyedCaption(panel, {margin, top, 240.0f, Theme::kProvinceTablesTitleHeight}, Keys::kProvinceTablesTitleKey);
    const float tab = Theme::kProvinceTablesTabWidth;
    // The title ends at margin + 240, so the first tab starts 20 after it. The second starts at
    // 268 plus a tab's width, which leaves 8 between the tabs. The handlers are given by name and
    // must match the methods the window registers.
    CaptionedButton("All", Keys::kProvinceTablesAllKey, panel,
                    {margin + 260.0f, top, tab, Theme::kProvinceTablesTitleHeight}, window, "ShowAll", sprite);
    CaptionedButton("Own", Keys::kProvinceTablesOwnKey, panel,
                    {margin + 268.0f + tab, top, tab, Theme::kProvinceTablesTitleHeight}, window, "ShowOwn", sprite);
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");

    const float listWidth = width - 2.0f * margin;
    const float headerY = top - margin - Theme::kProvinceTablesHeaderHeight;
    VantoEngine::GameObject* headers = RectObject("Headers", panel);
    Place(headers, {margin, headerY, listWidth, Theme::kProvinceTablesHeaderHeight});
    float x = 0.0f;
    for (size_t i = 0; i < std::size(kProvinceTablesColumns); ++i)
    {
        const ProvinceTablesColumn& column = kProvinceTablesColumns[i];
        const float cell = Theme::kProvinceTablesColumns[i];
        // Headers are added in array order, so an index into window->headers is also a position on
        // screen. The header is 2 narrower than its column, which leaves a gap without shifting
        // the next one.
        window->headers->Add(SortHeaderButton(column.name, column.key, headers->get_transform(),
                                              {x, 0.0f, cell - 2.0f, Theme::kProvinceTablesHeaderHeight}, column.column,
                                              sprite));
        x += cell;
    }
    ProvinceTableRow* prefab = ProvinceTablesRowTemplate(panel, listWidth, sprite);
    // The rows start one margin above the bottom and end one margin below the headers: with a
    // margin of 10 and headerY at 400, they are 380 high and reach 390.
    const VantoEngine::Rect rows{margin, margin, listWidth, headerY - 2.0f * margin};
    window->allTable = ProvinceTablesTable<ProvinceTableList>("AllProvinces", panel, rows, prefab);
    window->ownTable = ProvinceTablesTable<PlayerProvinceTableList>("OwnProvinces", panel, rows, prefab);
    // Both tables fill the same rectangle, so only one may be active. Hiding the player's own
    // agrees with the window's showsOwn, which starts false.
    window->ownTable->get_gameObject()->SetActive(false);
}

// Adds the button that opens the window to the HUD's canvas. The icon's sprite is also appended to
// icons, so the caller's list holds it as well as the picture.
void ProvincesBuilder::BuildProvinceListButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                               std::vector<VantoEngine::Sprite*>& icons)
{
    const float size = Theme::kListButtonSize;
    VantoEngine::UI::Button* button =
        PushButton("ProvinceListButton", hudCanvas, {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
    // Replaces the placeholder position given to PushButton: the button takes the first list
    // button's place, anchored to the far end on both axes.
    PlaceAnchored(button->get_gameObject(), Theme::ListButtonRect(0), {Keep::End, Keep::End});
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* opener = button->get_gameObject()->AddComponent<ProvinceListButton>();
    Bind(button, opener, "OnClick");
    const float inset = Theme::kToggleIconInset;
    VantoEngine::UI::Image* picture =
        Panel("Icon", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
              Theme::kTextColour, icons.emplace_back(IconSprite(Icon::Political)));
    // The picture covers most of the button and must not be the target of its clicks.
    picture->set_raycastTarget(false);
}
} // namespace Game::Authoring
