// The HUD's banner of the newest report: a strip above the ticker that grows open while it shows a
// report, the report's line, the badge of the waiting reports and the button that steps to the next.

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Notifications/NotificationBanner.h"
#include "Game/UI/Notifications/NotificationsBuilder.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Masking/RectMask2D.h"

namespace Game::Authoring
{
static_assert(Theme::OptionChooserRect().m_YMin + Theme::OptionChooserRect().m_Height < Theme::BannerRect().m_YMin,
              "the banner stands clear of the nation option chooser below it");

void NotificationsBuilder::BuildNotificationBanner(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite)
{
    const float width = Theme::kBannerWidth;
    const float height = Theme::kBannerExpandedHeight;
    VantoEngine::UI::Image* backing =
        Panel("NotificationBanner", hudCanvas, {0.0f, 0.0f, width, height}, Theme::kBannerColour, sprite);
    VantoEngine::GameObject* holder = backing->get_gameObject();
    // Grows up from its bottom edge, as the ticker below it stays.
    PlaceAnchored(holder, Theme::BannerRect(), {Keep::Start, Keep::Start});
    VantoEngine::RectTransform* rect = RectOf(holder);

    // Its parts keep to its bottom edge and are clipped while it is collapsed.
    holder->AddComponent<VantoEngine::UI::RectMask2D>();
    auto atTop = [width, height](VantoEngine::Component* part, VantoEngine::Rect place) {
        PlaceAnchored(part->get_gameObject(), place, {Keep::Start, Keep::End}, {width, height});
    };
    const float button = Theme::kBannerButtonWidth;
    const float badgeWidth = Theme::kBannerBadgeWidth;
    const VantoEngine::Rect textRect{8.0f, 0.0f, width - button - badgeWidth - 20.0f, height};
    VantoEngine::UI::Text* text = InertLabel("Text", holder->get_transform(), textRect);
    atTop(text, textRect);
    text->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    const VantoEngine::Rect badgeRect{width - button - badgeWidth - 8.0f, 4.0f, badgeWidth, height - 8.0f};
    VantoEngine::UI::Image* badge = Panel("Badge", holder->get_transform(), badgeRect, Theme::kTrayBadgeColour, sprite);
    atTop(badge, badgeRect);
    badge->set_raycastTarget(false);
    VantoEngine::UI::Text* count = InertLabel("Count", badge->get_transform(), {});
    Stretch(count->get_gameObject());
    count->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    badge->get_gameObject()->SetActive(false);
    const VantoEngine::Rect nextRect{width - button - 4.0f, 4.0f, button, height - 8.0f};
    VantoEngine::UI::Button* next =
        TextButton("Next", holder->get_transform(), nextRect, Theme::kButtonColour, sprite, ">");
    atTop(next, nextRect);

    auto* banner = holder->AddComponent<NotificationBanner>();
    banner->textLabel = text;
    banner->badge = badge->get_gameObject();
    banner->countLabel = count;
    banner->collapsedHeight = Theme::kBannerCollapsedHeight;
    banner->expandedHeight = height;
    banner->bannerRect = rect;
    banner->speed = Theme::kBannerSpeed;
    Bind(next, banner, "OnClickNext");
}
} // namespace Game::Authoring
