#include "Runtime/Graphics/EngineSplashScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
double s_SplashNow = 0.0;

double SplashTestClock()
{
    return s_SplashNow;
}

class EngineSplashScreenTest : public ::testing::Test
{
protected:
    EngineSplashScreenTest() : m_Settings(kMemTest)
    {
        m_Previous = GetManagerByIndex(ManagerContext::kPlayerSettings);
        SetManagerByIndex(ManagerContext::kPlayerSettings, &m_Settings);
        s_SplashNow = 100.0;
        SetTimeSinceStartupSource(&SplashTestClock);
    }
    ~EngineSplashScreenTest() override
    {
        SetTimeSinceStartupSource(nullptr);
        SetManagerByIndex(ManagerContext::kPlayerSettings, m_Previous);
    }

    void AddLogo(float duration)
    {
        SplashScreenLogo logo;
        logo.duration = duration;
        m_Settings.GetSplashScreen().m_SplashScreenLogos.push_back(logo);
    }
    // Moves the clock and lets the sequence see it.
    bool AdvanceAndAskDone(double seconds)
    {
        s_SplashNow += seconds;
        return m_Splash.IsDone();
    }

    PlayerSettings m_Settings;
    Object* m_Previous = nullptr;
    EngineSplashScreen m_Splash;
};

TEST_F(EngineSplashScreenTest, ShortLogosAreShownForTheMinimumAndTheTotalAddsThemUp)
{
    AddLogo(0.5f);
    AddLogo(3.0f);
    m_Splash.Begin();
    EXPECT_FLOAT_EQ(5.0f, m_Splash.GetTotalDuration());
    EXPECT_FLOAT_EQ(2.0f, m_Splash.GetPhaseDuration());

    EXPECT_FALSE(AdvanceAndAskDone(1.9));
    EXPECT_FLOAT_EQ(2.0f, m_Splash.GetPhaseDuration());
    EXPECT_FALSE(AdvanceAndAskDone(0.1));
    EXPECT_FLOAT_EQ(3.0f, m_Splash.GetPhaseDuration()) << "the second logo starts after 2 s";
    EXPECT_FALSE(AdvanceAndAskDone(3.0));
    EXPECT_EQ(EngineSplashScreen::kFadingOut, m_Splash.GetState());
    EXPECT_FALSE(AdvanceAndAskDone(0.4));
    EXPECT_TRUE(AdvanceAndAskDone(0.1));
}

TEST_F(EngineSplashScreenTest, WithoutLogosTheEngineLogoAloneLastsTheMinimum)
{
    m_Splash.Begin();
    EXPECT_FLOAT_EQ(2.0f, m_Splash.GetTotalDuration());
    EXPECT_FALSE(AdvanceAndAskDone(1.99));
    EXPECT_EQ(EngineSplashScreen::kShowingLogos, m_Splash.GetState());
    EXPECT_FALSE(AdvanceAndAskDone(0.01));
    EXPECT_TRUE(m_Splash.IsFinishingOrDone());

    m_Settings.GetSplashScreen().m_ShowVantoSplashLogo = false;
    m_Splash.Begin();
    EXPECT_FALSE(AdvanceAndAskDone(0.0)) << "nothing to show: the fade starts at once";
    EXPECT_EQ(EngineSplashScreen::kFadingOut, m_Splash.GetState());
}

TEST_F(EngineSplashScreenTest, APausedFadeHoldsUntilResumedAndThenTakesItsHalfSecond)
{
    AddLogo(4.0f);
    m_Splash.Begin();
    s_SplashNow += 1.0;
    m_Splash.BeginFadeOut();
    m_Splash.SetPaused(true);
    EXPECT_FALSE(AdvanceAndAskDone(10.0));
    EXPECT_EQ(EngineSplashScreen::kFadingOut, m_Splash.GetState());
    m_Splash.SetPaused(false);
    EXPECT_FALSE(AdvanceAndAskDone(0.4)) << "the paused ten seconds do not count";
    EXPECT_TRUE(AdvanceAndAskDone(0.1));
}

TEST_F(EngineSplashScreenTest, NotStartedIsDoneOnlyWhenDisabled)
{
    EXPECT_FALSE(m_Splash.IsDone());
    m_Settings.GetSplashScreen().m_ShowVantoSplashScreen = false;
    EXPECT_TRUE(m_Splash.IsDone());
    EXPECT_EQ(EngineSplashScreen::kNotStarted, m_Splash.GetState());
}

TEST_F(EngineSplashScreenTest, AnUpdateBeforeBeginStartsTheSequence)
{
    m_Splash.Update();
    EXPECT_EQ(EngineSplashScreen::kShowingLogos, m_Splash.GetState());
}
// The overlay opacity darkens a light background under a light logo, and lightens a dark one under a
// dark logo; a background already in contrast, or no opacity, keeps the configured colour.
TEST_F(EngineSplashScreenTest, BackgroundColourIsPushedTowardsTheLogoStylesContrast)
{
    struct Case
    {
        ColorRGBAf configured;
        int style;
        float opacity;
        ColorRGBAf expected;
    };
    const Case cases[] = {
        {{0.9f, 0.9f, 0.9f, 1.0f}, 1, 1.0f, {0.5f, 0.5f, 0.5f, 1.0f}},
        {{0.9f, 0.9f, 0.9f, 0.0f}, 1, 0.5f, {0.7f, 0.7f, 0.7f, 0.2222222f}},
        {{0.2f, 0.3f, 0.4f, 1.0f}, 1, 1.0f, {0.2f, 0.3f, 0.4f, 1.0f}},
        {{0.0f, 0.2f, 0.6f, 1.0f}, 0, 1.0f, {0.5f, 0.6f, 0.8f, 1.0f}},
        {{0.6f, 0.7f, 0.8f, 1.0f}, 0, 1.0f, {0.6f, 0.7f, 0.8f, 1.0f}},
        {{0.9f, 0.9f, 0.9f, 1.0f}, 1, 0.0f, {0.9f, 0.9f, 0.9f, 1.0f}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.configured.r) + " style " + std::to_string(test.style) + " opacity " +
                     std::to_string(test.opacity));
        PlayerSettingsSplashScreen& splash = m_Settings.GetSplashScreen();
        splash.m_SplashScreenBackgroundColor = test.configured;
        splash.m_SplashScreenLogoStyle = test.style;
        splash.m_SplashScreenOverlayOpacity = test.opacity;
        const ColorRGBAf color = EngineSplashScreen::GetBackgroundColor();
        EXPECT_NEAR(test.expected.r, color.r, 1e-5f);
        EXPECT_NEAR(test.expected.g, color.g, 1e-5f);
        EXPECT_NEAR(test.expected.b, color.b, 1e-5f);
        EXPECT_NEAR(test.expected.a, color.a, 1e-5f);
    }
}

} // namespace
