/*
 * Builds the item tree's pages for a scenario and the window that displays such trees.
 * BuildItemTreePages makes sure the item data is loaded, then BuildPagesOf creates one shared node
 * and connector template, lays out a page per usable category and stores the pages on the
 * scenario. BuildItemTreeWindow assembles the tabs, list, scrolling view, cards and job slots, and
 * hands each part to the window through its fields. Templates sit under inactive parents, so they
 * stay hidden. Rectangles count from the parent's bottom left upward, except where TopLeft
 * switches an object to counting downward.
 */
#include "Game/UI/Items/ItemTreeBuilder.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioAssetReference.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemEntryCard.h"
#include "Game/UI/Items/ItemFilterToggle.h"
#include "Game/UI/Items/ItemJobSlots.h"
#include "Game/UI/Items/ItemListRow.h"
#include "Game/UI/Items/ItemListView.h"
#include "Game/UI/Items/ItemTreeCategoryTab.h"
#include "Game/UI/Items/ItemTreeLayout.h"
#include "Game/UI/Items/ItemTreeNodeButton.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Items/ItemsBuilder.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Items/PointerOverFlag.h"
#include "Game/UI/Items/StageSource.h"
#include "Game/UI/Items/TreeConnector.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/StageCard.h"
#include "Game/UI/Nation/StageCardList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/ToggleGroup.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/LayoutElement.h"
#include "UILibrary/Masking/RectMask2D.h"

namespace Game::Authoring
{
namespace
{
// Neutral tint for images whose sprite already carries the colour.
const VantoEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Pivot and anchors at the parent's top left: the trees' positions are reckoned from there, downward.
void TopLeft(VantoEngine::GameObject* gameObject, VantoEngine::Vector2 size)
{
    // Both anchors meet in one point, so the size set below is the real size and does not follow
    // the parent. The position is reset to zero too, so a caller that wants an offset must set it
    // after this call.
    VantoEngine::RectTransform* rect = RectOf(gameObject);
    rect->set_anchorMin({0.0f, 1.0f});
    rect->set_anchorMax({0.0f, 1.0f});
    rect->set_pivot({0.0f, 1.0f});
    rect->set_anchoredPosition({0.0f, 0.0f});
    rect->set_sizeDelta(size);
}

// A panel that lets pointer events through, so decoration laid over a button or toggle does not
// swallow its taps.
VantoEngine::UI::Image* Inert(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                              VantoEngine::Color colour, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* image = Panel(name, parent, rect, colour, sprite);
    image->set_raycastTarget(false);
    return image;
}

// The first and third places share one state sprite and the second takes the plain one. The set
// only refers to the sprites, so the same flat sprite serves all three states.
ItemStateSprites* SpriteSet(VantoEngine::Sprite* state, VantoEngine::Sprite* flat)
{
    ItemStateSprites* set = ItemStateSprites::New();
    set->first = state;
    set->second = flat;
    set->third = state;
    return set;
}

// A node: its face and two edge strips take the state's sprites, the name over them; a tap selects it.
ItemTreeNodeButton* NodePrefab(VantoEngine::Transform* holder, VantoEngine::Sprite* flat)
{
    // FitPage adds these same two sizes to each node's position, so a node of another size would
    // make the page's extent wrong.
    const float width = Theme::kItemTreeNodeWidth;
    const float height = Theme::kItemTreeNodeHeight;
    VantoEngine::UI::Button* button = PushButton("Node", holder, {0.0f, 0.0f, width, height}, kWhite);
    // The face shows the state as it is: no tint over it.
    button->set_transition(VantoEngine::UI::TransitionKind::None);
    // Replaces the bottom-left placement PushButton was given. FitPage relies on this pivot when
    // it takes a node's position as its upper left corner.
    TopLeft(button->get_gameObject(), {width, height});
    auto* node = button->get_gameObject()->AddComponent<ItemTreeNodeButton>();
    node->firstImage = button->GetComponent<VantoEngine::UI::Image>();
    node->firstImage->set_sprite(flat);
    // Rectangles inside the node still count from its bottom left, so the top strip starts 4 below
    // the full height and the bottom strip at 0.
    node->secondImage = Inert("Top", button->get_transform(), {0.0f, height - 4.0f, width, 4.0f}, kWhite, flat);
    node->thirdImage = Inert("Bottom", button->get_transform(), {0.0f, 0.0f, width, 4.0f}, kWhite, flat);
    node->nameText = InertLabel("Name", button->get_transform(), {6.0f, 4.0f, width - 12.0f, height - 8.0f});
    // A dot in the running job's colour while the item is being made.
    node->inProgressMarker = Inert("Running", button->get_transform(), {width - 14.0f, height - 14.0f, 8.0f, 8.0f},
                                   Theme::kItemTreeSlotFillColour, flat)
                                 ->get_gameObject();
    // Hidden in the template, so a copy starts without the dot until something switches it on.
    node->inProgressMarker->SetActive(false);
    node->disabledTint = Theme::kItemTreeDisabledTint;
    // The handler is given as text, so renaming the method means changing this string too; the
    // compiler does not check it.
    Bind(button, node, "OnClick");
    return node;
}

// The root has no size of its own and serves as the origin for five loose pieces. The component
// gets their rectangles, not their images, so it can move and resize them.
TreeConnector* ConnectorPrefab(VantoEngine::Transform* holder, VantoEngine::Sprite* flat)
{
    VantoEngine::GameObject* object = RectObject("Connector", holder);
    TopLeft(object, {0.0f, 0.0f});
    auto* connector = object->AddComponent<TreeConnector>();
    const float t = Theme::kItemTreeConnectorThickness;
    const auto segment = [&](const char* name, VantoEngine::Vector2 size)
    {
        VantoEngine::UI::Image* image =
            Inert(name, object->get_transform(), {0.0f, 0.0f, size.x, size.y}, Theme::kItemTreeConnectorColour, flat);
        // Overrides the placement Inert gave. With the pivot at the top left, a larger size
        // extends a piece right and down from its position.
        TopLeft(image->get_gameObject(), size);
        return RectOf(image->get_gameObject());
    };
    connector->firstSegment = segment("First", {t, t});
    connector->secondSegment = segment("Second", {t, t});
    connector->verticalEndSegment = segment("VerticalEnd", {t, t});
    connector->horizontalEndSegment = segment("HorizontalEnd", {t, t});
    connector->arrow = segment("Arrow", {t * 2.0f, t * 2.0f});
    // Starting sides: a line leaves one node on its right and enters the next on its left.
    connector->fromSide = TreeConnector::kRight;
    connector->toSide = TreeConnector::kLeft;
    return connector;
}

// The page's rectangle over all its nodes, with padding right and below.
void FitPage(ItemTreeLayout* layout)
{
    // Starting from zero means a layout without nodes gives a page of just the padding on each
    // axis.
    float width = 0.0f;
    float height = 0.0f;
    for (int32_t i = 0; i < layout->GetNodeCount(); ++i)
    {
        ItemEntryButton* widget = (*layout->nodes)[i]->nodeWidget;
        // Nodes lie downward from the page's top left, so y is zero or negative and is negated for
        // the height. Were nodes 160 by 40, one at (200, -90) would reach 360 across and 130 down.
        const VantoEngine::Vector3 at = widget->get_transform()->get_localPosition();
        width = std::max(width, at.x + Theme::kItemTreeNodeWidth);
        height = std::max(height, -at.y + Theme::kItemTreeNodeHeight);
    }
    // Sets the true size only because TopLeft gave the page anchors that coincide; with stretched
    // anchors the same numbers would be added to the parent's size.
    RectOf(layout->get_gameObject())
        ->set_sizeDelta({width + Theme::kItemTreePagePadding, height + Theme::kItemTreePagePadding});
}

// The object's own image is the tab's face and the toggle's target, while the thin strip along its
// bottom is the mark of the selected state. The label lets taps through to the toggle.
ItemTreeCategoryTab* TabPrefab(VantoEngine::Transform* holder, VantoEngine::Sprite* flat)
{
    VantoEngine::GameObject* object = RectObject("Tab", holder);
    Place(object, {0.0f, 0.0f, Theme::kItemTreeTabWidth, Theme::kItemTreeTabHeight});
    VantoEngine::UI::Image* back = object->AddComponent<VantoEngine::UI::Image>();
    back->set_sprite(flat);
    back->set_color(Theme::kCategoryTabColour);
    auto* toggle = object->AddComponent<VantoEngine::UI::Toggle>();
    toggle->set_targetGraphic(back);
    VantoEngine::UI::Image* on =
        Inert("Selected", object->get_transform(), {0.0f, 0.0f, Theme::kItemTreeTabWidth, 4.0f},
              Theme::kCategoryTabSelectedColour, flat);
    // The toggle shows this graphic while it is on and hides it while off, so the strip needs no
    // code of its own.
    toggle->m_Graphic = on;
    auto* tab = object->AddComponent<ItemTreeCategoryTab>();
    tab->toggle = toggle;
    tab->labelText = InertLabel("Label", object->get_transform(),
                                {8.0f, 4.0f, Theme::kItemTreeTabWidth - 16.0f, Theme::kItemTreeTabHeight - 8.0f});
    // Passes the toggle's new on or off value along with the call, so the handler must take that
    // argument.
    BindWithArgument(toggle->m_OnValueChanged, tab, "OnToggleChanged");
    return tab;
}

// A slot holds two overlapping halves, one for the empty state and one for a job, and switching
// between them changes its look. Parts of the filled half are anchored so that they keep their
// places when the slot narrows.
ItemJobSlot* SlotPrefab(VantoEngine::Transform* holder, VantoEngine::Sprite* flat)
{
    const float width = Theme::kItemTreeSlotWidth;
    const float height = Theme::kItemTreeSlotHeight;
    VantoEngine::GameObject* object = RectObject("Slot", holder);
    Place(object, {0.0f, 0.0f, width, height});
    // The bar narrows its slots when more than fit its width: everything in a slot follows its width.
    auto* size = object->AddComponent<VantoEngine::UI::LayoutElement>();
    // The row may shrink a slot from its preferred width down to this minimum. Minimum and
    // preferred height are equal, so the height does not give way.
    size->set_minWidth(Theme::kItemTreeSlotMinWidth);
    size->set_preferredWidth(width);
    size->set_minHeight(height);
    size->set_preferredHeight(height);
    Stretch(Inert("Back", object->get_transform(), {0.0f, 0.0f, width, height}, Theme::kItemTreeSlotColour, flat)
                ->get_gameObject());
    auto* slot = object->AddComponent<ItemJobSlot>();
    slot->emptyObject = RectObject("Empty", object->get_transform());
    Stretch(slot->emptyObject);
    slot->filledObject = RectObject("Filled", object->get_transform());
    Stretch(slot->filledObject);
    VantoEngine::Transform* filled = slot->filledObject->get_transform();
    slot->progressFill = Inert("Progress", filled, {0.0f, 0.0f, width, 4.0f}, Theme::kItemTreeSlotFillColour, flat);
    // Stretches the bar across the slot's bottom. Its width is now relative to the slot, so the 0
    // below means full width and the 4 stays a fixed height.
    RectOf(slot->progressFill->get_gameObject())->set_anchorMax({1.0f, 0.0f});
    RectOf(slot->progressFill->get_gameObject())->set_sizeDelta({0.0f, 4.0f});
    // A filled image reveals part of itself by its fill amount, so progress can be shown without
    // touching the rectangle that follows the slot's width.
    slot->progressFill->set_type(VantoEngine::UI::ImageType::Filled);
    slot->progressFill->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    slot->iconImage = Inert("Icon", filled, {4.0f, 8.0f, height - 12.0f, height - 12.0f}, kWhite, flat);
    // Room for three square buttons. In a slot 300 wide and 52 high this is 120: the icon spans 4
    // to 44, the name 52 to 172, and the buttons start at 176.
    const float buttons = 3.0f * (height - 12.0f);
    slot->nameText = InertLabel("Name", filled, {height, 8.0f, width - height - buttons - 8.0f, height - 12.0f});
    RectOf(slot->nameText->get_gameObject())->set_anchorMax({1.0f, 0.0f});
    // The same width as above, now written as what to leave out of the slot's width. At 300 wide
    // it is 300 - 180 = 120; narrowed to 240, the name shrinks to 60 and still ends short of the
    // buttons.
    RectOf(slot->nameText->get_gameObject())->set_sizeDelta({-(height + buttons + 8.0f), height - 12.0f});
    // The slot's three buttons at its right end: focus the tree on its item, its request window, cancel.
    const char* names[] = {"Focus", "Details", "Cancel"};
    // Paired with the names by index, so both arrays must keep the same order and length as the
    // loop.
    const char* methods[] = {"OnClickFocus", "OnClickDetails", "OnClickCancel"};
    for (int i = 0; i < 3; ++i)
    {
        const float side = height - 12.0f;
        VantoEngine::UI::Button* button =
            PushButton(names[i], filled, {0.0f, 8.0f, side - 2.0f, side}, Theme::kButtonColour);
        VantoEngine::RectTransform* at = RectOf(button->get_gameObject());
        at->set_anchorMin({1.0f, 0.0f});
        at->set_anchorMax({1.0f, 0.0f});
        // Measured back from the right edge, so the buttons stay there when the slot narrows. With
        // a side of 40 they start at -124, -84 and -44, and the last, 38 wide, ends 6 short of the
        // edge.
        at->set_anchoredPosition({-buttons - 4.0f + static_cast<float>(i) * side, 8.0f});
        button->GetComponent<VantoEngine::UI::Image>()->set_sprite(flat);
        Bind(button, slot, methods[i]);
    }
    // The empty half stays active, so a fresh copy shows as a free slot.
    slot->filledObject->SetActive(false);
    return slot;
}
// A tag filter of the list: a toggle lit while on, the filter's name over it.
ItemFilterToggle* FilterTogglePrefab(VantoEngine::Transform* holder, VantoEngine::Sprite* flat)
{
    // The grid in ListView uses the same width and height for its cells, so the label and strip
    // placed here still fit once the grid sizes the toggle.
    const float width = Theme::kItemTreeFilterToggleWidth;
    const float height = Theme::kItemTreeFilterHeight - 4.0f;
    VantoEngine::GameObject* object = RectObject("Filter", holder);
    Place(object, {0.0f, 0.0f, width, height});
    VantoEngine::UI::Image* back = object->AddComponent<VantoEngine::UI::Image>();
    back->set_sprite(flat);
    back->set_color(Theme::kCategoryTabColour);
    auto* toggle = object->AddComponent<VantoEngine::UI::Toggle>();
    toggle->set_targetGraphic(back);
    toggle->m_Graphic =
        Inert("On", object->get_transform(), {0.0f, 0.0f, width, 3.0f}, Theme::kItemTreeFilterOnColour, flat);
    // Starts off without raising the change event.
    toggle->Set(false, false);
    auto* filter = object->AddComponent<ItemFilterToggle>();
    filter->toggle = toggle;
    filter->label = InertLabel("Label", object->get_transform(), {4.0f, 2.0f, width - 8.0f, height - 4.0f});
    BindWithArgument(toggle->m_OnValueChanged, filter, "OnToggleChanged");
    return filter;
}

// The list of the shown tree: its filter dropdown and toggles at the top, rows stacked down under them,
// each a tap that brings the tree to its item.
ItemListView* ListView(ItemTreeWindow* window, VantoEngine::Transform* panel, VantoEngine::Rect rect,
                       VantoEngine::Sprite* flat)
{
    VantoEngine::UI::Image* back = Panel("List", panel, rect, Theme::kBackdropColour, flat);
    auto* list = back->get_gameObject()->AddComponent<ItemListView>();
    // Three bands from the top: dropdown, toggles, rows. In a panel 400 high with a filter height
    // of 30 and a gap of 4, the dropdown spans 370 to 398, the toggles 336 to 366, and the rows
    // run from 332 down to 0.
    const float filterHeight = Theme::kItemTreeFilterHeight;
    const float gap = Theme::kItemTreeFilterGap;
    list->filterDropdown =
        ThemedDropdown("FilterChoice", back->get_transform(),
                       {0.0f, rect.get_height() - filterHeight, rect.get_width(), filterHeight - 2.0f}, flat);
    VantoEngine::GameObject* toggles = RectObject("Filters", back->get_transform());
    const float togglesTop = rect.get_height() - filterHeight - gap;
    Place(toggles, {0.0f, togglesTop - filterHeight, rect.get_width(), filterHeight});
    auto* toggleRow = toggles->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    toggleRow->set_cellSize({Theme::kItemTreeFilterToggleWidth, filterHeight - 4.0f});
    toggleRow->set_spacing({4.0f, 0.0f});
    // The toggles' parent and template go to the window, while the dropdown and rows go to the
    // list, so a change to the filters touches both.
    window->filterToggleBar = toggles->get_transform();
    const float rowsTop = 2.0f * (filterHeight + gap);
    VantoEngine::GameObject* rows = RectObject("Rows", back->get_transform());
    TopLeft(rows, {rect.get_width(), rect.get_height() - rowsTop});
    // Must follow TopLeft, which resets the position. Rows count downward from the top, hence the
    // minus sign.
    RectOf(rows)->set_anchoredPosition({0.0f, -rowsTop});
    // Clips rows that stack past the bottom of the panel.
    rows->AddComponent<VantoEngine::UI::RectMask2D>();
    list->rowParent = rows->get_transform();
    list->rowHeight = Theme::kItemTreeListRowHeight;
    VantoEngine::GameObject* templates = RectObject("Templates", back->get_transform());
    templates->SetActive(false);
    // Two less than the row height given to the list, which leaves a thin gap between stacked
    // rows.
    const VantoEngine::Rect whole{0.0f, 0.0f, rect.get_width(), Theme::kItemTreeListRowHeight - 2.0f};
    VantoEngine::UI::Button* button = PushButton("Row", templates->get_transform(), whole, Theme::kItemTreeOtherColour);
    // Without this the button's own tint would mix with the state colours set on the row's
    // background.
    button->set_transition(VantoEngine::UI::TransitionKind::None);
    TopLeft(button->get_gameObject(), {whole.get_width(), whole.get_height()});
    auto* row = button->get_gameObject()->AddComponent<ItemListActionFilterRow>();
    row->background = button->GetComponent<VantoEngine::UI::Image>();
    row->background->set_sprite(flat);
    // The same three colours as the node sprites in BuildPagesOf, so an item looks alike in the
    // list and in the tree.
    row->availableColour = Theme::kItemTreeOpenColour;
    row->unavailableColour = Theme::kItemTreeOtherColour;
    row->completedColour = Theme::kItemTreeDoneColour;
    row->nameText =
        InertLabel("Name", button->get_transform(), {6.0f, 0.0f, whole.get_width() - 12.0f, whole.get_height()});
    Bind(button, row, "OnClick");
    list->rowPrefab = row;
    window->filterTogglePrefab = FilterTogglePrefab(templates->get_transform(), flat);
    return list;
}
// One page prefab per category of the scenario's loaded item data, and the stage overview page.
VantoEngine::GameObject* BuildPagesOf(ScenarioDefinition& scenario)
{
    const ScenarioItemData* trees = scenario.GetItemData();
    // Leaves before anything is created, so a scenario without categories gets no holder, no page
    // list and no overview page.
    if (trees == nullptr || trees->categories == nullptr || trees->categories->Count() == 0)
        return nullptr;
    // An existing list is kept and the new pages are added after its entries.
    if (scenario.itemPagePrefabs == nullptr)
        scenario.itemPagePrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
    VantoEngine::GameObject* holder = RectObject("ItemTreePages", scenario.get_transform());
    holder->SetActive(false);
    VantoEngine::Sprite* flat = HudBuilder::FlatSprite();
    // One node and one connector serve all the pages, so a change to either template reaches every
    // tree. Both must exist before the first Build below.
    ItemTreeNodeButton* node = NodePrefab(holder->get_transform(), flat);
    node->openSprites = SpriteSet(HudBuilder::SolidSprite(Theme::kItemTreeOpenColour, "ItemTreeOpen"), flat);
    node->doneSprites = SpriteSet(HudBuilder::SolidSprite(Theme::kItemTreeDoneColour, "ItemTreeDone"), flat);
    node->otherSprites = SpriteSet(HudBuilder::SolidSprite(Theme::kItemTreeOtherColour, "ItemTreeOther"), flat);
    TreeConnector* connector = ConnectorPrefab(holder->get_transform(), flat);
    for (int32_t i = 0; i < trees->categories->Count(); ++i)
    {
        ItemCategory* category = (*trees->categories)[i];
        // Such a category has no id to build a tree from. Skipping it means a page's index in the
        // list can differ from its category's index.
        if (category == nullptr || category->key == nullptr)
            continue;
        VantoEngine::GameObject* page =
            RectObject(scriptrt::StringToUTF8(category->key).c_str(), holder->get_transform());
        // Zero size for now, as the extent is known only once the nodes are placed; FitPage sets
        // it. The pivot matters already, since node positions are read from this corner.
        TopLeft(page, {0.0f, 0.0f});
        auto* layout = page->AddComponent<ItemTreeLayout>();
        layout->scenario = &scenario;
        layout->nodePrefab = node;
        layout->connectorPrefab = connector;
        layout->treeId = category->key;
        layout->indent = Theme::kItemTreeIndent;
        layout->verticalSpacing = Theme::kItemTreeSpacing;
        // Takes no arguments and works from the fields, so they must all be set before it. FitPage
        // comes after, because it reads the nodes this creates.
        layout->Build();
        FitPage(layout);
        scenario.itemPagePrefabs->Add(page);
    }
    // Kept in its own field, apart from the category pages, and built even if every category in
    // the loop was skipped.
    scenario.itemOverviewPrefab = BuildStageOverviewPage(holder->get_transform(), flat)->get_gameObject();
    scenario.itemOverviewTitleKey = scriptrt::StringNew(Keys::kItemTreeOverviewTitleKey);
    return holder;
}
} // namespace

// Returns the inactive holder of the pages, or null when the scenario has no categories to build
// from. Data that was already loaded is used as it is and stays loaded.
VantoEngine::GameObject* BuildItemTreePages(ScenarioDefinition& scenario)
{
    // Nothing of the scene has woken in the data tool: the builder loads the item data itself, and lets go of
    // it after, so that the scene is written with the path alone (the asset lies in a file of its own).
    const bool borrowed =
        scenario.itemData != nullptr && scenario.itemData->asset == nullptr && scenario.itemData->HasPath();
    if (borrowed)
        scenario.itemData->Load();
    VantoEngine::GameObject* holder = BuildPagesOf(scenario);
    // Only after the pages are built, since BuildPagesOf reads the categories from the loaded
    // asset. This also runs when no pages came out.
    if (borrowed)
        scenario.itemData->asset = nullptr;
    return holder;
}

// Positions are worked out from the panel's size, so the bands below depend on each other:
// changing a margin or a height moves what lies next to it. Templates come last because one of
// them is assigned to the slot bar, which must exist by then.
void ItemsBuilder::BuildItemTreeWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<ItemTreeWindow>("ItemTreeWindow", canvas);
    // The ladder its overview page's cards follow.
    window->get_gameObject()->AddComponent<StageSource>();
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    // Only the root is switched off, so the window object and its component stay active while the
    // contents are hidden.
    root->SetActive(false);
    window->root = root;
    const VantoEngine::Rect area = Theme::ItemTreeRect();
    const float width = area.get_width();
    const float height = area.get_height();
    const float margin = 12.0f;
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), area, Theme::kWindowColour, sprite)->get_transform();
    const float tabTop = height - margin - Theme::kItemTreeTabHeight;
    // The top band is shared out by width. At 1200 the title spans 12 to 212, the two buttons 220
    // to 308 and 316 to 404, the tabs 412 to 1084, and Close 1092 to 1188.
    window->titleText = InertLabel("Title", panel, {margin, tabTop, width / 3.0f - 200.0f, Theme::kItemTreeTabHeight});
    CaptionedButton("Close", "menu.close", panel, {width - margin - 96.0f, tabTop, 96.0f, Theme::kItemTreeTabHeight},
                    window, "Hide", sprite);
    // The same trees as rows on the kit item tree screen.
    BuildItemTreeScreenButton(panel, {margin + width / 3.0f - 96.0f, tabTop, 88.0f, Theme::kItemTreeTabHeight}, sprite);
    BuildItemTreeScreen(canvas, sprite);
    // And as nested lists, one tab per tree.
    BuildItemTreeBrowserButton(panel, {margin + width / 3.0f - 192.0f, tabTop, 88.0f, Theme::kItemTreeTabHeight},
                               sprite);
    BuildItemTreeBrowser(canvas, sprite);

    VantoEngine::GameObject* tabs = RectObject("Tabs", panel);
    Place(tabs,
          {margin + width / 3.0f, tabTop, width * 2.0f / 3.0f - 2.0f * margin - 104.0f, Theme::kItemTreeTabHeight});
    auto* row = tabs->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    row->set_cellSize({Theme::kItemTreeTabWidth, Theme::kItemTreeTabHeight});
    row->set_spacing({4.0f, 0.0f});
    window->tabBar = tabs->get_transform();
    window->tabGroup = tabs->AddComponent<VantoEngine::UI::ToggleGroup>();

    // The tree's view between the tabs and the slot bar: it masks the page, takes drags and the wheel,
    // and knows whether the pointer is over it.
    const float slotTop = margin + Theme::kItemTreeSlotHeight;
    // Stacked from the bottom: slots, scrollbar, view, tabs. With a height of 800, slots of 52, a
    // scrollbar of 16 and tabs of 36, tabTop is 752, slotTop 64, viewBottom 92 and viewHeight 648.
    const float viewBottom = slotTop + margin + Theme::kItemTreeScrollbarHeight;
    const float viewHeight = tabTop - margin - viewBottom;
    // The shown tree as a list along the view's left.
    const float listWidth = Theme::kItemTreeListWidth;
    window->listView = ListView(window, panel, {margin, viewBottom, listWidth, viewHeight}, sprite);
    const float viewLeft = margin + listWidth + margin;
    VantoEngine::UI::Image* view = Panel("View", panel, {viewLeft, viewBottom, width - viewLeft - margin, viewHeight},
                                         Theme::kBackdropColour, sprite);
    // Pivoted at its top left like the page in it: the content's position is the page's offset from there.
    RectOf(view->get_gameObject())->set_pivot({0.0f, 1.0f});
    // The anchor stays at the panel's bottom left, so moving the pivot to the top means adding the
    // height: 92 + 648 = 740 in the example above. Otherwise the view would hang one height too
    // low.
    RectOf(view->get_gameObject())->set_anchoredPosition({viewLeft, viewBottom + viewHeight});
    view->get_gameObject()->AddComponent<VantoEngine::UI::RectMask2D>();
    window->pointerFlag = view->get_gameObject()->AddComponent<PointerOverFlag>();
    window->viewport = RectOf(view->get_gameObject());
    VantoEngine::GameObject* content = RectObject("Content", view->get_transform());
    TopLeft(content, {width - viewLeft - margin, viewHeight});
    window->content = RectOf(content);
    VantoEngine::GameObject* bar = VantoEngine::UI::ControlFactory::CreateScrollbar(FactoryResources(sprite));
    bar->set_name(scriptrt::StringNew("Scrollbar"));
    // A child of the panel, not of the view, whose mask would cut it off below the view's edge. It
    // is parented before Place, which positions it relative to the parent.
    bar->get_transform()->SetParent(panel, false);
    Place(bar, {viewLeft, slotTop + margin, width - viewLeft - margin, Theme::kItemTreeScrollbarHeight});
    auto* scroll = view->get_gameObject()->AddComponent<VantoEngine::UI::ScrollRect>();
    scroll->set_content(window->content);
    scroll->set_viewport(window->viewport);
    // Only a horizontal bar is attached; vertical movement comes from dragging and the wheel.
    scroll->set_horizontalBar(bar->GetComponent<VantoEngine::UI::Scrollbar>());
    scroll->set_horizontalBarShowMode(VantoEngine::UI::ScrollbarShowMode::WhenNeeded);
    window->scrollView = scroll;

    // Lies over the view's lower right corner, 8 in from its edges. The stage card below uses the
    // same corner, so the two would overlap if both were shown. Both start hidden.
    window->entryPanel = BuildItemEntryCard(panel,
                                            {width - margin - Theme::kItemCardWidth - 8.0f, viewBottom + 8.0f,
                                             Theme::kItemCardWidth, Theme::kItemCardHeight},
                                            sprite);
    window->entryPanel->get_gameObject()->SetActive(false);
    window->stagePanel = BuildStageCard("StagePanel", panel,
                                        {width - margin - Theme::kStageCardWidth - 8.0f, viewBottom + 8.0f,
                                         Theme::kStageCardWidth, Theme::kStageCardHeight},
                                        sprite, 0);
    window->stagePanel->get_gameObject()->SetActive(false);

    VantoEngine::GameObject* slots = RectObject("Slots", panel);
    Place(slots, {margin, margin, width - 2.0f * margin, Theme::kItemTreeSlotHeight});
    // One row: slots beyond what fits at their full width narrow rather than wrap out of the window.
    auto* slotRow = slots->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
    slotRow->set_spacing(8.0f);
    // Lets the row apply the widths from each slot's LayoutElement. Five slots of 200 in a row of
    // 800 need 1032 with the gaps, so each narrows to (800 - 32) / 5 = 153.6, if the minimum
    // allows it.
    slotRow->set_controlChildrenWidth(true);
    slotRow->set_controlChildrenHeight(true);
    // Spare room stays empty, so a few slots keep their preferred width instead of spreading
    // across the bar.
    slotRow->set_expandChildrenWidth(false);
    slotRow->set_expandChildrenHeight(false);
    window->jobSlotBar = slots->AddComponent<ItemJobSlotBar>();

    // Beside the root, not inside it, and inactive by itself, so showing the root does not reveal
    // the templates.
    VantoEngine::GameObject* templates = RectObject("Templates", window->get_transform());
    templates->SetActive(false);
    window->tabPrefab = TabPrefab(templates->get_transform(), sprite);
    window->jobSlotBar->slotPrefab = SlotPrefab(templates->get_transform(), sprite);
}
} // namespace Game::Authoring
