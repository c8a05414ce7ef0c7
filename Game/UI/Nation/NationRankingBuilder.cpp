// The nation ranking's window (its table, column headers and the template of its rows), and the HUD
// button that opens it.

#include <iterator>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Authoring/SortHeaderButtons.h"
#include "Game/UI/Nation/NationBuilder.h"
#include "Game/UI/Nation/NationRankingWindow.h"
#include "Game/UI/Nation/NationTableList.h"
#include "Game/UI/Nation/NationTheme.h"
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
// One figure column: name becomes the object name of both the header and the row's text, while key
// is the text key that the header uses.
struct NationRankingColumn
{
    const char* name;
    const char* key;
};

// The figure columns in the table's column order (the name column leads, its header sorting key 9).
constexpr NationRankingColumn kNationRankingColumns[] = {
    {"Warmonger", Keys::kNationRankingWarmongerKey},       {"Stage", Keys::kNationRankingStageKey},
    {"Population", Keys::kNationRankingPopulationKey},     {"Stock", Keys::kNationRankingStockKey},
    {"SpecialUnits", Keys::kNationRankingSpecialUnitsKey}, {"Economy", Keys::kNationRankingEconomyKey},
    {"Provinces", Keys::kNationRankingProvincesKey},       {"Balance", Keys::kNationRankingBalanceKey},
    {"Culture", Keys::kNationRankingCultureKey},
};

} // namespace

// Builds a table row whose root is the button itself, so the whole row takes the tap. The name
// comes first, then, if withFigures is set, one text for each entry of kNationRankingColumns. The
// row is returned inactive, and whoever shows it or a clone of it has to activate it.
NationTableRow* NationBuilder::BuildNationRow(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite,
                                              bool withFigures)
{
    const float height = Theme::kNationRankingRowHeight;
    VantoEngine::UI::Button* button =
        PushButton("NationRow", parent, {0.0f, 0.0f, width, height}, Theme::kNationRankingRowColour);
    auto* background = button->GetComponent<VantoEngine::UI::Image>();
    background->set_sprite(sprite);
    auto* row = button->get_gameObject()->AddComponent<NationTableRow>();
    row->tint = background;
    // The row gets both colours and the image to tint, so it can be coloured for whichever nation
    // it holds. The player colour has to be set here, as the button starts with the ordinary one.
    row->playerTint = Theme::kNationRankingPlayerRowColour;
    row->otherTint = Theme::kNationRankingRowColour;
    VantoEngine::Transform* inside = button->get_transform();
    row->placeNameText = InertLabel("Name", inside, {4.0f, 0.0f, Theme::kNationRankingNameWidth - 8.0f, height});
    float x = Theme::kNationRankingNameWidth;
    // Without withFigures the condition fails at once and the row keeps just its name. The 4-unit
    // inset on both sides of a cell, 8 in all, keeps neighbouring texts apart.
    for (size_t i = 0; withFigures && i < std::size(kNationRankingColumns); ++i)
    {
        VantoEngine::UI::Text* text = InertLabel(kNationRankingColumns[i].name, inside,
                                                 {x + 4.0f, 0.0f, Theme::kNationRankingFigureWidth - 8.0f, height});
        text->set_alignment(VantoEngine::TextAnchor::MiddleRight);
        // The order of adding matters: a text's index here equals the column number its header
        // sends, 0 for Warmonger up to 8 for Culture.
        row->figureTexts->Add(text);
        x += Theme::kNationRankingFigureWidth;
    }
    Bind(button, row, "OnClick");
    button->get_gameObject()->SetActive(false);
    return row;
}

// Places the parts from the top down, title, headers, then the list in the space that is left, and
// hands the headers and the table to the window, which connects them when it registers with the
// panel manager.
void NationBuilder::BuildNationRankingWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::NationRankingRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kNationRankingMargin;
    VantoEngine::Transform* panel = nullptr;
    auto* window =
        WindowWithRoot<NationRankingWindow>("NationRankingWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    const float top = height - margin - Theme::kNationRankingTitleHeight;
    KeyedCaption(panel, {margin, top, 240.0f, Theme::kNationRankingTitleHeight}, Keys::kNationRankingTitleKey);
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");

    const float listWidth = width - 2.0f * margin;
    const float headerY = top - margin - Theme::kNationRankingHeaderHeight;
    const float headerHeight = Theme::kNationRankingHeaderHeight;
    VantoEngine::GameObject* headers = RectObject("Headers", panel);
    Place(headers, {margin, headerY, listWidth, headerHeight});
    // The name header is first in the list but sends kNameColumn, not 0. A header's position in
    // window->headers is therefore one more than its column number for the figures, and the two
    // must not be mixed up.
    window->headers->Add(SortHeaderButton("Name", Keys::kNationRankingNameKey, headers->get_transform(),
                                          {0.0f, 0.0f, Theme::kNationRankingNameWidth - 2.0f, headerHeight},
                                          NationTableList::kNameColumn, sprite));
    // Starts at the same offset and moves by the same step as the cells in BuildNationRow, which
    // keeps headers above their figures. A change to the stepping in one loop has to be made in
    // the other.
    float x = Theme::kNationRankingNameWidth;
    for (size_t i = 0; i < std::size(kNationRankingColumns); ++i)
    {
        window->headers->Add(SortHeaderButton(
            kNationRankingColumns[i].name, kNationRankingColumns[i].key, headers->get_transform(),
            {x, 0.0f, Theme::kNationRankingFigureWidth - 2.0f, headerHeight}, static_cast<int32_t>(i), sprite));
        x += Theme::kNationRankingFigureWidth;
    }
    // The list starts one margin above the panel's bottom. Taking two margins off headerY ends it
    // one margin below the headers.
    VantoEngine::GameObject* rows =
        VerticalScrollArea("Nations", "Rows", panel, {margin, margin, listWidth, headerY - 2.0f * margin});
    auto* layout = rows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    layout->set_constraintCount(1);
    layout->set_cellSize({listWidth, Theme::kNationRankingRowHeight});
    layout->set_spacing({0.0f, 2.0f});
    layout->set_startCorner(VantoEngine::UI::GridCorner::UpperLeft);
    auto* table = rows->AddComponent<NationTableList>();
    table->rowParent = rows->get_transform();
    // The template hangs under the panel and not under rows, so the grid does not reserve a cell
    // for it. Its width equals the grid's cell width.
    table->rowPrefab = BuildNationRow(panel, listWidth, sprite, true);
    // This is the distance from one row to the next, the cell height plus the 2 units of grid
    // spacing set above; the two have to change together.
    table->rowHeight = Theme::kNationRankingRowHeight + 2.0f;
    window->table = table;
}

// Builds the HUD button whose click reaches NationRankingButton::OnClick. The new icon sprite is
// also added to the caller's icons list.
void NationBuilder::BuildNationRankingButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                             std::vector<VantoEngine::Sprite*>& icons)
{
    const float size = Theme::kListButtonSize;
    // The zero position is provisional, as PlaceAnchored gives the button its real rectangle next.
    VantoEngine::UI::Button* button =
        PushButton("NationRankingButton", hudCanvas, {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
    PlaceAnchored(button->get_gameObject(), Theme::ListButtonRect(1), {Keep::End, Keep::End});
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* opener = button->get_gameObject()->AddComponent<NationRankingButton>();
    Bind(button, opener, "OnClick");
    const float inset = Theme::kToggleIconInset;
    // emplace_back returns the element just added, so the same sprite is recorded in icons and
    // drawn here. Taking the inset off twice centres the picture in the button.
    VantoEngine::UI::Image* picture =
        Panel("Icon", button->get_transform(), {inset, inset, size - 2.0f * inset, size - 2.0f * inset},
              Theme::kTextColour, icons.emplace_back(IconSprite(Icon::Star)));
    // The icon is left out of hit testing, so a tap on it lands on the button's face.
    picture->set_raycastTarget(false);
}
} // namespace Game::Authoring
