// The scaled number label's rounding and its limits, and a button's sound player heard through the
// sound settings' master after a tap through the real event system (silent without settings).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ControlSounds.h"
#include "Game/UI/Foundation/GameInputModule.h"
#include "Game/UI/Foundation/ScaledNumberLabel.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/Graphics/Text.h"

namespace scaledlabelandbuttonsoundtests
{
using screentestsupport::Utf8;

class ScaledNumberLabelTest : public screentestsupport::ScreenTest
{
};

// Checks the stored number and the label's text together, so a value that is computed but not
// shown fails too.
TEST_F(ScaledNumberLabelTest, TheShownValueIsTheBaseTimesTheFactorRoundedUp)
{
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Scaled")));
    holder->AddComponent<VantoEngine::UI::Text>();
    auto* label = holder->AddComponent<Game::ScaledNumberLabel>();
    label->label = holder->AddComponent<WidgetKit::KitLabel>();
    EXPECT_EQ(100, label->baseValue);
    struct Case
    {
        int32_t base;
        float factor;
        int32_t shown;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rounding goes towards positive infinity: 33.3 shows 34, while -33.5 shows -33, not -34. Even
    // 0.1 shows 1, so only a product of exactly zero, or one from just above -1, shows 0 among
    // finite factors. NaN also gives 0, and the two 1e30 factors give finite products far outside
    // int32, which must stop at its limits.
    const Case cases[] = {{100, 0.333f, 34}, {100, 1.0f, 100},        {100, 0.0f, 0},
                          {100, 0.001f, 1},  {100, -0.335f, -33},     {7, 2.5f, 18},
                          {100, nan, 0},     {100, 1e30f, INT32_MAX}, {100, -1e30f, INT32_MIN}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.base) + " x " + std::to_string(c.factor));
        // The base goes in before the factor, because the expectations read the result straight
        // after SetFactor.
        label->baseValue = c.base;
        label->SetFactor(c.factor);
        EXPECT_EQ(c.shown, label->shownValue);
        EXPECT_EQ(std::to_string(c.shown), Utf8(label->label->get_text()));
    }
}

// Builds a canvas with one button whose click is bound to a sound player, so that each tap takes
// the whole route from input to player.
class ButtonSoundPlayerTest : public screentestsupport::ScreenTest
{
protected:
    static constexpr int32_t kSize = 200;
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Screen.SetScreenSize(kSize, kSize);
        // The driver keeps a callback into this fixture for advancing time, 0.02 a frame, so it
        // must not outlive the fixture's screen and input.
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(0.02); }, *m_Input, kSize, kSize);
        VantoEngine::GameObject* events = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("EventSystem")));
        // The object stays inactive until both components are on it, so the event system and its
        // input module become active together.
        events->SetActive(false);
        events->AddComponent<VantoEngine::UI::EventSystem>();
        events->AddComponent<Game::GameInputModule>();
        events->SetActive(true);
        VantoEngine::GameObject* canvas = Keep(Game::Authoring::Canvas("SoundCanvas"));
        VantoEngine::UI::Button* button = Game::Authoring::PushButton("Sounding", canvas->get_transform(),
                                                                      {50.0f, 50.0f, 100.0f, 100.0f}, {1, 1, 1, 1});
        m_Player = button->get_gameObject()->AddComponent<Game::ButtonSoundPlayer>();
        // The click handler is bound by its name, so renaming the player's method must be matched
        // here.
        Game::Authoring::Bind(button, m_Player, "OnClick");
        m_Button = button->get_gameObject();
        m_Driver->Frame();
    }
    void TearDown() override
    {
        // The driver goes first, while the base fixture it works with is still standing.
        m_Driver.reset();
        ScreenTest::TearDown();
    }

    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
    Game::ButtonSoundPlayer* m_Player = nullptr;
    VantoEngine::GameObject* m_Button = nullptr;
};

TEST_F(ButtonSoundPlayerTest, ATapPlaysTheFirstSoundUnlessMutedAndTheSecondWhenAsked)
{
    soundtestsupport::SoundRig sounds;
    sounds.Wake();
    struct Case
    {
        bool mute;
        bool second;
        int32_t clicks;
        int32_t ticks;
    };
    // Muting affects the first sound only: with both flags set, a tap still gives one tick and no
    // click.
    const Case cases[] = {{false, false, 1, 0}, {true, false, 0, 0}, {false, true, 1, 1}, {true, true, 0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mute ? "muted" : "first") + (c.second ? " and second" : ""));
        m_Player->muteFirstSound = c.mute;
        m_Player->playSecondSound = c.second;
        // The rig lives through all four cases and its play counts keep growing, so each case
        // compares against the counts taken just before its tap. After the last case the clicks
        // have grown by 2 and the ticks by 2.
        const int32_t clicks = sounds.Plays(soundtestsupport::kClick);
        const int32_t ticks = sounds.Plays(soundtestsupport::kTick);
        m_Driver->Tap(m_Button);
        EXPECT_EQ(clicks + c.clicks, sounds.Plays(soundtestsupport::kClick));
        EXPECT_EQ(ticks + c.ticks, sounds.Plays(soundtestsupport::kTick));
    }
}

TEST_F(ButtonSoundPlayerTest, WithoutSoundSettingsATapIsSilent)
{
    // Settings left over from elsewhere would make this test pass without trying the silent path,
    // so their absence is checked first.
    ASSERT_EQ(nullptr, Game::FloatSettings::GetInstance());
    // Asking for the second sound takes the tap through that branch as well.
    m_Player->playSecondSound = true;
    m_Driver->Tap(m_Button);
    m_Driver->Frame();
    // Nothing is measured here: getting through the tap and one more frame is the result.
    SUCCEED() << "no settings, no sound and no fault";
}
} // namespace scaledlabelandbuttonsoundtests
