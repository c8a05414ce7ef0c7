// The switch label: its stored text shown and shown again after the label changed, and its two behaviours
// enabled one against the other by the switch, or both disabled.

#include <gtest/gtest.h>

#include <string>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/SwitchLabel.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace switchlabeltests
{
using screentestsupport::Utf8;

class SwitchLabelTest : public screentestsupport::ScreenTest
{
};

TEST_F(SwitchLabelTest, TheSwitchEnablesOneBehaviourAgainstTheOtherAndTheStoredTextComesBack)
{
    VantoEngine::GameObject* holder = Game::Authoring::RectObject("Switch", ScreenCanvas()->get_transform());
    ASSERT_NE(nullptr, holder->AddComponent<VantoEngine::UI::Text>());
    auto* label = holder->AddComponent<Game::SwitchLabel>();
    label->label = holder->AddComponent<WidgetKit::KitLabel>();
    label->whenOn = Game::Authoring::RectObject("On", holder->get_transform())->AddComponent<VantoEngine::UI::Image>();
    label->whenOff =
        Game::Authoring::RectObject("Off", holder->get_transform())->AddComponent<VantoEngine::UI::Image>();
    const auto states = [&]
    { return std::string(label->whenOn->get_enabled() ? "on" : "-") + (label->whenOff->get_enabled() ? "off" : "-"); };
    for (const bool on : {true, false, true})
    {
        label->switchOn = on;
        label->ApplySwitch();
        EXPECT_EQ(on ? "on-" : "-off", states());
    }
    label->DisableBoth();
    EXPECT_EQ("--", states());

    label->SetText(scriptrt::StringNew("Fronts"));
    EXPECT_EQ("Fronts", Utf8(label->label->get_text()));
    label->label->set_text(scriptrt::StringNew("changed"));
    label->RefreshText();
    EXPECT_EQ("Fronts", Utf8(label->label->get_text()));
}
} // namespace switchlabeltests
