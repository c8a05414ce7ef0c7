// The notification screens' objects: the HUD's trays of alerts.

#include <iterator>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Rules/Notifications/NotificationTemplate.h"
#include "Game/Rules/Notifications/SecessionNotifications.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Nation/NationFlagButton.h"
#include "Game/UI/Notifications/CampaignListItems.h"
#include "Game/UI/Notifications/NotificationEntry.h"
#include "Game/UI/Notifications/NotificationTray.h"
#include "Game/UI/Notifications/NotificationsBuilder.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Game/UI/Notifications/ProgressAlertEntry.h"
#include "Game/UI/Notifications/TemplateNotificationEntry.h"
#include "Game/UI/Notifications/TreatyNotificationEntry.h"
#include "Game/UI/Notifications/WarAlertEntry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
namespace
{
// Each channel's picture on its tray's button and on its entries, in the order of the theme's channels.
constexpr Icon kTrayIcons[] = {Icon::Nation, Icon::War, Icon::Diplomacy, Icon::Star};
static_assert(std::size(kTrayIcons) == std::size(Theme::kTrayChannels));

// An entry of the tray: the icon on its background, sleeping beside the tray.
template <class Entry>
VantoEngine::GameObject* NotificationEntryPrefab(const char* name, VantoEngine::Transform* tray,
                                                 VantoEngine::Sprite* sprite, VantoEngine::Sprite* icon)
{
    const float size = Theme::kTrayButtonSize;
    VantoEngine::UI::Image* background =
        Panel(name, tray, {0.0f, 0.0f, Theme::kTrayEntryWidth, size}, Theme::kTrayEntryColour, sprite);
    VantoEngine::GameObject* prefab = background->get_gameObject();
    const float inset = (Theme::kTrayEntryWidth - size) / 2.0f + Theme::kToggleIconInset;
    VantoEngine::UI::Image* iconImage = Panel(
        "Icon", prefab->get_transform(),
        {inset, Theme::kToggleIconInset, Theme::kTrayEntryWidth - 2.0f * inset, size - 2.0f * Theme::kToggleIconInset},
        Theme::kToggleIconOnColour, icon);
    iconImage->set_raycastTarget(false);
    prefab->AddComponent<Entry>()->iconImage = iconImage;
    prefab->SetActive(false);
    return prefab;
}

// The entry's own image is its background: the flat face, or the highlight for a highlighted style.
void GiveBackgrounds(VantoEngine::GameObject* prefab, VantoEngine::Sprite* normal, VantoEngine::Sprite* highlight)
{
    auto* entry = prefab->GetComponent<NotificationEntry>();
    entry->background = prefab->GetComponent<VantoEngine::UI::Image>();
    entry->normalBackground = normal;
    entry->highlightBackground = highlight;
}

// A treaty alert's entry: the plain entry with the other party's flag over the lower half of its icon,
// that party held by the flag's nation view.
VantoEngine::GameObject* TreatyEntryPrefab(VantoEngine::Transform* tray, VantoEngine::Sprite* sprite,
                                           VantoEngine::Sprite* icon)
{
    VantoEngine::GameObject* prefab =
        NotificationEntryPrefab<TreatyNotificationEntry>("TreatyEntryPrefab", tray, sprite, icon);
    auto* entry = prefab->GetComponent<TreatyNotificationEntry>();
    entry->tooltipKey = scriptrt::StringNew(Keys::kTreatyTooltipKey);
    const float inset = Theme::kToggleIconInset;
    VantoEngine::UI::Image* flag =
        Panel("Flag", prefab->get_transform(),
              {inset, inset, Theme::kTrayEntryWidth - 2.0f * inset, Theme::kTrayTreatyFlagHeight}, Theme::kTextColour,
              sprite);
    flag->set_raycastTarget(false);
    entry->flagImage = flag;
    // Holds the shown party only: the entry's own tap and tooltip stay the entry's.
    flag->get_gameObject()->AddComponent<NationFlagButton>()->flagImage = nullptr;
    return prefab;
}

// A province's alert on its way to secession: the plain entry with its progress bar across the foot and the
// rebel emblem in the upper corner.
VantoEngine::GameObject* ProgressEntryPrefab(VantoEngine::Transform* tray, VantoEngine::Sprite* sprite,
                                             VantoEngine::Sprite* icon)
{
    VantoEngine::GameObject* prefab =
        NotificationEntryPrefab<ProgressAlertEntry>("ProgressEntryPrefab", tray, sprite, icon);
    auto* entry = prefab->GetComponent<ProgressAlertEntry>();
    const float inset = Theme::kToggleIconInset;
    VantoEngine::UI::Slider* bar = Bar(
        prefab->get_transform(), {inset, inset, Theme::kTrayEntryWidth - 2.0f * inset, Theme::kTrayProgressBarHeight},
        sprite, nullptr, true);
    entry->progressSlider = bar;
    const float corner = Theme::kTrayEmblemSize;
    VantoEngine::UI::Image* emblem =
        Panel("Emblem", prefab->get_transform(),
              {Theme::kTrayEntryWidth - corner - inset, Theme::kTrayButtonSize - corner - inset, corner, corner},
              Theme::kTextColour, sprite);
    emblem->set_raycastTarget(false);
    entry->secondIcon = emblem;
    return prefab;
}

// A campaign alert's entry: the plain entry with a caption across its top (the whole text in its tooltip)
// and, for a province's, a bar of the province's progress across the foot.
template <class Entry>
VantoEngine::GameObject* CampaignEntryPrefab(const char* name, VantoEngine::Transform* tray,
                                             VantoEngine::Sprite* sprite, VantoEngine::Sprite* icon)
{
    VantoEngine::GameObject* prefab = NotificationEntryPrefab<Entry>(name, tray, sprite, icon);
    auto* entry = prefab->GetComponent<Entry>();
    const float inset = Theme::kToggleIconInset;
    VantoEngine::UI::Text* caption = InertLabel("Caption", prefab->get_transform(),
                                                {inset, Theme::kTrayButtonSize - inset - Theme::kTrayCaptionHeight,
                                                 Theme::kTrayEntryWidth - 2.0f * inset, Theme::kTrayCaptionHeight});
    caption->set_fontSize(Theme::kTrayCaptionFontSize);
    caption->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    entry->titleLabel = caption;
    return prefab;
}

VantoEngine::GameObject* CampaignProvinceEntryPrefab(VantoEngine::Transform* tray, VantoEngine::Sprite* sprite,
                                                     VantoEngine::Sprite* icon)
{
    VantoEngine::GameObject* prefab =
        CampaignEntryPrefab<CampaignProvinceListItem>("CampaignProvinceEntryPrefab", tray, sprite, icon);
    const float inset = Theme::kToggleIconInset;
    VantoEngine::UI::Image* bar =
        Panel("Progress", prefab->get_transform(),
              {inset, inset, Theme::kTrayEntryWidth - 2.0f * inset, Theme::kTrayProgressBarHeight},
              Theme::kTrayMarkerColour, sprite);
    bar->set_raycastTarget(false);
    bar->set_type(VantoEngine::UI::ImageType::Filled);
    bar->set_fillMethod(VantoEngine::UI::FillMethod::Horizontal);
    bar->set_fillAmount(0.0f);
    prefab->GetComponent<CampaignProvinceListItem>()->progressBar = bar;
    return prefab;
}

VantoEngine::GameObject* NotificationArrowPrefab(VantoEngine::Transform* tray, VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button =
        TextButton("ArrowPrefab", tray, {0.0f, 0.0f, Theme::kTrayArrowWidth, Theme::kTrayButtonSize},
                   Theme::kButtonColour, sprite, "<");
    VantoEngine::GameObject* prefab = button->get_gameObject();
    Bind(button, prefab->AddComponent<NotificationTrayArrow>(), "OnClick");
    prefab->SetActive(false);
    return prefab;
}
} // namespace

void NotificationsBuilder::BuildNotificationTrays(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                                  std::vector<VantoEngine::Sprite*>& icons)
{
    const float size = Theme::kTrayButtonSize;
    for (size_t i = 0; i < std::size(Theme::kTrayChannels); ++i)
    {
        const int channel = Theme::kTrayChannels[i];
        const std::string name = "NotificationTray" + std::to_string(channel);
        VantoEngine::GameObject* holder = RectObject(name.c_str(), hudCanvas);
        PlaceAnchored(holder, Theme::TrayButtonRect(static_cast<int>(i)), {Keep::End, Keep::End});
        icons.push_back(IconSprite(kTrayIcons[i]));
        VantoEngine::Sprite* icon = icons.back();
        // The pulse behind the button, transparent until something new waits.
        VantoEngine::UI::Image* glow =
            Panel("Glow", holder->get_transform(), {-4.0f, -4.0f, size + 8.0f, size + 8.0f},
                  {Theme::kTrayBadgeColour.r, Theme::kTrayBadgeColour.g, Theme::kTrayBadgeColour.b, 0.0f}, sprite);
        glow->set_raycastTarget(false);
        auto* tray = holder->AddComponent<NotificationTray>();
        tray->blinkGraphic = glow;
        tray->blinkColour = Theme::kTrayBadgeColour;
        tray->channel = channel;
        tray->speed = Theme::kTraySpeed;
        tray->entryWidth = Theme::kTrayEntryWidth;
        tray->spacing = Theme::kTrayEntrySpacing;
        tray->visibleCount = Theme::kTrayVisibleCount;

        VantoEngine::UI::Button* toggle =
            PushButton("Toggle", holder->get_transform(), {0.0f, 0.0f, size, size}, Theme::kToggleOffColour);
        toggle->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
        Bind(toggle, tray, "Toggle");
        VantoEngine::UI::Image* picture =
            Panel("Icon", toggle->get_transform(),
                  {Theme::kToggleIconInset, Theme::kToggleIconInset, size - 2.0f * Theme::kToggleIconInset,
                   size - 2.0f * Theme::kToggleIconInset},
                  Theme::kTextColour, icon);
        picture->set_raycastTarget(false);
        VantoEngine::UI::Image* marker = Panel("ContentMarker", toggle->get_transform(),
                                               {size - 10.0f, 2.0f, 8.0f, 8.0f}, Theme::kTrayMarkerColour, sprite);
        marker->set_raycastTarget(false);
        tray->contentMarker = marker->get_gameObject();
        const float badgeSize = Theme::kTrayBadgeSize;
        VantoEngine::UI::Image* badge = Panel("Badge", toggle->get_transform(),
                                              {size - badgeSize + 4.0f, size - badgeSize + 4.0f, badgeSize, badgeSize},
                                              Theme::kTrayBadgeColour, sprite);
        badge->set_raycastTarget(false);
        tray->badge = badge->get_gameObject();
        VantoEngine::UI::Text* counter = InertLabel("Count", badge->get_transform(), {});
        Stretch(counter->get_gameObject());
        counter->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
        counter->set_color(Theme::kTextColour);
        tray->counterLabel = counter;

        // The strip to the button's left, as wide as it may grow; its right edge stays as the width changes,
        // and the tray lines its entries up from there.
        VantoEngine::UI::Image* strip =
            Panel("Panel", holder->get_transform(),
                  {-Theme::kTrayGap - Theme::kTrayFullWidth, 0.0f, Theme::kTrayFullWidth, size},
                  Theme::kTrayStripColour, sprite);
        VantoEngine::RectTransform* stripRect = RectOf(strip->get_gameObject());
        stripRect->set_pivot({1.0f, 0.0f});
        stripRect->set_anchoredPosition({-Theme::kTrayGap, 0.0f});
        tray->panel = strip->get_gameObject();
        tray->panelRect = stripRect;
        tray->entryPrefab =
            NotificationEntryPrefab<NotificationEntry>("EntryPrefab", holder->get_transform(), sprite, icon);
        // The alerts rules post from the scene's templates show the template's picture and text.
        tray->prefabTypeIds = scriptrt::List<int32_t>::New();
        tray->typePrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
        tray->prefabTypeIds->Add(TemplateNotification::kTypeId);
        tray->typePrefabs->Add(NotificationEntryPrefab<TemplateNotificationEntry>(
            "TemplateEntryPrefab", holder->get_transform(), sprite, icon));
        // A province on its way to secession and its chain while active, with their own pictures.
        tray->prefabTypeIds->Add(SecessionProvinceNotification::kTypeId);
        tray->typePrefabs->Add(ProgressEntryPrefab(holder->get_transform(), sprite, icon));
        tray->prefabTypeIds->Add(SecessionChainNotification::kTypeId);
        tray->typePrefabs->Add(
            NotificationEntryPrefab<WarAlertEntry>("WarAlertEntryPrefab", holder->get_transform(), sprite, icon));
        tray->treatyEntryPrefab = TreatyEntryPrefab(holder->get_transform(), sprite, icon);
        // A campaign's alerts share the secession alerts' type ids but show their own entries.
        tray->campaignProvinceEntryPrefab = CampaignProvinceEntryPrefab(holder->get_transform(), sprite, icon);
        tray->campaignEntryPrefab =
            CampaignEntryPrefab<CampaignListItem>("CampaignEntryPrefab", holder->get_transform(), sprite, icon);
        tray->arrowPrefab = NotificationArrowPrefab(holder->get_transform(), sprite);
        // An alert of a highlighted style stands on the round face instead of the flat one.
        VantoEngine::Sprite* highlight = IconSprite(Icon::Disc);
        GiveBackgrounds(tray->entryPrefab, sprite, highlight);
        for (int32_t p = 0; p < tray->typePrefabs->Count(); ++p)
            GiveBackgrounds((*tray->typePrefabs)[p], sprite, highlight);
        GiveBackgrounds(tray->treatyEntryPrefab, sprite, highlight);
        GiveBackgrounds(tray->campaignProvinceEntryPrefab, sprite, highlight);
        GiveBackgrounds(tray->campaignEntryPrefab, sprite, highlight);
    }
}
} // namespace Game::Authoring
