// The options window's volume sliders over the built HUD with the session's sounds: a tap on a
// slider sets that volume in the package and stores it, ticking once; an opening shows the volumes as
// they are and changes nothing.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/UI/SaveLoad/GameMenuWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Slider.h"

namespace optionsvolumetests
{
using Game::FloatSettings;

class OptionsVolumeTest : public soundtestsupport::WithSounds<hudtestsupport::HudTest>
{
protected:
    void SetUp() override
    {
        WithSounds::SetUp();
        soundtestsupport::ForgetVolumes();
        StartHud();
        Panels()->ShowGameWindows();
        Driver().Frames(2);
    }

    Game::OptionsWindow* Options() const { return static_cast<Game::OptionsWindow*>(Panels()->GetOptionsWindow()); }
    void Open()
    {
        auto* menu = static_cast<Game::GameMenuWindow*>(Panels()->GetGameMenuWindow());
        if (!menu->IsShown())
            Driver().Key(SDLK_F1);
        menu->OpenOptions();
        ASSERT_TRUE(Options()->IsShown());
        Driver().Frames(2); // drawn once, so that its sliders take taps
    }
    // A tap at the share of the slider's width from its left end.
    void TapSlider(VantoEngine::UI::Slider* slider, float share)
    {
        VantoEngine::GameObject* object = slider->get_gameObject();
        const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(object);
        const float width = object->GetComponent<VantoEngine::RectTransform>()->get_rect().get_width();
        Driver().TapAt({centre.x + (share - 0.5f) * width, centre.y});
    }
    static float Stored(const char* key) { return VantoEngine::PlayerPrefs::GetFloat(scriptrt::StringNew(key), -1.0f); }
};

TEST_F(OptionsVolumeTest, ATapOnAVolumeSliderSetsAndStoresThatVolumeWithOneTick)
{
    Open();
    VantoEngine::UI::Slider* master = Options()->masterVolumeSlider;
    VantoEngine::UI::Slider* music = Options()->musicVolumeSlider;
    ASSERT_NE(nullptr, master);
    ASSERT_NE(nullptr, music);
    EXPECT_FLOAT_EQ(1.0f, master->get_value()) << "the package's volume at the opening";
    const int32_t ticks = m_Rig->Plays(soundtestsupport::kTick);

    TapSlider(master, 0.25f);
    const float masterSet = master->get_value();
    EXPECT_NEAR(0.25f, masterSet, 0.1f);
    EXPECT_FLOAT_EQ(masterSet, FloatSettings::GetMasterVolume());
    EXPECT_FLOAT_EQ(masterSet, Stored(Game::Keys::kMasterVolumePreference));
    EXPECT_EQ(ticks + 1, m_Rig->Plays(soundtestsupport::kTick)) << "the slider's tick";

    Driver().Frames(20); // past the tick interval
    TapSlider(music, 0.75f);
    const float musicSet = music->get_value();
    EXPECT_NEAR(0.75f, musicSet, 0.1f);
    EXPECT_FLOAT_EQ(musicSet, m_Rig->settings->GetMusicVolume());
    EXPECT_FLOAT_EQ(musicSet, Stored(Game::Keys::kMusicVolumePreference));
    EXPECT_FLOAT_EQ(masterSet, FloatSettings::GetMasterVolume()) << "the other volume stays";
    EXPECT_EQ(ticks + 2, m_Rig->Plays(soundtestsupport::kTick));

    // Set elsewhere while closed: the next opening shows it and stores nothing.
    Options()->Close();
    FloatSettings::SetMasterVolume(true, 0.5f);
    Open();
    EXPECT_FLOAT_EQ(0.5f, master->get_value());
    EXPECT_FLOAT_EQ(masterSet, Stored(Game::Keys::kMasterVolumePreference)) << "an opening stores nothing";
}
} // namespace optionsvolumetests
