// The HUD's bars of alerts: the bar stack below the trays, its bar prefab, the item prefabs (the plain
// item, the war item with its gauge, the registry order's and the nation share's items) and the
// catalogue of styles and channels they read.

#include <string>
#include <vector>

#include "Game/Rules/Notifications/ItemOperationNotification.h"
#include "Game/Rules/Notifications/NationShareNotification.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Notifications/ItemOperationNotificationItem.h"
#include "Game/UI/Notifications/NationShareNotificationItem.h"
#include "Game/UI/Notifications/NotificationBar.h"
#include "Game/UI/Notifications/NotificationBarStack.h"
#include "Game/UI/Notifications/NotificationItem.h"
#include "Game/UI/Notifications/NotificationsBuilder.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Game/UI/Notifications/WarNotificationItem.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitHoverSource.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// The channels' tooltip keys, in the order of the theme's channels.
constexpr const char* kBarChannelKeys[] = {"hud.bar.general", "hud.bar.wars", "hud.bar.diplomacy", "hud.bar.other"};
// The catalogue loop in BuildNotificationBars reads both arrays with one index, so a channel added
// to the theme without a key here stops the build instead of reading past the end.
static_assert(std::size(kBarChannelKeys) == std::size(Theme::kTrayChannels));
constexpr const char* kBarWarStyleKey = "hud.bar.war";
// A format of the share ("{0}") and the nation's name ("{1}").
constexpr const char* kBarShareStyleKey = "hud.bar.share";

// A picture that lets pointer events through to its item.
VantoEngine::UI::Image* BarPicture(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                   VantoEngine::Color colour, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* image = Panel(name, parent, rect, colour, sprite);
    image->set_raycastTarget(false);
    return image;
}

// The gauge is centred in an item's panel, which is itself two insets narrower than a bar cell.
// With an item width of 40 and an inset of 2, say, the panel is 36 wide and the gauge runs from 2
// to 34, leaving 2 free at each end.
VantoEngine::UI::Image* BarGauge(const char* name, VantoEngine::Transform* parent, float y, VantoEngine::Color colour,
                                 VantoEngine::Sprite* sprite)
{
    const float inset = Theme::kBarItemInset;
    VantoEngine::UI::Image* gauge = BarPicture(
        name, parent, {inset, y, Theme::kBarItemWidth - 4.0f * inset, Theme::kBarGaugeHeight}, colour, sprite);
    gauge->set_type(VantoEngine::UI::ImageType::Filled);
    gauge->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    gauge->set_fillAmount(0.0f);
    return gauge;
}

// An item of a bar: its icon on a panel with the tooltip, asleep beside the stack.
template <class Item> Item* BarItemPrefab(const char* name, VantoEngine::Transform* stack, VantoEngine::Sprite* sprite)
{
    // The war, operation and share builders compute this same width for their own parts; changed
    // here alone, their markers, flags and labels would no longer line up with the panel.
    const float width = Theme::kBarItemWidth - 2.0f * Theme::kBarItemInset;
    const float size = Theme::kBarButtonSize;
    VantoEngine::UI::Image* panel = Panel(name, stack, {0.0f, 0.0f, width, size}, Theme::kBarItemColour, sprite);
    VantoEngine::GameObject* prefab = panel->get_gameObject();
    prefab->AddComponent<HoverTooltip>();
    prefab->AddComponent<WidgetKit::KitHoverSource>();
    auto* item = prefab->AddComponent<Item>();
    const float inset = Theme::kToggleIconInset;
    // A square icon centred across the panel: with width 36, size 32 and inset 4 it starts at (36
    // - 32) / 2 + 4 = 6, is 24 wide and leaves 6 on the right.
    item->iconImage = BarPicture("Icon", prefab->get_transform(),
                                 {(width - size) / 2.0f + inset, inset, size - 2.0f * inset, size - 2.0f * inset},
                                 Theme::kTextColour, sprite);
    // Asleep, the template neither shows nor runs its scripts. A copy starts asleep too, so the
    // code that makes one has to wake it. Callers may still add children to the sleeping object.
    prefab->SetActive(false);
    return item;
}

// One item carries the views of all three phases of a war as separate child groups. Preparation
// starts awake while Running and Finished start asleep, so a fresh copy shows the preparation
// until the groups are switched.
VantoEngine::GameObject* WarBarItemPrefab(VantoEngine::Transform* stack, VantoEngine::Sprite* sprite)
{
    auto* item = BarItemPrefab<WarNotificationItem>("WarItemPrefab", stack, sprite);
    VantoEngine::Transform* own = item->get_transform();
    const float gauge = Theme::kBarGaugeHeight;
    item->preparationObject = RectObject("Preparation", own);
    Stretch(item->preparationObject);
    item->preparationBar = BarGauge("PreparationBar", item->preparationObject->get_transform(), 1.0f,
                                    Theme::kBarPreparationColour, sprite);
    VantoEngine::GameObject* running = RectObject("Running", own);
    Stretch(running);
    running->SetActive(false);
    item->gainBar = BarGauge("GainBar", running->get_transform(), 1.0f, Theme::kBarGainColour, sprite);
    // Both bars have the same rect and start empty; the loss bar, made later, is drawn over the
    // gain bar wherever both are filled.
    item->lossBar = BarGauge("LossBar", running->get_transform(), 1.0f, Theme::kBarLossColour, sprite);
    // The markers are squares two units larger than the gauge is high, one unit short of the
    // panel's far edges. With a gauge of 4 and a panel of 36 by 32, the side is 6 and the square
    // starts at 29 and 25.
    const float marker = gauge + 2.0f;
    item->gainMarker = BarPicture("GainMarker", running->get_transform(),
                                  {Theme::kBarItemWidth - 2.0f * Theme::kBarItemInset - marker - 1.0f,
                                   Theme::kBarButtonSize - marker - 1.0f, marker, marker},
                                  Theme::kBarGainColour, sprite)
                           ->get_gameObject();
    item->lossMarker = BarPicture("LossMarker", running->get_transform(),
                                  {Theme::kBarItemWidth - 2.0f * Theme::kBarItemInset - marker - 1.0f,
                                   Theme::kBarButtonSize - marker - 1.0f, marker, marker},
                                  Theme::kBarLossColour, sprite)
                           ->get_gameObject();
    VantoEngine::GameObject* finished =
        BarPicture("Finished", own, {1.0f, 1.0f, Theme::kBarItemWidth - 4.0f * Theme::kBarItemInset, gauge},
                   Theme::kBarFinishedColour, sprite)
            ->get_gameObject();
    finished->SetActive(false);
    item->runningObjects = scriptrt::List<VantoEngine::GameObject*>::New();
    // One entry is enough for the bars and markers together, since children follow the active
    // state of their parent.
    item->runningObjects->Add(running);
    item->finishedObjects = scriptrt::List<VantoEngine::GameObject*>::New();
    item->finishedObjects->Add(finished);
    return item->get_gameObject();
}

// The item of a registry order: the flag over the item with the entry's icon in its corner, and the bar
// of the phase still to run.
VantoEngine::GameObject* OperationBarItemPrefab(VantoEngine::Transform* stack, VantoEngine::Sprite* sprite)
{
    auto* item = BarItemPrefab<ItemOperationNotificationItem>("OperationItemPrefab", stack, sprite);
    VantoEngine::Transform* own = item->get_transform();
    const float width = Theme::kBarItemWidth - 2.0f * Theme::kBarItemInset;
    const float size = Theme::kBarButtonSize;
    const float inset = Theme::kToggleIconInset;
    VantoEngine::GameObject* flag = RectObject("Flag", own);
    Place(flag, {inset, inset, width - 2.0f * inset, size - 2.0f * inset});
    item->flagWidget = flag->AddComponent<VantoEngine::UI::RawImage>();
    item->flagWidget->set_raycastTarget(false);
    // Half the item's size less the inset, set one unit in from the far edges: with width 36, size
    // 32 and inset 4 the side is 12 and the icon starts at 23 and 19, over the flag's corner.
    const float corner = size / 2.0f - inset;
    item->entryIconWidget = BarPicture("EntryIcon", own, {width - corner - 1.0f, size - corner - 1.0f, corner, corner},
                                       Theme::kTextColour, sprite);
    item->progressBar = BarGauge("Progress", own, 1.0f, Theme::kBarPreparationColour, sprite);
    return item->get_gameObject();
}

// The item of a nation's share: the nation's flag with the share written over its lower half.
VantoEngine::GameObject* ShareBarItemPrefab(VantoEngine::Transform* stack, VantoEngine::Sprite* sprite)
{
    auto* item = BarItemPrefab<NationShareNotificationItem>("ShareItemPrefab", stack, sprite);
    VantoEngine::Transform* own = item->get_transform();
    const float width = Theme::kBarItemWidth - 2.0f * Theme::kBarItemInset;
    const float size = Theme::kBarButtonSize;
    const float inset = Theme::kToggleIconInset;
    VantoEngine::GameObject* flag = RectObject("Flag", own);
    Place(flag, {inset, inset, width - 2.0f * inset, size - 2.0f * inset});
    item->flag = flag->AddComponent<VantoEngine::UI::RawImage>();
    item->flag->set_raycastTarget(false);
    // The label reaches from the inset to the middle of the item: with size 32 and inset 4 it
    // takes 4 to 16. It is made after the flag so that the text is drawn over it.
    item->shareLabel = InertLabel("Share", own, {inset, inset, width - 2.0f * inset, size / 2.0f - inset});
    item->shareLabel->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    return item->get_gameObject();
}

// A bar: its root (shown while it holds items) with the strip, the button with the channel's picture and
// tooltip, and the badge; asleep beside the stack.
VantoEngine::GameObject* BarPrefab(VantoEngine::Transform* stack, VantoEngine::Sprite* sprite)
{
    const float size = Theme::kBarButtonSize;
    VantoEngine::GameObject* prefab = RectObject("BarPrefab", stack);
    Place(prefab, {0.0f, 0.0f, size, size});
    auto* bar = prefab->AddComponent<NotificationBar>();
    bar->useFixedWidth = true;
    bar->fixedWidth = Theme::kBarVisibleWidth;
    bar->margin = Theme::kBarMargin;
    bar->step = Theme::kBarStep;
    bar->restOffset = 0;

    // The script sits on the outer object and the visible parts under this root, so the bar can
    // hide its root without putting its own script to sleep.
    VantoEngine::GameObject* root = RectObject("Root", prefab->get_transform());
    Place(root, {0.0f, 0.0f, size, size});
    bar->barRoot = root;
    // Drawn first, so that the button stays over the items sliding under it.
    VantoEngine::GameObject* strip = RectObject("Strip", root->get_transform());
    Place(strip, {0.0f, 0.0f, 0.0f, size});
    bar->strip = RectOf(strip);
    VantoEngine::GameObject* grid = RectObject("Grid", strip->get_transform());
    Place(grid, {0.0f, 0.0f, 0.0f, size});
    bar->grid = grid->AddComponent<WidgetKit::KitGrid>();
    // Cells take the full item width while the items' panels are two insets narrower, which makes
    // the gap between neighbours: a panel of 36 in a cell of 40 leaves 4.
    bar->grid->cellWidth = Theme::kBarItemWidth;
    bar->grid->cellHeight = size;
    grid->SetActive(false);

    VantoEngine::UI::Button* button =
        PushButton("Button", root->get_transform(), {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    // The handler is named in a string, so a rename of the method in NotificationBar has to be
    // matched here by hand; the compiler will not notice.
    Bind(button, bar, "ToggleExpanded");
    bar->hoverTip = button->get_gameObject()->AddComponent<HoverTooltip>();
    button->get_gameObject()->AddComponent<WidgetKit::KitHoverSource>();
    const float inset = Theme::kToggleIconInset;
    bar->iconImage = BarPicture("Icon", button->get_transform(),
                                {inset, inset, size - 2.0f * inset, size - 2.0f * inset}, Theme::kTextColour, sprite);

    const float badgeSize = Theme::kBarBadgeSize;
    // The badge hangs 4 units over the button's far corner: with a button of 32 and a badge of 14
    // it spans 22 to 36 on both axes.
    VantoEngine::UI::Image* badge = BarPicture("Badge", root->get_transform(),
                                               {size - badgeSize + 4.0f, size - badgeSize + 4.0f, badgeSize, badgeSize},
                                               Theme::kTrayBadgeColour, sprite);
    badge->get_gameObject()->AddComponent<VantoEngine::CanvasGroup>();
    bar->badgeTween = badge->get_gameObject()->AddComponent<WidgetKit::KitTween>();
    bar->badge = badge->get_gameObject();
    VantoEngine::UI::Text* count = InertLabel("Count", badge->get_transform(), {});
    Stretch(count->get_gameObject());
    count->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    bar->badgeLabel = count;
    badge->get_gameObject()->SetActive(false);
    // There are two separate switches: a copy's outer object has to be woken for the bar to run,
    // and its root to make anything visible.
    root->SetActive(false);
    prefab->SetActive(false);
    return prefab;
}
} // namespace

// The bar and item prefabs are made as children of the holder, so they live and go with the stack.
// The tray icons are expected in the order of the theme's channels; a short or empty list is
// allowed and leaves null pictures.
void NotificationsBuilder::BuildNotificationBars(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                                 const std::vector<VantoEngine::Sprite*>& trayIcons)
{
    VantoEngine::GameObject* holder = RectObject("NotificationBars", hudCanvas);
    PlaceAnchored(holder, Theme::BarStackRect(), {Keep::End, Keep::End});
    auto* stack = holder->AddComponent<NotificationBarStack>();
    stack->barPrefab = BarPrefab(holder->get_transform(), sprite);

    NotificationStyleCatalogue* catalogue = NotificationStyleCatalogue::New();
    // With two icons passed, for example, channels 0 and 1 get theirs and the later ones get null.
    // Theme channels, keys and icons share the index, so they have to be reordered together.
    for (size_t i = 0; i < std::size(Theme::kTrayChannels); ++i)
        catalogue->channels->Add(NotificationChannel::New(
            Theme::kTrayChannels[i], i < trayIcons.size() ? trayIcons[i] : nullptr,
            scriptrt::StringNew(kBarChannelKeys[i]), {0.0f, Theme::BarOffsetY(static_cast<int>(i)), 0.0f}));
    catalogue->defaultPrefab =
        BarItemPrefab<NotificationItem>("ItemPrefab", holder->get_transform(), sprite)->get_gameObject();
    // One prefab serves all three war types, so a change to it shows in each of them.
    VantoEngine::GameObject* warItem = WarBarItemPrefab(holder->get_transform(), sprite);
    VantoEngine::Sprite* warIcon = trayIcons.size() > 1 ? trayIcons[1] : nullptr;
    for (int32_t style :
         {WarNotification::kOtherWarTypeId, WarNotification::kSecessionWarTypeId, WarNotification::kRebellionWarTypeId})
    {
        // Styles are looked up by type id, hence a separate object per war type with otherwise
        // equal contents.
        NotificationStyle* made = NotificationStyle::New(style);
        made->icon = warIcon;
        made->tooltipKey = scriptrt::StringNew(kBarWarStyleKey);
        made->prefab = warItem;
        // A war's news is urgent: its tray entry stands out and its tray pulses.
        made->highlight = true;
        made->blink = true;
        catalogue->styles->Add(made);
    }
    // Only the prefab is set; the icon, tooltip key and flags keep what New gave them.
    NotificationStyle* operation = NotificationStyle::New(ItemOperationNotification::kTypeId);
    operation->prefab = OperationBarItemPrefab(holder->get_transform(), sprite);
    catalogue->styles->Add(operation);
    NotificationStyle* share = NotificationStyle::New(NationShareNotification::kTypeId);
    share->icon = trayIcons.empty() ? nullptr : trayIcons[0];
    share->tooltipKey = scriptrt::StringNew(kBarShareStyleKey);
    share->prefab = ShareBarItemPrefab(holder->get_transform(), sprite);
    catalogue->styles->Add(share);
    stack->hudCatalogue = catalogue;
}
} // namespace Game::Authoring
