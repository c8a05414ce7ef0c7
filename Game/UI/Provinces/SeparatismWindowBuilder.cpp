// The separatism window: its header band with the calm-all button, and the template of its rows.

#include "Game/Data/Keys.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Provinces/ProvincesBuilder.h"
#include "Game/UI/Provinces/ProvincesTheme.h"
#include "Game/UI/Provinces/SeparatismWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// Builds one row from left to right and hands it back switched off, with its label, button and
// marker fields pointing at the objects made here. The width sizes only the background: the
// columns are fixed, so 1.5 swatches, the name, the culture, two buttons, three cost widths and
// eight gaps of 6 (48) have to fit within it.
SeparatismListItem* SeparatismRowTemplate(VantoEngine::Transform* parent, float width, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kSeparatismRowHeight;
    const float gap = 6.0f;
    VantoEngine::UI::Image* background =
        Panel("SeparatismRow", parent, {0.0f, 0.0f, width, height}, Theme::kSeparatismRowColour, sprite);
    VantoEngine::GameObject* object = background->get_gameObject();
    VantoEngine::Transform* at = object->get_transform();
    auto* row = object->AddComponent<SeparatismListItem>();
    // The running left edge of the next column. Each column adds its own width plus one gap, so
    // widening one shifts all those after it.
    float x = gap;
    const float swatch = Theme::kSeparatismSwatch;
    // Centred vertically: in a row 40 high, a swatch of 20 starts at y = 10.
    row->levelColour = Panel("Level", at, {x, (height - swatch) / 2.0f, swatch, swatch}, Theme::kTextColour, sprite);
    x += swatch + gap;
    // The province's name glides the map to it.
    VantoEngine::UI::Button* focus =
        PushButton("Focus", at, {x, 0.0f, Theme::kSeparatismNameWidth, height}, Theme::kSeparatismRowColour);
    focus->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // The handler is bound by its name as text, so renaming the method on the row class means
    // changing the string here too. The same goes for the other buttons.
    Bind(focus, row, "FocusProvince");
    row->provinceLabel =
        InertLabel("Province", focus->get_transform(), {0.0f, 0.0f, Theme::kSeparatismNameWidth, height});
    x += Theme::kSeparatismNameWidth + gap;
    row->cultureLabel = InertLabel("Culture", at, {x, 0.0f, Theme::kSeparatismCultureWidth, height});
    x += Theme::kSeparatismCultureWidth + gap;
    VantoEngine::UI::Button* calm =
        CaptionedButton("Calm", Keys::kSeparatismCalmKey, at, {x, 4.0f, Theme::kSeparatismButtonWidth, height - 8.0f},
                        row, "CalmDown", sprite);
    row->calmButton = calm;
    x += Theme::kSeparatismButtonWidth + gap;
    row->calmCostLabel = InertLabel("CalmCost", at, {x, 0.0f, Theme::kSeparatismCostWidth, height});
    x += Theme::kSeparatismCostWidth + gap;
    // While the conversion is idle its two costs; while it runs its days and progress.
    const float costs = 2.0f * Theme::kSeparatismCostWidth;
    // The two costs hang under one object so that they can be hidden together. Their positions are
    // relative to it, hence the first starts at 0 and not at x.
    VantoEngine::GameObject* idle = RectObject("Idle", at);
    Place(idle, {x, 0.0f, costs, height});
    row->idleGroup = idle;
    row->costLabel = InertLabel("Cost", idle->get_transform(), {0.0f, 0.0f, Theme::kSeparatismCostWidth, height});
    row->secondCostLabel = InertLabel("SecondCost", idle->get_transform(),
                                      {Theme::kSeparatismCostWidth, 0.0f, Theme::kSeparatismCostWidth, height});
    // Takes the same x and width as the idle costs, because only one of the two displays is meant
    // to be seen at a time; x therefore advances once for both. The bar and the days label are not
    // children of the idle group, so switching that off leaves them alone.
    VantoEngine::UI::Image* progress =
        Panel("Progress", at, {x, 4.0f, costs, 6.0f}, Theme::kSeparatismProgressColour, sprite);
    // A filled image can draw just a fraction of its width, which is how the bar shows progress.
    progress->set_type(VantoEngine::UI::ImageType::Filled);
    progress->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    progress->set_raycastTarget(false);
    row->progressImage = progress;
    // Starts at y = 10, where the bar ends (4 + 6), so the text sits above it.
    row->daysLabel = InertLabel("Days", at, {x, 10.0f, costs, height - 10.0f});
    x += costs + gap;
    row->conversionButton =
        CaptionedButton("Convert", Keys::kSeparatismConvertKey, at,
                        {x, 4.0f, Theme::kSeparatismButtonWidth, height - 8.0f}, row, "OnConversionClicked", sprite);
    x += Theme::kSeparatismButtonWidth + gap;
    VantoEngine::UI::Image* foreign = Panel("Foreign", at, {x, (height - swatch) / 2.0f, swatch / 2.0f, swatch},
                                            Theme::kSeparatismForeignColour, sprite);
    foreign->set_raycastTarget(false);
    row->foreignMarker = foreign->get_gameObject();
    object->SetActive(false);
    return row;
}
} // namespace

// Lays the window out from the top edge down, with y counted from the bottom: title, tinted header
// band, then the list in what remains. With a height of 600, a margin of 10 and a header of 40,
// the title starts at 550, the band at 500, and the list runs from 10 to 490.
void ProvincesBuilder::BuildSeparatismWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::SeparatismRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = Theme::kSeparatismMargin;
    const float header = Theme::kSeparatismHeaderHeight;
    // Filled in by the call below; everything inside the window is parented to it.
    VantoEngine::Transform* panel = nullptr;
    auto* window =
        WindowWithRoot<SeparatismWindow>("SeparatismWindow", canvas, area, Theme::kWindowColour, sprite, &panel);
    window->headerFormatKey = scriptrt::StringNew(Keys::kSeparatismHeaderKey);
    const float top = height - margin - header;
    KeyedCaption(panel, {margin, top, width - 2.0f * margin, header}, Keys::kSeparatismTitleKey);
    CornerCloseButton(panel, {width, height}, sprite, window, "Hide");
    const float band = top - margin - header;
    VantoEngine::UI::Image* tint =
        Panel("Header", panel, {margin, band, width - 2.0f * margin, header}, Theme::kTextColour, sprite);
    window->headerColour = tint;
    const float buttonWidth = Theme::kSeparatismButtonWidth + 20.0f;
    // The label takes what the button and the cost leave. For a width of 800, margin 10, button
    // 120 and cost 60 it gets 570; the button then starts at 590 and the cost at 720, ending at
    // 780, exactly the band's right edge.
    const float labelWidth = width - 2.0f * margin - buttonWidth - Theme::kSeparatismCostWidth - 3.0f * margin;
    window->headerLabel = InertLabel("Level", tint->get_transform(), {margin, 0.0f, labelWidth, header});
    window->headerLabel->set_color(Theme::kRunCaptionColour);
    VantoEngine::UI::Button* calmAll =
        CaptionedButton("CalmAll", Keys::kSeparatismCalmAllKey, tint->get_transform(),
                        {2.0f * margin + labelWidth, 4.0f, buttonWidth, header - 8.0f}, window, "CalmAll", sprite);
    // The object is kept, not the button component, since the window hides it whole. The cost
    // label is its sibling and does not disappear with it.
    window->calmAllButton = calmAll->get_gameObject();
    window->calmAllCostLabel =
        InertLabel("CalmAllCost", tint->get_transform(),
                   {3.0f * margin + labelWidth + buttonWidth, 0.0f, Theme::kSeparatismCostWidth, header});
    window->calmAllCostLabel->set_color(Theme::kRunCaptionColour);

    const float listWidth = width - 2.0f * margin;
    // More separatist provinces than the window has rows: they scroll.
    VantoEngine::GameObject* rows =
        VerticalScrollArea("Entries", "Rows", panel, {margin, margin, listWidth, band - 2.0f * margin});
    auto* layout = rows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    layout->set_constraintCount(1);
    // Matches the size the row template is built with; change both together, or the columns no
    // longer fit their cell.
    layout->set_cellSize({listWidth, Theme::kSeparatismRowHeight});
    layout->set_spacing({0.0f, 2.0f});
    layout->set_startCorner(VantoEngine::UI::GridCorner::UpperLeft);
    window->listContainer = rows;
    // Parented to the panel and not to the list, so the grid gives the template no cell and the
    // list's children are rows only.
    window->itemPrefab = SeparatismRowTemplate(panel, listWidth, sprite);
}
} // namespace Game::Authoring
