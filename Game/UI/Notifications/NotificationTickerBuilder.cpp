// The HUD's ticker: the newest report's line, fading in while there is one, with the count of the further
// reports. Nothing of it takes a tap: the map under it stays in reach.

#include "Game/Rules/Notifications/NotificationTicker.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Notifications/NotificationsBuilder.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
void NotificationsBuilder::BuildNotificationTicker(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite)
{
    const VantoEngine::Rect rect = Theme::TickerRect();
    const float width = Theme::kTickerWidth;
    const float height = Theme::kTickerHeight;
    VantoEngine::GameObject* holder = RectObject("NotificationTicker", hudCanvas);
    PlaceAnchored(holder, rect, {Keep::Start, Keep::Start});
    VantoEngine::UI::Image* backing =
        Panel("Backing", holder->get_transform(), {0.0f, 0.0f, width, height}, Theme::kTickerColour, sprite);
    backing->set_raycastTarget(false);

    const float counter = Theme::kTickerCounterWidth;
    VantoEngine::UI::Text* title =
        InertLabel("Title", holder->get_transform(), {8.0f, 0.0f, width - counter - 16.0f, height});
    title->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    title->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
    VantoEngine::UI::Image* badge =
        Panel("Counter", holder->get_transform(), {width - counter - 4.0f, 4.0f, counter, height - 8.0f},
              Theme::kTrayBadgeColour, sprite);
    badge->set_raycastTarget(false);
    VantoEngine::UI::Text* count = InertLabel("Count", badge->get_transform(), {});
    Stretch(count->get_gameObject());
    count->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    // The ticker shows and hides the badge; its text goes to the kit label below it.
    count->get_gameObject()->AddComponent<WidgetKit::KitLabel>();

    holder->AddComponent<VantoEngine::CanvasGroup>();
    auto* fade = holder->AddComponent<WidgetKit::KitTween>();
    fade->duration = Theme::kTickerFadeSeconds;
    fade->from = 0.0f;
    fade->to = 1.0f;
    auto* ticker = holder->AddComponent<NotificationTicker>();
    ticker->titleLabel = title->get_gameObject();
    ticker->counterLabel = badge->get_gameObject();
    ticker->showAnimation = fade;
}
} // namespace Game::Authoring
