// The tween speed slider through a kit slider's own change notification: every active kit tween under its
// object takes the duration of the slider's fraction (2 seconds at the start, half a second at the end),
// tweens under a hidden part and outside the object keep theirs, and a call from no slider changes nothing.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TweenSpeedSlider.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Slider.h"

namespace tweenspeedslidertests
{
Game::TweenSpeedSlider* s_TweenSpeedTarget = nullptr;
void TweenSpeedRelay()
{
    s_TweenSpeedTarget->OnSliderChanged();
}

class TweenSpeedSliderTest : public screentestsupport::ScreenTest
{
protected:
    VantoEngine::GameObject* Child(const char* name, VantoEngine::GameObject* parent)
    {
        VantoEngine::GameObject* child = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(name)));
        if (parent != nullptr)
            child->get_transform()->SetParent(parent->get_transform(), false);
        return child;
    }
    WidgetKit::KitTween* Tween(const char* name, VantoEngine::GameObject* parent)
    {
        auto* tween = Child(name, parent)->AddComponent<WidgetKit::KitTween>();
        tween->duration = 0.2f;
        return tween;
    }
};

TEST_F(TweenSpeedSliderTest, TheSlidersFractionSetsTheDurationOfEveryActiveTweenUnderItsObject)
{
    VantoEngine::GameObject* root = Child("Windows", nullptr);
    s_TweenSpeedTarget = root->AddComponent<Game::TweenSpeedSlider>();
    WidgetKit::KitTween* own = root->AddComponent<WidgetKit::KitTween>();
    WidgetKit::KitTween* nested = Tween("Nested", Child("Panel", root));
    VantoEngine::GameObject* hidden = Child("Hidden", root);
    WidgetKit::KitTween* unseen = Tween("Unseen", hidden);
    hidden->SetActive(false);
    WidgetKit::KitTween* outside = Tween("Outside", nullptr);

    VantoEngine::GameObject* holder = Child("Slider", nullptr);
    auto* slider = holder->AddComponent<VantoEngine::UI::Slider>();
    slider->set_minimum(0.0f);
    slider->set_maximum(4.0f);
    slider->set_integersOnly(true);
    auto* kit = holder->AddComponent<WidgetKit::KitSlider>();
    kit->onChange->AddListener(VantoEngine::EventAction<>::FromFunction<&TweenSpeedRelay>());

    struct Case
    {
        float value;
        float seconds;
    };
    // Whole steps of four: 2.6 is kept as 3 by the slider, three quarters of the way.
    for (const Case& c : {Case{2.0f, 1.25f}, Case{0.0f, 2.0f}, Case{4.0f, 0.5f}, Case{2.6f, 0.875f}})
    {
        slider->set_value(c.value);
        EXPECT_FLOAT_EQ(c.seconds, own->duration) << c.value;
        EXPECT_FLOAT_EQ(c.seconds, nested->duration) << c.value;
    }
    EXPECT_FLOAT_EQ(0.2f, unseen->duration) << "a tween under a hidden part keeps its duration";
    EXPECT_FLOAT_EQ(0.2f, outside->duration) << "a tween outside the object keeps its duration";

    own->duration = 0.3f;
    s_TweenSpeedTarget->OnSliderChanged();
    EXPECT_FLOAT_EQ(0.3f, own->duration) << "no slider sent it";
    s_TweenSpeedTarget = nullptr;
}
} // namespace tweenspeedslidertests
