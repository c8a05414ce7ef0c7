// The kit item tree screen: a window whose scroll view stacks one collapsible panel per item tree
// (its header button with the tree's title and an arrow, its rows below), each row a button over its
// state's background with the item's name, subtitle, icon, upkeeps, days and effect rows.

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemTreePanel.h"
#include "Game/UI/Items/ItemTreeScreen.h"
#include "Game/UI/Items/ItemUpkeepLabel.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Projects/ActionEffectRow.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// Builds the item tree screen as an object hierarchy and wires its components by filling their
// public fields; it reads no game data. BuildItemTreeScreen makes the window frame, the upkeep
// label and the scroll list, then nests the templates: PanelTemplate calls RowTemplate, which
// calls EffectTemplate. Each template is stored in a prefab field of the component that uses it,
// so rows and panels for real items come later, from ItemTreeContainer and ItemTreePanel. Sizes
// come from Theme and are passed down as widths, each level narrower than its parent. A field
// added to one of those components as scene data has to be set here too, or it keeps its default.
constexpr const char* kItemTreeScreenTitleKey = "items.rows.title";
constexpr const char* kItemTreeScreenOpenKey = "items.rows.open";
constexpr const char* kItemTreeScreenUpkeepKey = "items.rows.upkeep";

// Anchored and pivoted at the parent's top left, `top` pixels down from it.
VantoEngine::GameObject* TopLeft(const char* name, VantoEngine::Transform* parent, float x, float top, float width,
                                 float height)
{
    VantoEngine::GameObject* object = RectObject(name, parent);
    VantoEngine::RectTransform* at = RectOf(object);
    // With both anchors on the same point, sizeDelta is the plain width and height and does not
    // change with the parent's size.
    at->set_anchorMin({0.0f, 1.0f});
    at->set_anchorMax({0.0f, 1.0f});
    at->set_pivot({0.0f, 1.0f});
    // The y axis points up, so a distance down from the top edge is negated: top 70 gives y -70.
    at->set_anchoredPosition({x, -top});
    at->set_sizeDelta({width, height});
    return object;
}

// The alignment is set on the Text, while the KitLabel added to the same object is what the row
// and panel fields hold.
WidgetKit::KitLabel* RowLabel(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                              VantoEngine::TextAnchor alignment)
{
    VantoEngine::UI::Text* text = InertLabel(name, parent, rect);
    text->set_alignment(alignment);
    return text->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
}

VantoEngine::GameObject* EffectTemplate(VantoEngine::Transform* templates, float width)
{
    const float height = Theme::kItemTreePanelEffectHeight;
    VantoEngine::GameObject* object = RectObject("Effect", templates);
    Place(object, {0.0f, 0.0f, width, height});
    auto* row = object->AddComponent<ActionEffectRow>();
    row->nameText = InertLabel("Name", object->get_transform(), {0.0f, 0.0f, width * 0.7f, height});
    row->nameText->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    row->valueText = InertLabel("Value", object->get_transform(), {width * 0.7f, 0.0f, width * 0.3f, height});
    row->valueText->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    return object;
}

// Only the top `base` units are the button. Effects and the bottom element hang from the row
// object below it, so they lie outside the pressable face.
ItemTreeRow* RowTemplate(VantoEngine::Transform* templates, float width, VantoEngine::Sprite* sprite)
{
    const float base = Theme::kItemTreePanelRowHeight;
    VantoEngine::GameObject* object = TopLeft("Row", templates, 0.0f, 0.0f, width, base);
    auto* row = object->AddComponent<ItemTreeRow>();
    // The row keeps its heights as whole numbers while the rects below use the float, so a
    // fractional theme height would be cut here and the two would drift apart.
    row->baseHeight = static_cast<int32_t>(base);
    row->effectRowHeight = static_cast<int32_t>(Theme::kItemTreePanelEffectHeight);
    row->colourA = Theme::kItemTreeOpenColour;
    row->colourB = Theme::kItemTreeDoneColour;
    row->colourC = Theme::kItemTreeOtherColour;
    VantoEngine::UI::Button* button =
        PushButton("Button", object->get_transform(), {0.0f, 0.0f, width, base}, {1.0f, 1.0f, 1.0f, 1.0f});
    // The button's own image doubles as the state background, so the colour shown for a state
    // tints the whole face. It starts white.
    row->background = button->GetComponent<VantoEngine::UI::Image>();
    row->background->set_sprite(sprite);
    row->button = button;
    // The handler is given by name as a string; renaming ItemTreeRow::OnClick means changing it
    // here as well.
    Bind(button, row, "OnClick");
    VantoEngine::Transform* face = button->get_transform();
    const float icon = base - 16.0f;
    row->iconImage = Panel("Icon", face, {8.0f, 8.0f, icon, icon}, {1.0f, 1.0f, 1.0f, 1.0f}, sprite);
    // The icon takes no pointer hits, so a press on it lands on the button's image behind it.
    row->iconImage->set_raycastTarget(false);
    // What is left between the icon and the figures. With base 70, width 600 and a value width of
    // 60, the icon is 54, the text starts at 70 and is 600 - 54 - 24 - 180 = 342 wide, ending at
    // 412, just where the figures begin (600 - 180 - 8).
    const float text = width - icon - 24.0f - 3.0f * Theme::kItemTreePanelValueWidth;
    // Rects here count y from the bottom, so the name at base / 2 is the upper line and the
    // subtitle at 4 the lower one.
    row->nameLabel = RowLabel("Name", face, {icon + 16.0f, base / 2.0f, text, base / 2.0f - 4.0f},
                              VantoEngine::TextAnchor::MiddleLeft);
    row->subtitleLabel =
        RowLabel("Subtitle", face, {icon + 16.0f, 4.0f, text, base / 2.0f - 4.0f}, VantoEngine::TextAnchor::MiddleLeft);
    // The three figures at the right, in a grid that closes up around the hidden ones.
    VantoEngine::GameObject* figures = RectObject("Figures", face);
    const float figuresWidth = 3.0f * Theme::kItemTreePanelValueWidth;
    Place(figures, {width - figuresWidth - 8.0f, 0.0f, figuresWidth, base});
    row->layoutGrid = figures->AddComponent<WidgetKit::KitGrid>();
    // One cell per line in the vertical arrangement puts the cells side by side, filling a box
    // three values wide and one row high.
    row->layoutGrid->arrangement = WidgetKit::KitGrid::kVertical;
    row->layoutGrid->perLine = 1;
    row->layoutGrid->cellWidth = Theme::kItemTreePanelValueWidth;
    row->layoutGrid->cellHeight = base;
    // All three labels start on the same rect; the grid spreads them out.
    const VantoEngine::Rect cell{0.0f, 0.0f, Theme::kItemTreePanelValueWidth, base};
    row->resourceUpkeepLabel =
        RowLabel("ResourceUpkeep", figures->get_transform(), cell, VantoEngine::TextAnchor::MiddleRight);
    row->primaryUpkeepLabel =
        RowLabel("PrimaryUpkeep", figures->get_transform(), cell, VantoEngine::TextAnchor::MiddleRight);
    row->daysLabel = RowLabel("Days", figures->get_transform(), cell, VantoEngine::TextAnchor::MiddleRight);
    // The effects below the row's base, one line each.
    VantoEngine::GameObject* effects =
        TopLeft("Effects", object->get_transform(), 16.0f, base, width - 16.0f, Theme::kItemTreePanelEffectHeight);
    row->effectGrid = effects->AddComponent<WidgetKit::KitGrid>();
    row->effectGrid->perLine = 1;
    row->effectGrid->cellWidth = width - 16.0f;
    row->effectGrid->cellHeight = Theme::kItemTreePanelEffectHeight;
    // The effect template sits beside the effect grid and not in it, so it never takes up a cell
    // among the real effect rows.
    VantoEngine::GameObject* effectTemplates = Asleep(RectObject("Templates", object->get_transform()));
    row->effectRowPrefab = EffectTemplate(effectTemplates->get_transform(), width - 16.0f);
    // Starts at the base height, where a row without effects ends.
    row->bottomElement = TopLeft("Bottom", object->get_transform(), 0.0f, base, width, 0.0f)->get_transform();
    return row;
}

// The header button gets no handler here, unlike a row's button; the panel reaches it through
// headerButton.
ItemTreePanel* PanelTemplate(VantoEngine::Transform* templates, float width, VantoEngine::Sprite* sprite)
{
    const float header = Theme::kItemTreePanelHeaderHeight;
    VantoEngine::GameObject* object = TopLeft("TreePanel", templates, 0.0f, 0.0f, width, header);
    auto* panel = object->AddComponent<ItemTreePanel>();
    panel->headerHeight = static_cast<int32_t>(header);
    VantoEngine::GameObject* head = TopLeft("Header", object->get_transform(), 0.0f, 0.0f, width, header);
    VantoEngine::UI::Button* button =
        PushButton("Toggle", head->get_transform(), {0.0f, 0.0f, width, header}, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    panel->headerButton = button;
    const float arrow = header - 20.0f;
    VantoEngine::UI::Image* mark =
        Panel("Arrow", button->get_transform(), {10.0f, 10.0f, arrow, arrow}, Theme::kTextColour, sprite);
    mark->set_raycastTarget(false);
    panel->arrow = mark->get_transform();
    // Both positions are the arrow's built place, so the expanded and collapsed looks differ only
    // by angle.
    panel->expandedPosition = mark->get_transform()->get_localPosition();
    panel->collapsedPosition = panel->expandedPosition;
    // With a header of 50 the arrow is 30 wide at 10, and the title runs from 50 to 8 short of the
    // right edge.
    panel->titleLabel = RowLabel("Title", button->get_transform(), {arrow + 20.0f, 0.0f, width - arrow - 28.0f, header},
                                 VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::GameObject* content = TopLeft("Content", object->get_transform(), 0.0f, header, width, 0.0f);
    panel->content = RectOf(content);
    panel->rowParent = content;
    VantoEngine::GameObject* rowTemplates = Asleep(RectObject("Templates", object->get_transform()));
    // Rows are narrower than the panel because each is shifted right by its depth times
    // spacingUnit. At 10 per depth, depth 3 shifts a row by 30; it stays inside the panel as long
    // as the shift is no more than kItemTreePanelIndentRoom.
    panel->rowPrefab =
        RowTemplate(rowTemplates->get_transform(), width - Theme::kItemTreePanelIndentRoom, sprite)->get_gameObject();
    return panel;
}
} // namespace

// Makes the parts around the content and returns them with the measures a caller needs to place
// its own. The root is left active, so the caller hides it once the screen is filled.
ItemTreeFrame BuildItemTreeFrame(VantoEngine::Transform* window, const char* titleKey, VantoEngine::Sprite* sprite)
{
    ItemTreeFrame frame;
    frame.root = RectObject("Root", window);
    Stretch(frame.root);
    const VantoEngine::Rect area = Theme::ItemTreeRect();
    frame.width = area.get_width();
    frame.height = area.get_height();
    frame.margin = 12.0f;
    frame.line = Theme::kItemTreeTabHeight;
    frame.panel = WindowPanel(frame.root->get_transform(), area, Theme::kWindowColour, sprite)->get_transform();
    // The title line's lower edge, counted from the panel's bottom; the close button shares it.
    const float top = frame.height - frame.margin - frame.line;
    KeyedCaption(frame.panel, {frame.margin, top, frame.width / 2.0f, frame.line}, titleKey)
        ->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::UI::Button* close =
        CaptionedButton("Close", "menu.close", frame.panel,
                        {frame.width - frame.margin - 96.0f, top, 96.0f, frame.line}, nullptr, nullptr, sprite);
    // The handler component is added to the button's own object, which exists only once the button
    // is made, so the binding follows as a separate step.
    Bind(close, close->get_gameObject()->AddComponent<WindowCloseButton>(), "OnClick");
    return frame;
}

void BuildItemTreeScreen(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<ItemTreeScreen>("ItemTreeScreen", canvas);
    const ItemTreeFrame frame = BuildItemTreeFrame(window->get_transform(), kItemTreeScreenTitleKey, sprite);
    VantoEngine::GameObject* root = frame.root;
    VantoEngine::Transform* panel = frame.panel;
    const float width = frame.width;
    const float height = frame.height;
    const float margin = frame.margin;
    const float line = frame.line;
    // The item upkeep the player pays, between the title and the close button.
    VantoEngine::UI::Text* upkeep =
        CaptionedValue("Upkeep", kItemTreeScreenUpkeepKey, panel,
                       {width / 2.0f, height - margin - line, width / 4.0f, line}, width / 8.0f);
    window->upkeepLabel = upkeep->get_gameObject()->AddComponent<ItemUpkeepLabel>();
    window->upkeepLabel->label = upkeep;
    // The scroll view under the title: its content stacks the panels from its top.
    const float listWidth = width - 2.0f * margin;
    // Three margins: below the list, between list and title, and above the title. The list
    // therefore ends 12 under the title line.
    const float listHeight = height - 3.0f * margin - line;
    // The container stacks the panels and sets the content's height itself.
    VantoEngine::GameObject* content = VerticalScrollArea(
        "List", "Panels", panel, {margin, margin, listWidth, listHeight}, ContentHeight::kSetByOwner);
    // The scroll area hands back its content, so the container goes on the content's parent and
    // stacks panels into the content through panelParent.
    VantoEngine::GameObject* list = content->get_transform()->get_parent()->get_gameObject();
    auto* container = list->AddComponent<ItemTreeContainer>();
    container->panelParent = RectOf(content);
    // Held by the window panel and not by the scroll content, so the panel template is not one of
    // the stacked panels.
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", panel));
    container->panelPrefab = PanelTemplate(templates->get_transform(), listWidth, sprite)->get_gameObject();
    window->container = container;
    // Only Root is switched off; the ItemTreeScreen component sits on the object above it and
    // keeps the reference it needs to show it again.
    root->SetActive(false);
    window->root = root;
}

// The opener can go under any parent: ItemTreeScreenButton sits on the button itself, and no
// reference to the screen is set here.
void BuildItemTreeScreenButton(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* open =
        CaptionedButton("Rows", kItemTreeScreenOpenKey, parent, rect, nullptr, nullptr, sprite);
    Bind(open, open->get_gameObject()->AddComponent<ItemTreeScreenButton>(), "OnClick");
}
} // namespace Game::Authoring
