/*
 * Turns a slider's position into one duration and writes it to the active tweens below this
 * object. The slider is not stored: OnSliderChanged asks the kit for the current sender, so it has
 * to be called from within a kit slider's notification.
 */
#include "Game/UI/Foundation/TweenSpeedSlider.h"

#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitSender.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Slider.h"

namespace Game
{
float TweenSpeedSlider::DurationFor(float fraction)
{
    const float clamped = VantoEngine::Mathf::Clamp01(fraction);
    // Linear between the two ends: a fraction of 0.75 gives 2 + (0.5 - 2) * 0.75 = 0.875 seconds.
    return kSlowestSeconds + (kFastestSeconds - kSlowestSeconds) * clamped;
}

void TweenSpeedSlider::OnSliderChanged()
{
    auto* sender = VantoEngine::TryCast<WidgetKit::KitSlider>(WidgetKit::KitSender::GetCurrent());
    if (sender == nullptr)
        return;
    VantoEngine::UI::Slider* slider = sender->GetSlider();
    // Without a live slider the kit slider's own value serves as the fraction; the clamp in
    // DurationFor keeps a value above 1 at the shortest duration.
    const float fraction = VantoEngine::IsAlive(slider) ? slider->get_fraction() : sender->get_value();
    const float duration = DurationFor(fraction);
    // Active ones only: a tween under a hidden part keeps its own pace until it is shown and set again.
    scriptrt::TypedArray<WidgetKit::KitTween*>* tweens = GetComponentsInChildren<WidgetKit::KitTween>(false);
    for (size_t i = 0; i < tweens->Length(); ++i)
        if (WidgetKit::KitTween* tween = (*tweens)[i]; tween->get_isActiveAndEnabled())
            tween->duration = duration;
}

SCRIPTRT_CLASS(TweenSpeedSlider, "Game.dll", "Game", "TweenSpeedSlider", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&TweenSpeedSlider::OnSliderChanged>("OnSliderChanged");
}
} // namespace Game
