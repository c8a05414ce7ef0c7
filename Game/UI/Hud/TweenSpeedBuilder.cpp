#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Foundation/TweenSpeedSlider.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Packages/WidgetKit/KitControls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
void HudBuilder::BuildTweenSpeedSlider(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite)
{
    // The handler sits on the canvas of the windows, so that every fade of theirs lies under it.
    auto* handler = canvas->get_gameObject()->AddComponent<TweenSpeedSlider>();
    // Under every window of the canvas, the nation choice and the backdrop among them, which each keep it
    // their first child when they move to lie under the others.
    VantoEngine::GameObject* holder = RectObject(DrawOrder::kUnderWindowsName, canvas);
    Stretch(holder);
    canvas = holder->get_transform();
    constexpr Anchors kBottomRight{Keep::End, Keep::Start};
    VantoEngine::UI::Text* caption = KeyedCaption(canvas, Theme::TweenSpeedCaptionRect(), Theme::kTweenSpeedCaptionKey);
    caption->get_gameObject()->set_name(scriptrt::StringNew("TweenSpeedCaption"));
    caption->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    caption->set_raycastTarget(false);
    PlaceAnchored(caption->get_gameObject(), Theme::TweenSpeedCaptionRect(), kBottomRight);
    VantoEngine::UI::Slider* slider = ThemedSlider("TweenSpeed", canvas, Theme::TweenSpeedSliderRect(), sprite);
    PlaceAnchored(slider->get_gameObject(), Theme::TweenSpeedSliderRect(), kBottomRight);
    slider->set_minimum(0.0f);
    slider->set_maximum(Theme::kTweenSpeedSteps);
    slider->set_integersOnly(true);
    slider->set_value(Theme::kTweenSpeedSteps);
    auto* kit = slider->get_gameObject()->AddComponent<WidgetKit::KitSlider>();
    Bind(kit->onChange, handler, "OnSliderChanged");
}
} // namespace Game::Authoring
