// The item tree browser's window: a title line, a bar of tabs (a fixed first tab with a page of its own,
// then one tab per shown tree) and the pages under it; each tree's page is its title line over a
// scrolling column of rows, each row an item button indented by its item's level, with a toggle for the
// rows under it.

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/ScrollArea.h"
#include "Game/UI/Items/ItemCategoryList.h"
#include "Game/UI/Items/ItemCategoryView.h"
#include "Game/UI/Items/ItemEntryButton.h"
#include "Game/UI/Items/ItemTreeBrowser.h"
#include "Game/UI/Items/ItemTreeListPanel.h"
#include "Game/UI/Items/ItemTreeTab.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/ToggleGroup.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
constexpr const char* kBrowserTitleKey = "items.browser.title";
constexpr const char* kBrowserOpenKey = "items.browser.open";
constexpr const char* kBrowserFirstPageKey = "items.browser.firstPage";

// Anchored and pivoted at the parent's top left, `top` pixels down from it.
VantoEngine::GameObject* BrowserTopLeft(const char* name, VantoEngine::Transform* parent, float top, float width,
                                        float height)
{
    VantoEngine::GameObject* object = RectObject(name, parent);
    VantoEngine::RectTransform* at = RectOf(object);
    at->set_anchorMin({0.0f, 1.0f});
    at->set_anchorMax({0.0f, 1.0f});
    at->set_pivot({0.0f, 1.0f});
    at->set_anchoredPosition({0.0f, -top});
    at->set_sizeDelta({width, height});
    return object;
}

VantoEngine::UI::Image* BrowserInert(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                     VantoEngine::Color colour, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* image = Panel(name, parent, rect, colour, sprite);
    image->set_raycastTarget(false);
    return image;
}

// A row: its indent group holds the face, a button over the state's colour with the item's name, the
// running dot and, once the row has rows under it, their toggle. The group sizes the face to the row less
// its indent, so an indented row ends where its parent row does; the dot and the toggle keep to the face's
// right end.
VantoEngine::GameObject* BrowserRowTemplate(VantoEngine::Transform* templates, float width, VantoEngine::Sprite* sprite)
{
    const float height = Theme::kItemBrowserRowHeight;
    VantoEngine::GameObject* object = BrowserTopLeft("Row", templates, 0.0f, width, height);
    auto* row = object->AddComponent<ItemEntryButton>();
    auto* indent = StackOfOwnSizes<VantoEngine::UI::HorizontalLayoutGroup>(object);
    indent->set_controlChildrenWidth(true);
    indent->set_expandChildrenWidth(true);
    row->indentLayout = indent;
    row->colourOpen = Theme::kItemBrowserOpenColour;
    row->colourDone = Theme::kItemBrowserDoneColour;
    row->colourReverted = Theme::kItemBrowserRevertedColour;
    VantoEngine::UI::Button* face =
        PushButton("Face", object->get_transform(), {0.0f, 0.0f, width, height}, {1.0f, 1.0f, 1.0f, 1.0f});
    // The face shows the state as it is: no tint over it.
    face->set_transition(VantoEngine::UI::TransitionKind::None);
    row->background = face->GetComponent<VantoEngine::UI::Image>();
    row->background->set_sprite(sprite);
    row->background->set_color(Theme::kItemBrowserOpenColour);
    Bind(face, row, "OnClick");
    const VantoEngine::Vector2 faceSize{width, height};
    const float toggle = Theme::kItemBrowserToggleSize;
    const VantoEngine::Rect name{12.0f, 2.0f, width - toggle - 40.0f, height - 4.0f};
    row->nameText = InertLabel("Name", face->get_transform(), name);
    PlaceAnchored(row->nameText->get_gameObject(), name, {Keep::Span, Keep::Span}, faceSize);
    row->nameText->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    const VantoEngine::Rect dot{width - toggle - 24.0f, (height - 8.0f) / 2.0f, 8.0f, 8.0f};
    row->inProgressMarker =
        BrowserInert("Running", face->get_transform(), dot, Theme::kItemTreeSlotFillColour, sprite)->get_gameObject();
    PlaceAnchored(row->inProgressMarker, dot, {Keep::End, Keep::Centre}, faceSize);
    row->inProgressMarker->SetActive(false);
    const VantoEngine::Rect toggleRect{width - toggle - 6.0f, (height - toggle) / 2.0f, toggle, toggle};
    VantoEngine::UI::Button* rowsToggle =
        PushButton("ChildRows", face->get_transform(), toggleRect, Theme::kButtonColour);
    PlaceAnchored(rowsToggle->get_gameObject(), toggleRect, {Keep::End, Keep::Centre}, faceSize);
    rowsToggle->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(rowsToggle, row, "ToggleExpanded");
    // Open: a bar across; closed: a bar up.
    const float mark = toggle - 10.0f;
    row->expandedObject = BrowserInert("Open", rowsToggle->get_transform(), {5.0f, toggle / 2.0f - 2.0f, mark, 4.0f},
                                       Theme::kTextColour, sprite)
                              ->get_gameObject();
    row->collapsedObject = BrowserInert("Closed", rowsToggle->get_transform(), {toggle / 2.0f - 2.0f, 5.0f, 4.0f, mark},
                                        Theme::kTextColour, sprite)
                               ->get_gameObject();
    row->collapsedObject->SetActive(false);
    row->childRowsToggle = rowsToggle->get_gameObject();
    row->childRowsToggle->SetActive(false);
    return object;
}

// A tree's page: its title line (a tap folds the rows away) over the scrolling rows.
VantoEngine::GameObject* BrowserPanelTemplate(VantoEngine::Transform* templates, float width, float height,
                                              VantoEngine::Sprite* sprite)
{
    const float title = Theme::kItemBrowserTitleHeight;
    VantoEngine::GameObject* object = RectObject("TreeList", templates);
    Stretch(object);
    auto* panel = object->AddComponent<ItemTreeListPanel>();
    VantoEngine::UI::Button* head =
        PushButton("Title", object->get_transform(), {0.0f, height - title, width, title}, Theme::kButtonColour);
    head->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Bind(head, panel, "ToggleContainer");
    panel->titleText = InertLabel("Name", head->get_transform(), {12.0f, 0.0f, width - 24.0f, title});
    panel->titleText->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    const float listHeight = height - title - Theme::kItemBrowserRowGap;
    VantoEngine::GameObject* rows =
        VerticalScrollArea("List", "Rows", object->get_transform(), {0.0f, 0.0f, width, listHeight});
    auto* column = StackOfOwnSizes<VantoEngine::UI::VerticalLayoutGroup>(rows);
    column->set_spacing(Theme::kItemBrowserRowGap);
    panel->rowContainer = rows->get_transform();
    VantoEngine::GameObject* rowTemplates = Asleep(RectObject("Templates", object->get_transform()));
    panel->rowPrefab = BrowserRowTemplate(rowTemplates->get_transform(), width, sprite);
    return object;
}

// A tab: its face in the tab colour, a strip in the selected colour while on, its name (a tree's tab
// is named by its tree, the first tab by its key).
ItemTreeTab* BrowserTab(const char* name, VantoEngine::Transform* parent, VantoEngine::Sprite* sprite,
                        const char* captionKey)
{
    const float width = Theme::kItemBrowserTabWidth;
    const float height = Theme::kItemTreeTabHeight;
    VantoEngine::GameObject* object = RectObject(name, parent);
    Place(object, {0.0f, 0.0f, width, height});
    VantoEngine::UI::Image* back = object->AddComponent<VantoEngine::UI::Image>();
    back->set_sprite(sprite);
    back->set_color(Theme::kCategoryTabColour);
    auto* toggle = object->AddComponent<VantoEngine::UI::Toggle>();
    toggle->set_targetGraphic(back);
    toggle->m_Graphic = BrowserInert("Selected", object->get_transform(), {0.0f, 0.0f, width, 4.0f},
                                     Theme::kCategoryTabSelectedColour, sprite);
    auto* tab = object->AddComponent<ItemTreeTab>();
    tab->toggle = toggle;
    const VantoEngine::Rect label{8.0f, 4.0f, width - 16.0f, height - 8.0f};
    if (captionKey != nullptr)
        KeyedCaption(object->get_transform(), label, captionKey);
    else
        tab->nameText = InertLabel("Name", object->get_transform(), label);
    BindWithArgument(toggle->m_OnValueChanged, tab, "OnToggleChanged");
    return tab;
}
// The first page's overview: every category's view side by side under the page's caption, one title
// each, `top` pixels up from the page's foot.
ItemCategoryList* BrowserCategoryList(VantoEngine::Transform* page, VantoEngine::Transform* templates, float top,
                                      float width)
{
    const float height = Theme::kItemBrowserTitleHeight;
    VantoEngine::GameObject* object = RectObject("Categories", page);
    Place(object, {0.0f, top - height, width, height});
    // The grid lays the views out from its origin down: the top left corner.
    RectOf(object)->set_pivot({0.0f, 1.0f});
    RectOf(object)->set_anchoredPosition({0.0f, top});
    auto* grid = object->AddComponent<WidgetKit::KitGrid>();
    grid->cellHeight = height;
    auto* list = object->AddComponent<ItemCategoryList>();
    list->spacing = Theme::kItemCategorySpacing;

    VantoEngine::GameObject* view = RectObject("CategoryView", templates);
    Place(view, {0.0f, 0.0f, Theme::kItemCategorySpacing - Theme::kItemBrowserRowGap, height});
    RectOf(view)->set_pivot({0.0f, 1.0f});
    auto* shown = view->AddComponent<ItemCategoryView>();
    shown->titleText = InertLabel("Title", view->get_transform(),
                                  {0.0f, 0.0f, Theme::kItemCategorySpacing - Theme::kItemBrowserRowGap, height});
    shown->titleText->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    list->viewTemplate = view;
    return list;
}
} // namespace

void BuildItemTreeBrowser(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    auto* window = WindowRoot<ItemTreeBrowserWindow>("ItemTreeBrowser", canvas);
    const ItemTreeFrame frame = BuildItemTreeFrame(window->get_transform(), kBrowserTitleKey, sprite);
    VantoEngine::GameObject* root = frame.root;
    VantoEngine::Transform* panel = frame.panel;
    const float width = frame.width;
    const float height = frame.height;
    const float margin = frame.margin;
    const float line = frame.line;

    const float tabTop = height - 2.0f * margin - 2.0f * line;
    VantoEngine::GameObject* tabs = RectObject("Tabs", panel);
    Place(tabs, {margin, tabTop, width - 2.0f * margin, line});
    auto* bar = tabs->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    bar->set_cellSize({Theme::kItemBrowserTabWidth, line});
    bar->set_spacing({4.0f, 0.0f});
    auto* group = tabs->AddComponent<VantoEngine::UI::ToggleGroup>();

    // The pages: the browser makes the trees' pages under itself, over the first tab's page.
    const float pagesWidth = width - 2.0f * margin;
    const float pagesHeight = tabTop - 2.0f * margin;
    VantoEngine::GameObject* pages = RectObject("Pages", panel);
    Place(pages, {margin, margin, pagesWidth, pagesHeight});
    auto* browser = pages->AddComponent<ItemTreeBrowser>();
    browser->tabBar = tabs->get_transform();
    browser->tabGroup = group;
    VantoEngine::GameObject* first = RectObject("First", pages->get_transform());
    Stretch(first);
    KeyedCaption(first->get_transform(), {0.0f, pagesHeight - line, pagesWidth, line}, kBrowserFirstPageKey)
        ->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    VantoEngine::GameObject* templates = Asleep(RectObject("Templates", panel));
    browser->categoryList = BrowserCategoryList(first->get_transform(), templates->get_transform(),
                                                pagesHeight - 2.0f * line - Theme::kItemBrowserRowGap, pagesWidth);
    ItemTreeTab* firstTab = BrowserTab("First", tabs->get_transform(), sprite, ItemTreeTab::kDefaultNameKey);
    firstTab->page = first;
    firstTab->toggle->Set(true, false);
    firstTab->toggle->set_group(group);
    browser->firstTab = firstTab;

    browser->tabPrefab = BrowserTab("Tab", templates->get_transform(), sprite, nullptr)->get_gameObject();
    browser->panelPrefab = BrowserPanelTemplate(templates->get_transform(), pagesWidth, pagesHeight, sprite);
    window->browser = browser;
    root->SetActive(false);
    window->root = root;
}

void BuildItemTreeBrowserButton(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* open = CaptionedButton("Browse", kBrowserOpenKey, parent, rect, nullptr, nullptr, sprite);
    Bind(open, open->get_gameObject()->AddComponent<ItemTreeBrowserButton>(), "OnClick");
}
} // namespace Game::Authoring
