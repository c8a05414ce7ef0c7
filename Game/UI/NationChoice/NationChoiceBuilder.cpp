// The nation choice window: the list panel with the scenarios, the nation rows and the rating stars, the
// variants, and the back and play buttons, over the map.

#include <tuple>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/TouchAdapter.h"
#include "Game/UI/Foundation/WindowEdge.h"
#include "Game/UI/Nation/OpenNationCustomisationButton.h"
#include "Game/UI/NationChoice/BriefingToggle.h"
#include "Game/UI/NationChoice/NationBriefingPanel.h"
#include "Game/UI/NationChoice/NationChoiceTheme.h"
#include "Game/UI/NationChoice/NationChoiceWindow.h"
#include "Game/UI/NationChoice/NationEntry.h"
#include "Game/UI/NationChoice/NationVariantPanel.h"
#include "Game/UI/NationChoice/ObjectiveSetItem.h"
#include "Game/UI/NationChoice/ObjectiveSetPanel.h"
#include "Game/UI/NationChoice/RankStars.h"
#include "Game/UI/NationChoice/ScenarioEntry.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/ToggleGroup.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/ContentSizeFitter.h"
#include "UILibrary/Layout/GridLayoutGroup.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// Builds one rating row: a holder carrying the Stars component and three star pictures added to
// its list. Each star is a square as high as the row, and the next begins 4 further on, so a row
// 20 high has stars at x 0, 24 and 48, ending at 68. The row's width plays no part in this; a
// rectangle narrower than three heights plus 8 lets the last star stick out.
template <class Stars>
Stars* StarRow(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* row = RectObject(name, parent);
    Place(row, rect);
    auto* stars = row->AddComponent<Stars>();
    stars->usePlayerNation = false;
    for (int i = 0; i < 3; ++i)
        stars->stars->Add(Panel("Star", row->get_transform(),
                                {i * (rect.get_height() + 4.0f), 0.0f, rect.get_height(), rect.get_height()},
                                Theme::kToggleOnColour, sprite)
                              ->get_gameObject());
    return stars;
}

// The briefing panel: title, the toggles' row with their prototype asleep in it, the text under them. The
// content hides while no nation is focused.
void BriefingPanel(VantoEngine::Transform* parent, VantoEngine::Vector2 panelSize, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect whole = Theme::ChoiceBriefingRect();
    VantoEngine::GameObject* holder = RectObject("BriefingPanel", parent);
    PlaceAnchored(holder, whole, {Keep::End, Keep::End}, panelSize);
    // The component sits on the holder while contentObject is a child of it. Hiding the content
    // therefore leaves the component's own object active, so its per-frame update still runs and
    // can bring the content back.
    auto* panel = holder->AddComponent<NationBriefingPanel>();
    VantoEngine::UI::Image* back =
        Panel("Content", holder->get_transform(), {0.0f, 0.0f, whole.get_width(), whole.get_height()},
              Theme::kWindowColour, sprite);
    VantoEngine::Transform* content = back->get_transform();
    panel->contentObject = back->get_gameObject();
    const float inset = Theme::kChoiceBriefingInset;
    const float inner = whole.get_width() - 2.0f * inset;
    // The layout works downward from the top edge, with y growing upward: title, then toggles,
    // then text. Each block's y is derived from the one above it, so a change to the title's
    // height moves everything below and is paid for by the text's height.
    const float titleY = whole.get_height() - inset - Theme::kChoiceBriefingTitleHeight;
    panel->titleText = InertLabel("Title", content, {inset, titleY, inner, Theme::kChoiceBriefingTitleHeight});
    const float gap = Theme::kChoiceBriefingToggleGap;
    // A number of rows has one gap fewer than rows, hence the gap taken off at the end: two rows
    // of 40 with a gap of 4 need 2 * 44 - 4 = 84.
    const float rowsHeight =
        static_cast<float>(Theme::kChoiceBriefingToggleRows) * (Theme::kChoiceBriefingToggleHeight + gap) - gap;
    const float rowY = titleY - 4.0f - rowsHeight;
    VantoEngine::GameObject* row = RectObject("Toggles", content);
    Place(row, {inset, rowY, inner, rowsHeight});
    auto* grid = row->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    // The cells have the same size as the prototype's rectangle further down. The icon and label
    // inside the prototype are placed for that size, so the two must change together.
    grid->set_cellSize({Theme::kChoiceBriefingToggleWidth, Theme::kChoiceBriefingToggleHeight});
    grid->set_spacing({gap, gap});
    panel->toggleGroup = row->AddComponent<VantoEngine::UI::ToggleGroup>();
    panel->toggleParent = row->get_transform();
    // The text scrolls under the toggles, its bar at the right; the bar is a mouse's (a finger drags the
    // text), so it goes where touch input is used.
    const float bodyHeight = rowY - 4.0f - inset;
    // The bar's width is taken out of the text's, not laid over it: the text ends exactly where
    // the bar begins, at inset + textWidth.
    const float textWidth = inner - Theme::kChoiceBriefingScrollbarWidth;
    // What comes back is the scrolled content, not the visible area around it. The ScrollRect is
    // on its parent, which is why the bar is attached through get_parent() below.
    VantoEngine::GameObject* body = VerticalScrollArea("Body", "Text", content, {inset, inset, textWidth, bodyHeight});
    StackOfOwnSizes<VantoEngine::UI::VerticalLayoutGroup>(body);
    panel->bodyText = InertLabel("Body", body->get_transform(), {0.0f, 0.0f, textWidth, bodyHeight});
    panel->bodyText->set_alignment(VantoEngine::TextAnchor::UpperLeft);
    // The fitter gives the label the height its text needs, so the bodyHeight it was created with
    // is only a starting value. A text longer than the area makes the label taller, and that extra
    // height is what scrolls.
    panel->bodyText->get_gameObject()->AddComponent<VantoEngine::UI::ContentSizeFitter>()->set_verticalFit(
        VantoEngine::UI::FitMode::PreferredSize);
    VantoEngine::GameObject* bar = VantoEngine::UI::ControlFactory::CreateScrollbar(FactoryResources(sprite));
    bar->set_name(scriptrt::StringNew("Scrollbar"));
    // The factory makes the bar without a parent. It has to be under the content before Place,
    // since the rectangle given there is in the content's coordinates; false keeps the bar from
    // holding on to its former world position.
    bar->get_transform()->SetParent(content, false);
    Place(bar, {inset + textWidth, inset, Theme::kChoiceBriefingScrollbarWidth, bodyHeight});
    panel->scrollbar = bar->GetComponent<VantoEngine::UI::Scrollbar>();
    panel->scrollbar->ChangeDirection(VantoEngine::UI::ScrollbarDirection::Upward, false);
    body->get_transform()->get_parent()->GetComponent<VantoEngine::UI::ScrollRect>()->set_verticalBar(panel->scrollbar);
    auto* adapter = bar->AddComponent<TouchAdapter>();
    adapter->desktopBehaviours->Add(panel->scrollbar);
    // With this set the bar can disappear at run time, so code that uses the panel's scrollbar
    // must allow for its absence.
    adapter->removeWhenUnused = true;

    const VantoEngine::Rect cell{0.0f, 0.0f, Theme::kChoiceBriefingToggleWidth, Theme::kChoiceBriefingToggleHeight};
    VantoEngine::GameObject* prototype = RectObject("BriefingToggle", row->get_transform());
    Place(prototype, cell);
    VantoEngine::UI::Image* face = prototype->AddComponent<VantoEngine::UI::Image>();
    face->set_sprite(sprite);
    face->set_color(Theme::kButtonColour);
    auto* toggle = prototype->AddComponent<VantoEngine::UI::Toggle>();
    // The face is the toggle's reacting surface. The mark and the icon laid over it are taken out
    // of hit-testing below, so a tap anywhere on the toggle lands on the face.
    toggle->set_targetGraphic(face);
    VantoEngine::UI::Image* onMark =
        Panel("On", prototype->get_transform(), {0.0f, 0.0f, cell.get_width(), Theme::kChoiceBriefingOnMarkHeight},
              Theme::kToggleOnColour, sprite);
    onMark->set_raycastTarget(false);
    // The toggle shows this graphic while it is on and hides it while it is off, so no other code
    // has to switch the mark.
    toggle->m_Graphic = onMark;
    auto* shown = prototype->AddComponent<BriefingToggle>();
    shown->toggle = toggle;
    // The icon is a square with 8 free below and 4 above, and the mark runs along the bottom edge
    // from y 0. In a cell of 160 by 44 the side is 32; the label then starts at 40, 4 past the
    // icon, and is 118 wide, which leaves 2 at the right edge.
    const float iconSide = cell.get_height() - 12.0f;
    shown->icon =
        Panel("Icon", prototype->get_transform(), {4.0f, 8.0f, iconSide, iconSide}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    shown->icon->set_raycastTarget(false);
    shown->label = InertLabel("Label", prototype->get_transform(),
                              {iconSide + 8.0f, 4.0f, cell.get_width() - iconSide - 10.0f, cell.get_height() - 8.0f});
    shown->label->set_fontSize(Theme::kChoiceBriefingToggleFontSize);
    shown->label->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    // A copy of an inactive object starts inactive as well, so whoever clones the prototype has to
    // switch the copy on.
    prototype->SetActive(false);
    // The prefab is an object of this very row, not a separate asset. Code that counts or clears
    // the children of toggleParent must leave it out, or there is nothing left to clone.
    panel->togglePrefab = shown;
}

// The objective-set choice: the toggles' row with their prototype asleep in it, the chosen set's title and
// description under it. The content hides while no nation is focused.
void ObjectiveSetChoice(VantoEngine::Transform* parent, VantoEngine::Vector2 panelSize, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect whole = Theme::ChoiceObjectiveSetRect();
    VantoEngine::GameObject* holder = RectObject("ObjectiveSetPanel", parent);
    // Of the two anchors the first is horizontal and the second vertical, where Start is the
    // bottom: this panel stays centred at the lower edge when the screen's shape differs from the
    // reference.
    PlaceAnchored(holder, whole, {Keep::Centre, Keep::Start}, panelSize);
    auto* panel = holder->AddComponent<ObjectiveSetPanel>();
    VantoEngine::GameObject* content = RectObject("Content", holder->get_transform());
    // Unlike the briefing's content this is a bare rectangle with no coloured panel, so no
    // background is added behind the items and the texts.
    Place(content, {0.0f, 0.0f, whole.get_width(), whole.get_height()});
    panel->contentObject = content;
    const float inset = Theme::kChoiceObjectiveSetInset;
    const float inner = whole.get_width() - 2.0f * inset;
    const float rowY = whole.get_height() - inset - Theme::kChoiceObjectiveSetToggleHeight;
    VantoEngine::GameObject* row = RectObject("Items", content->get_transform());
    Place(row, {inset, rowY, inner, Theme::kChoiceObjectiveSetToggleHeight});
    auto* grid = row->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    grid->set_cellSize({Theme::kChoiceObjectiveSetToggleWidth, Theme::kChoiceObjectiveSetToggleHeight});
    // The row is one toggle high and has no vertical spacing: it is meant for a single line of
    // items. An item too many for the width would wrap down onto the title and the description.
    grid->set_spacing({4.0f, 0.0f});
    panel->toggleGroup = row->AddComponent<VantoEngine::UI::ToggleGroup>();
    panel->itemParent = row->get_transform();
    // One inset lies below the texts and one between them and the toggles. With a height of 100,
    // an inset of 8 and toggles of 40, rowY is 52 and the texts are 36 high, from 8 to 44.
    const float textHeight = rowY - 2.0f * inset;
    panel->titleText =
        InertLabel("Title", content->get_transform(), {inset, inset, Theme::kChoiceObjectiveSetTitleWidth, textHeight});
    const float textX = inset + Theme::kChoiceObjectiveSetTitleWidth + 4.0f;
    // inner + inset is the right edge the text may reach, so the width is that edge less textX.
    // For a panel 400 wide with an inset of 8 and a title of 100, textX is 112 and the width 280,
    // ending at 392.
    panel->descriptionText =
        InertLabel("Description", content->get_transform(), {textX, inset, inner - textX + inset, textHeight});
    panel->descriptionText->set_alignment(VantoEngine::TextAnchor::MiddleLeft);

    const VantoEngine::Rect cell{0.0f, 0.0f, Theme::kChoiceObjectiveSetToggleWidth,
                                 Theme::kChoiceObjectiveSetToggleHeight};
    VantoEngine::GameObject* prototype = RectObject("ObjectiveSetItem", row->get_transform());
    Place(prototype, cell);
    VantoEngine::UI::Image* face = prototype->AddComponent<VantoEngine::UI::Image>();
    face->set_sprite(sprite);
    face->set_color(ObjectiveSetItem::kOpenFace);
    auto* toggle = prototype->AddComponent<VantoEngine::UI::Toggle>();
    toggle->set_targetGraphic(face);
    VantoEngine::UI::Image* check = Panel("Check", prototype->get_transform(),
                                          {0.0f, 0.0f, cell.get_width(), Theme::kChoiceObjectiveSetCheckHeight},
                                          ObjectiveSetItem::kOpenCheck, sprite);
    check->set_raycastTarget(false);
    toggle->m_Graphic = check;
    auto* item = prototype->AddComponent<ObjectiveSetItem>();
    item->toggle = toggle;
    const float pictureSide = cell.get_height() - 12.0f;
    item->picture = Panel("Picture", prototype->get_transform(), {4.0f, 8.0f, pictureSide, pictureSide},
                          {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    item->picture->set_raycastTarget(false);
    item->label =
        InertLabel("Label", prototype->get_transform(),
                   {pictureSide + 8.0f, 4.0f, cell.get_width() - pictureSide - 10.0f, cell.get_height() - 8.0f});
    // The face is white, or the filter's locked colour: the title is written in the window's dark colour.
    item->label->set_color(Theme::kWindowColour);
    prototype->SetActive(false);
    panel->itemPrefab = item;
}
} // namespace

// Builds the whole window under the parent and returns it with its prototypes and references
// filled in. Siblings are drawn in the order they are created, later ones over earlier ones, so
// the backgrounds must be made before what stands on them. The star sprite goes to the two rating
// rows alone; all other pictures start with the general one.
NationChoiceWindow* MenuBuilder::BuildNationChoiceWindow(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite,
                                                         VantoEngine::Sprite* star)
{
    VantoEngine::Transform* panel = nullptr;
    auto* window = WindowWithRoot<NationChoiceWindow>("NationChoiceWindow", parent, Theme::ChoicePanelRect(),
                                                      Theme::kWindowColour, sprite, &panel);
    // Over the whole screen; in it the scenarios keep to the top left, the nation grid
    // and what rates the focused nation to the top middle, the back and play buttons to their bottom corners.
    PlaceAnchored(panel->get_gameObject(), Theme::ChoicePanelRect(), {Keep::Span, Keep::Span});
    // The reference size of the panel, against which the anchored placements of its children are
    // worked out. It must come from the same rectangle as the panel itself, or the children shift.
    const VantoEngine::Vector2 panelSize{Theme::ChoicePanelRect().get_width(), Theme::ChoicePanelRect().get_height()};
    // The map shows through the panel and takes its taps (a province picks its nation); only the HUD's two
    // strips, at the top and the bottom, are covered, so that none of its controls shows or acts before play.
    auto* clear = panel->GetComponent<VantoEngine::UI::Image>();
    clear->set_color({0.0f, 0.0f, 0.0f, 0.0f});
    // Clearing the colour is not enough: a fully transparent image still takes taps, and the map
    // beneath would get none.
    clear->set_raycastTarget(false);
    // The edge is removed at once, not at the end of the frame, so the window is never handed back
    // with a border around its see-through panel.
    VantoEngine::Object::DestroyImmediate(panel->GetComponent<WindowEdge>());
    // The strip reaches from the top of the choice's content to the top of the screen: with a
    // reference height of 768 and content ending at 700 it is 68 high. Both strips span the width,
    // so a wider screen uncovers nothing at the sides. Their images are not taken out of
    // hit-testing as the panel's is, which lets them stop taps.
    const VantoEngine::Rect topStrip{0.0f, Theme::kChoiceContentTop, Theme::kReferenceWidth,
                                     Theme::kReferenceHeight - Theme::kChoiceContentTop};
    const VantoEngine::Rect bottomStrip{0.0f, 0.0f, Theme::kReferenceWidth, Theme::kChoiceBottomStripHeight};
    for (const auto& [name, rect, edge] :
         {std::tuple{"TopStrip", topStrip, Keep::End}, std::tuple{"BottomStrip", bottomStrip, Keep::Start}})
        PlaceAnchored(Panel(name, panel, rect, Theme::kWindowColour, sprite)->get_gameObject(), rect,
                      {Keep::Span, edge}, panelSize);
    const Anchors topMiddle{Keep::Centre, Keep::End};
    // Gives an object already made its anchors within the panel. Objects built with a rectangle of
    // their own are passed the same one again here; a different one would override the first and
    // leave their inner layout at the old size.
    const auto keep = [&panelSize](VantoEngine::GameObject* placed, VantoEngine::Rect rect, Anchors anchors)
    { PlaceAnchored(placed, rect, anchors, panelSize); };
    window->warningTitleKey = scriptrt::StringNew("choice.warning.title");
    window->weakNationKey = scriptrt::StringNew("choice.warning.weak");
    window->blocKey = scriptrt::StringNew("choice.warning.bloc");

    // The list's panel down the left side, drawn under the scenarios, the nation rows and the ratings laid
    // in it: the map's labels never show between them.
    const Anchors topLeft{Keep::Start, Keep::End};
    // The list's background spans the height while its contents hang from the top left, so on a
    // taller screen the background grows and the rows keep their distance from the top.
    keep(Panel("ListPanel", panel, Theme::ChoiceListRect(), Theme::kWindowColour, sprite)->get_gameObject(),
         Theme::ChoiceListRect(), {Keep::Start, Keep::Span});
    // The scenario buttons in a column at the list's top, their prototype asleep among them.
    VantoEngine::GameObject* scenarios = RectObject("Scenarios", panel);
    keep(scenarios, Theme::ChoiceScenarioRect(), topLeft);
    // No column count is fixed here, unlike in the nation grid. The buttons form one column only
    // as long as the scenario rectangle is narrower than two cells.
    auto* scenarioGrid = scenarios->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    scenarioGrid->set_cellSize({Theme::kChoiceScenarioWidth, Theme::kChoiceScenarioHeight});
    scenarioGrid->set_spacing({0.0f, 8.0f});
    window->scenarioParent = scenarios->get_transform();
    const VantoEngine::Rect scenarioCell{0.0f, 0.0f, Theme::kChoiceScenarioWidth, Theme::kChoiceScenarioHeight};
    VantoEngine::UI::Button* scenarioButton =
        PushButton("ScenarioEntry", scenarios->get_transform(), scenarioCell, Theme::kButtonColour);
    scenarioButton->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* scenarioEntry = scenarioButton->get_gameObject()->AddComponent<ScenarioEntry>();
    // The selected look tints a mark along the button's left edge, so its texts stay on the button's colour.
    scenarioEntry->tint = Panel("Mark", scenarioButton->get_transform(),
                                {0.0f, 0.0f, 6.0f, Theme::kChoiceScenarioHeight}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    scenarioEntry->titleLabel =
        Label("Title", scenarioButton->get_transform(), {8.0f, 24.0f, Theme::kChoiceScenarioWidth - 16.0f, 28.0f}, "");
    // The year takes 4 to 24 and the title 24 to 52, so they meet without overlapping. Both are
    // created empty; their texts belong to the scenario a copy stands for.
    scenarioEntry->yearLabel =
        Label("Year", scenarioButton->get_transform(), {8.0f, 4.0f, Theme::kChoiceScenarioWidth - 16.0f, 20.0f}, "");
    scenarioButton->get_gameObject()->SetActive(false);
    window->scenarioPrototype = scenarioEntry;

    // The nations in one column of rows, their prototype asleep in it; a scenario with more nations than the
    // column holds scrolls them inside it (wheel or drag) rather than running them over the ratings.
    VantoEngine::GameObject* rows = VerticalScrollArea("Nations", "Rows", panel, Theme::ChoiceGridRect());
    // The anchors go on the visible area, the parent of the rows. Anchoring the rows themselves
    // would interfere with the position that scrolling gives them.
    keep(rows->get_transform()->get_parent()->get_gameObject(), Theme::ChoiceGridRect(), topLeft);
    window->nationGrid = rows->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    window->nationGrid->set_cellSize({Theme::kChoiceNationWidth, Theme::kChoiceNationHeight});
    window->nationGrid->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    window->nationGrid->set_constraintCount(1);
    // Both paddings and both spacings are only handed to the window here; none is set on the grid.
    // Which pair applies depends on the number of nations: the pixel tests expect the narrow one
    // for four and the wide one for five.
    window->narrowPadding = Padding(Theme::kChoiceNarrowPadding);
    window->widePadding = Padding(Theme::kChoiceWidePadding);
    window->narrowSpacing = Theme::kChoiceNarrowSpacing;
    window->wideSpacing = Theme::kChoiceWideSpacing;
    const VantoEngine::Rect nationCell{0.0f, 0.0f, Theme::kChoiceNationWidth, Theme::kChoiceNationHeight};
    VantoEngine::UI::Button* nationButton =
        PushButton("NationEntry", rows->get_transform(), nationCell, Theme::kButtonColour);
    nationButton->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    auto* nationEntry = nationButton->get_gameObject()->AddComponent<NationEntry>();
    // The row as a list row reads: the chosen row's mark, the flag, the name beside it.
    const float rowHeight = Theme::kChoiceNationHeight;
    nationEntry->chosenMark =
        Panel("Chosen", nationButton->get_transform(), {0.0f, 0.0f, Theme::kChoiceChosenMarkWidth, rowHeight},
              Theme::kChoiceChosenColour, sprite);
    nationEntry->chosenMark->set_raycastTarget(false);
    // The mark is off in the prototype, so a fresh copy starts unmarked and just the focused
    // nation's row needs it switched on.
    nationEntry->chosenMark->get_gameObject()->SetActive(false);
    // Centred in the row's height: in a row of 36 the flag stands at y 6, with 6 above it.
    nationEntry->flag = Panel("Flag", nationButton->get_transform(), {12.0f, (rowHeight - 24.0f) / 2.0f, 24.0f, 24.0f},
                              {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The name starts 8 past the flag, which ends at 36, and stops 4 short of the row's right
    // edge. In a row 240 wide it has 192, from 44 to 236. A single word wider than this is broken
    // inside itself, so narrowing the row or moving the label can split nation names.
    nationEntry->nameLabel =
        Label("Name", nationButton->get_transform(), {44.0f, 0.0f, Theme::kChoiceNationWidth - 48.0f, rowHeight}, "");
    nationEntry->nameLabel->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    nationButton->get_gameObject()->SetActive(false);
    window->nationPrototype = nationEntry;

    // The focused nation's two ratings above the grid, the variant controls and panel beside them.
    const VantoEngine::Rect firstStars = Theme::ChoiceFirstStarsRect();
    const VantoEngine::Rect secondStars = Theme::ChoiceSecondStarsRect();
    window->firstRating = StarRow<IndexRankStars>("IndexStars", panel, firstStars, star);
    keep(window->firstRating->get_gameObject(), firstStars, topLeft);
    window->secondRating = StarRow<WarRankStars>("WarStars", panel, secondStars, star);
    keep(window->secondRating->get_gameObject(), secondStars, topLeft);
    // Each caption stands 2 above its stars: a row at y 600 and 24 high has its caption at 626.
    // The captions are children of the panel, not of the star rows, so hiding a row leaves its
    // caption standing.
    for (const auto& [rect, name, key] : {std::tuple{firstStars, "IndexStarsCaption", "choice.rating.index"},
                                          std::tuple{secondStars, "WarStarsCaption", "choice.rating.war"}})
    {
        const VantoEngine::Rect above{rect.get_x(), rect.get_yMax() + 2.0f, rect.get_width(),
                                      Theme::kChoiceRatingCaptionHeight};
        VantoEngine::UI::Text* caption = KeyedCaption(panel, above, key);
        caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
        caption->get_gameObject()->set_name(scriptrt::StringNew(name));
        keep(caption->get_gameObject(), above, topLeft);
    }
    VantoEngine::GameObject* variants = RectObject("Variants", panel);
    keep(variants, {560.0f, 590.0f, 420.0f, 44.0f}, topMiddle);
    // The button's action is given as the name of a window method in a string. Renaming that
    // method still compiles but leaves the button without its action; the same holds for Play and
    // Back below.
    MenuButton("NextVariant", variants->get_transform(), {0.0f, 0.0f, 120.0f, 44.0f}, sprite, window, "NextVariant",
               "choice.variant.next");
    // The button's 120, a gap of 8 and the text's 292 add up to the 420 of the holder.
    window->variantText = Label("Text", variants->get_transform(), {128.0f, 0.0f, 292.0f, 44.0f}, "");
    // The controls start hidden, and the window gets the holder so it can show the button and the
    // text together.
    variants->SetActive(false);
    window->variantControls = variants;
    VantoEngine::GameObject* variantPanel = RectObject("VariantPanel", panel);
    // Starts 6 above the variant controls, which end at 590 + 44 = 634, and shares their left edge
    // and width.
    keep(variantPanel, {560.0f, 640.0f, 420.0f, 40.0f}, topMiddle);
    variantPanel->AddComponent<NationVariantPanel>();
    BriefingPanel(panel, panelSize, sprite);
    ObjectiveSetChoice(panel, panelSize, sprite);

    keep(MenuButton("Play", panel, Theme::ChoicePlayRect(), sprite, window, "Play", "choice.play")->get_gameObject(),
         Theme::ChoicePlayRect(), {Keep::End, Keep::Start});
    MenuButton("Back", panel, Theme::ChoiceBackRect(), sprite, window, "BackToMainMenu", "choice.back");
    // The focused nation's name and flag, in the customisation window's set-up mode, under the briefing.
    VantoEngine::UI::Button* customise =
        MenuButton("Customise", panel, Theme::ChoiceCustomiseRect(), sprite, nullptr, nullptr, "choice.customise");
    keep(customise->get_gameObject(), Theme::ChoiceCustomiseRect(), {Keep::End, Keep::Start});
    // The click goes to a component on the button's own object, which cannot exist before the
    // button does. That is why MenuButton was given no target or method and the binding is made
    // afterwards.
    Bind(customise, customise->get_gameObject()->AddComponent<OpenNationCustomisationButton>(), "OnClick");
    return window;
}
} // namespace Game::Authoring
