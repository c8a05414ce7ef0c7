// The HUD's category menu: the tab row at the bottom left, the shared content window made from its
// template, the item button and content templates (two of them carrying the triggers of the tutorial
// entries they present), the tutorial's markers on the tab row and in the window, and the screen-link
// registry on the HUD canvas (woken before the menu, which hands it the content's links).

#include <iterator>
#include <string>

#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/Foundation/UiNavigator.h"
#include "Game/UI/Hud/CategoryContentBuilder.h"
#include "Game/UI/Hud/CategoryEntry.h"
#include "Game/UI/Hud/CategoryItemButton.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Game/UI/Items/ItemTreeWindowButton.h"
#include "Game/UI/Nation/StagesWindow.h"
#include "Game/UI/Tutorials/HintMarker.h"
#include "Game/UI/Tutorials/TutorialTrigger.h"
#include "Packages/WidgetKit/KitControls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/LayoutElement.h"

namespace Game::Authoring
{
namespace
{
struct TabSpec
{
    const char* key;
    int items;
    bool isDefault;
    const char* tutorialId;
    const char* highlightId;
    Icon icon;
    // One per item, in order.
    const Icon* itemIcons;
};
// Overview, economy, budget, army, provinces, stages, items, programs.
constexpr Icon kNationItemIcons[] = {Icon::Nation,        Icon::Economy, Icon::Weight,  Icon::War,
                                     Icon::MajorityGroup, Icon::Star,    Icon::Culture, Icon::Fast};
// Relations, blocs, pacts.
constexpr Icon kDiplomacyItemIcons[] = {Icon::Relations, Icon::Diplomacy, Icon::Weight};
// Fronts.
constexpr Icon kWarItemIcons[] = {Icon::War};
// The sample's tabs; their items show their screens under their headings.
constexpr TabSpec kTabs[] = {
    {"category.nation", 8, true, "", "tab.nation", Icon::Nation, kNationItemIcons},
    {"category.diplomacy", 3, false, "", "", Icon::Diplomacy, kDiplomacyItemIcons},
    {"category.war", 1, false, "war.guide", "", Icon::War, kWarItemIcons},
};
static_assert(std::size(kNationItemIcons) == kTabs[0].items && std::size(kDiplomacyItemIcons) == kTabs[1].items &&
                  std::size(kWarItemIcons) == kTabs[2].items,
              "an icon for every item of its tab");
// The nation tab's items page: its button opens the item tree window.
constexpr const char* kItemTreeContent = "category.nation.item7";
// The nation tab's Stages page opens the Stages screen.
constexpr const char* kStagesContent = "category.nation.item6";
// The link into the diplomacy tab's third item.
constexpr const char* kPactsLink = "diplomacy.pacts";
// The tutorial entries whose screens are these items' contents: each opens when its content first shows.
constexpr struct
{
    const char* contentKey;
    const char* entryId;
} kContentTutorials[] = {
    {"category.war.item1", "war.guide"},
    {"category.diplomacy.item3", "pacts.hint"},
};
// The tab the war guide's marking page points at (its highlight names the nation tab).
constexpr int32_t kMarkedTab = 0;
// The tabs and the window they open keep to the screen's top left corner.
constexpr Anchors kTopLeft{Keep::Start, Keep::End};

// The content area's height (and the scroll bar's beside it): the window less its title, its item row and margins.
float ContentHeight()
{
    return Theme::CategoryWindowRect().get_height() - 72.0f - Theme::kCategoryItemSize;
}

VantoEngine::UI::Image* Tinted(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                               VantoEngine::Color colour, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* image = Panel(name, parent, rect, colour, sprite);
    image->set_raycastTarget(false);
    return image;
}

// A raised marker whose (hidden) target is a pulsing bar at the rectangle.
HintMarker* Marker(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect, int32_t number,
                   VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* holder = RectObject(name, parent);
    Stretch(holder);
    auto* marker = holder->AddComponent<HintMarker>();
    marker->number = number;
    marker->raised = true;
    VantoEngine::UI::Image* bar = Tinted("Target", holder->get_transform(), rect, Theme::kHintMarkerColour, sprite);
    bar->get_gameObject()->SetActive(false);
    marker->target = bar->get_gameObject();
    return marker;
}

CategoryTabButton* TabTemplate(VantoEngine::Transform* templates, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect whole{0.0f, 0.0f, Theme::kCategoryTabWidth, Theme::kCategoryTabHeight};
    VantoEngine::UI::Button* button = PushButton("Tab", templates, whole, Theme::kCategoryTabColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    VantoEngine::GameObject* tab = button->get_gameObject();
    auto* tabButton = tab->AddComponent<CategoryTabButton>();
    VantoEngine::UI::Image* selected =
        Tinted("Selected", tab->get_transform(), whole, Theme::kCategoryTabSelectedColour, sprite);
    Stretch(selected->get_gameObject());
    selected->get_gameObject()->AddComponent<VantoEngine::UI::LayoutElement>()->set_ignored(true);
    selected->set_enabled(false);
    tabButton->selection = selected;
    const float icon = Theme::kCategoryTabHeight - 12.0f;
    tabButton->iconImage =
        Tinted("Icon", tab->get_transform(), {Theme::kCategoryTabInset, 6.0f, icon, icon}, Theme::kTextColour, sprite);
    tabButton->iconImage->get_gameObject()->AddComponent<VantoEngine::UI::LayoutElement>()->set_ignored(true);
    // The tab's name beside its icon, filled by the menu from the tab's entry: the tab is as wide as its
    // name, so that a long one (German's among them) shows whole instead of breaking inside the word.
    tabButton->nameLabel = InertLabel("Name", tab->get_transform(), {});
    tabButton->nameLabel->set_color(Theme::kTextColour);
    tabButton->nameLabel->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    auto* layout = tab->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
    const int inset = static_cast<int>(Theme::kCategoryTabInset);
    layout->set_padding(Padding({static_cast<int>(icon) + 2 * inset, inset, 0, 0}));
    layout->set_controlChildrenWidth(true);
    layout->set_controlChildrenHeight(true);
    layout->set_expandChildrenWidth(false);
    layout->set_expandChildrenHeight(true);
    Bind(button, tabButton, "OnClick");
    return tabButton;
}

CategoryItemButton* ItemTemplate(VantoEngine::Transform* templates, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect whole{0.0f, 0.0f, Theme::kCategoryItemSize, Theme::kCategoryItemSize};
    VantoEngine::UI::Button* button = PushButton("Item", templates, whole, Theme::kButtonColour);
    auto* background = button->GetComponent<VantoEngine::UI::Image>();
    background->set_sprite(sprite);
    auto* item = button->get_gameObject()->AddComponent<CategoryItemButton>();
    item->background = background;
    // Dark on the button's white (and on the selected one's green).
    item->iconImage = Tinted("Icon", button->get_transform(), {8.0f, 8.0f, 32.0f, 32.0f}, Theme::kWindowColour, sprite);
    Bind(button, item, "OnClick");
    return item;
}

CategoryWindow* WindowTemplate(VantoEngine::Transform* templates, VantoEngine::Sprite* sprite,
                               VantoEngine::UI::Button*& close)
{
    const VantoEngine::Rect area = Theme::CategoryWindowRect();
    const float width = area.get_width();
    const float height = area.get_height();
    auto* window = WindowRoot<CategoryWindow>("CategoryWindow", templates);
    Stretch(window->get_gameObject());
    VantoEngine::GameObject* root = RectObject("Root", window->get_transform());
    Stretch(root);
    root->SetActive(false);
    window->root = root;
    // Under the tabs that open it.
    VantoEngine::Transform* panel =
        WindowPanel(root->get_transform(), area, Theme::kWindowColour, sprite, kTopLeft)->get_transform();
    window->titleLabel = Label("Title", panel, {16.0f, height - 40.0f, width - 32.0f, 32.0f}, "");
    window->titleLabel->set_color(Theme::kTextColour);
    VantoEngine::GameObject* items = RectObject("Items", panel);
    Place(items, {16.0f, height - 48.0f - Theme::kCategoryItemSize, width - 32.0f, Theme::kCategoryItemSize});
    auto* grid = items->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    grid->set_cellSize({Theme::kCategoryItemSize, Theme::kCategoryItemSize});
    grid->set_spacing({4.0f, 4.0f});
    window->itemButtonParent = items->get_transform();
    VantoEngine::GameObject* content = RectObject("Content", panel);
    Place(content, {16.0f, 16.0f, width - 56.0f, ContentHeight()});
    window->contentParent = content->get_transform();
    VantoEngine::GameObject* bar = RectObject("ScrollBar", panel);
    Place(bar, {width - 32.0f, 16.0f, 16.0f, ContentHeight()});
    bar->AddComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    bar->AddComponent<VantoEngine::UI::Scrollbar>();
    window->scrollBar = bar->AddComponent<WidgetKit::KitScrollBar>();
    window->windowIds->Add(scriptrt::StringNew("category.window"));
    window->itemHighlightIds = scriptrt::NewArray<scriptrt::String*>(1);
    (*window->itemHighlightIds)[0] = scriptrt::StringNew("category.item1");
    close = CornerCloseButton(panel, {width, height}, sprite, nullptr, nullptr);
    window->itemButtonTemplate =
        ItemTemplate(Asleep(RectObject("Templates", window->get_transform()))->get_transform(), sprite);
    // Under the item row: shown while a marking page is up and the marked tab is open.
    Marker("ItemMarker", panel,
           {16.0f, height - 56.0f - Theme::kCategoryItemSize, Theme::kCategoryItemSize, Theme::kHintMarkerThickness}, 0,
           sprite);
    return window;
}

// One item's content: its name as a heading over the window's content area, its screen below; the pacts
// item carries a screen link.
VantoEngine::GameObject* ContentTemplate(VantoEngine::Transform* templates, const std::string& key,
                                         VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect area = Theme::CategoryWindowRect();
    VantoEngine::GameObject* content = RectObject(key.c_str(), templates);
    Stretch(content);
    // The heading along the top of the content area (the content parent's rectangle).
    const float top = ContentHeight() - 48.0f;
    Tinted("Back", content->get_transform(), {0.0f, top, area.get_width() - 56.0f, 48.0f}, Theme::kButtonColour,
           sprite);
    KeyedCaption(content->get_transform(), {8.0f, top + 8.0f, area.get_width() - 72.0f, 32.0f}, key.c_str());
    BuildCategoryContent(content, key, {8.0f, 8.0f, area.get_width() - 72.0f, top - 16.0f}, sprite);
    if (key == std::string(kTabs[1].key) + ".item3")
        content->AddComponent<ScreenLink>()->key = scriptrt::StringNew(kPactsLink);
    if (key == kItemTreeContent)
    {
        // Asleep, so that its copy opens the tree only when the page is chosen, not when it is made. The
        // page hands over to the tree as it opens (its window closes), so it holds no button of its own.
        content->SetActive(false);
        content->AddComponent<ItemTreeWindowButton>();
    }
    if (key == kStagesContent)
    {
        // Asleep for the same reason: its copy opens the screen only when the page is chosen.
        content->SetActive(false);
        content->AddComponent<StagesWindowButton>();
    }
    for (const auto& tutorial : kContentTutorials)
        if (key == tutorial.contentKey)
            content->AddComponent<TutorialTrigger>()->entryId = scriptrt::StringNew(tutorial.entryId);
    return content;
}

} // namespace

CategoryMenu* HudBuilder::BuildCategoryMenu(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                            std::vector<VantoEngine::Sprite*>& icons)
{
    hudCanvas->get_gameObject()->AddComponent<ScreenLinkRegistry>();
    hudCanvas->get_gameObject()->AddComponent<UiNavigator>();
    auto* menu = WindowRoot<CategoryMenu>("CategoryMenu", hudCanvas);
    Stretch(menu->get_gameObject());
    menu->root = menu->get_gameObject();
    menu->followsGameTime = false;
    menu->closesOnEscape = false;
    VantoEngine::Transform* templates = Asleep(RectObject("Templates", menu->get_transform()))->get_transform();
    VantoEngine::GameObject* row = RectObject("Tabs", menu->get_transform());
    constexpr int kTabCount = static_cast<int>(std::size(kTabs));
    const VantoEngine::Rect last = Theme::CategoryTabRect(kTabCount - 1);
    PlaceAnchored(
        row,
        {Theme::kCategoryMargin, last.get_y(), last.get_xMax() - Theme::kCategoryMargin, Theme::kCategoryTabHeight},
        kTopLeft);
    // Each tab at its own width, side by side from the left.
    auto* tabs = row->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
    tabs->set_spacing(Theme::kCategoryTabGap);
    tabs->set_controlChildrenWidth(true);
    tabs->set_controlChildrenHeight(true);
    tabs->set_expandChildrenWidth(false);
    tabs->set_expandChildrenHeight(true);
    menu->tabButtonParent = row->get_transform();
    menu->tabButtonTemplate = TabTemplate(templates, sprite);
    VantoEngine::UI::Button* close = nullptr;
    menu->windowTemplate = WindowTemplate(templates, sprite, close);
    Bind(close, menu, "CloseWindow");
    const VantoEngine::Rect marked = Theme::CategoryTabRect(kMarkedTab);
    const VantoEngine::Rect underTab{marked.get_x(), marked.get_y() - 2.0f * Theme::kHintMarkerThickness,
                                     marked.get_width(), Theme::kHintMarkerThickness};
    PlaceAnchored(Marker("TabMarker", menu->get_transform(), underTab, kMarkedTab, sprite)->target, underTab, kTopLeft);
    for (const TabSpec& spec : kTabs)
    {
        CategoryEntry* entry = CategoryEntry::New();
        icons.push_back(IconSprite(spec.icon));
        entry->icon = icons.back();
        entry->nameKey = scriptrt::StringNew(spec.key);
        entry->tooltipKey = scriptrt::StringNew((std::string(spec.key) + ".tooltip").c_str());
        entry->isDefault = spec.isDefault;
        entry->tutorialId = scriptrt::StringNew(spec.tutorialId);
        entry->highlightId = scriptrt::StringNew(spec.highlightId);
        for (int i = 0; i < spec.items; ++i)
        {
            const std::string key = std::string(spec.key) + ".item" + std::to_string(i + 1);
            auto* item = static_cast<CategoryItemEntry*>(scriptrt::ObjectNew(CategoryItemEntry::StaticClass()));
            item->contentTemplate = ContentTemplate(templates, key, sprite);
            icons.push_back(IconSprite(spec.itemIcons[i]));
            item->icon = icons.back();
            item->nameKey = scriptrt::StringNew(key.c_str());
            entry->items->Add(item);
        }
        menu->entries->Add(entry);
    }
    return menu;
}
} // namespace Game::Authoring
