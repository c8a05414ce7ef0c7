/*
 * Drives EngineSplashScreen through its phases with a hand-moved clock and checks the durations,
 * states, logo images, background colours, crops and zooms it reports. The fixture puts its own
 * PlayerSettings into the manager table and its own clock behind the time source, so a test fills
 * in settings, calls Begin, adds seconds to the clock and reads the result. Logos and background
 * images are named in the settings by instance ID, which is why the sprites and textures made here
 * are given one. The static background queries need no Begin and read the settings directly.
 */
#include "Runtime/Graphics/EngineSplashScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/Sprites/SplashLogoTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
// In seconds. The fixture's constructor puts it back to 100 for each test, so time added by one
// test does not reach the next; the expectations rest on differences, not on the start value.
double s_SplashNow = 0.0;

double SplashTestClock()
{
    return s_SplashNow;
}

class EngineSplashScreenTest : public ::testing::Test
{
protected:
    // The members are complete before this body runs, so the manager table receives a finished
    // m_Settings, and the clock has its start value before it becomes the time source.
    EngineSplashScreenTest() : m_Settings(kMemTest)
    {
        m_Previous = GetManagerByIndex(ManagerContext::kPlayerSettings);
        SetManagerByIndex(ManagerContext::kPlayerSettings, &m_Settings);
        s_SplashNow = 100.0;
        SetTimeSinceStartupSource(&SplashTestClock);
    }
    ~EngineSplashScreenTest() override
    {
        // A destructor's body runs before its members go, so the time source and the table let go
        // of the fixture while m_Settings still exists. Without the second call the table would
        // keep a pointer to destroyed settings.
        SetTimeSinceStartupSource(nullptr);
        SetManagerByIndex(ManagerContext::kPlayerSettings, m_Previous);
    }

    // Sets the time and nothing else: the entry's sprite resolves to nothing until a test gives
    // its logo an instance ID, and such an entry still takes its time in the sequence.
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
        // The question also brings a running sequence up to date, so the states and phase
        // durations read afterwards belong to the new time. Passing 0.0 seconds gives an update
        // without any time going by.
        return m_Splash.IsDone();
    }

    PlayerSettings m_Settings;
    // Not owned: whatever held the slot before the test, kept so that the destructor can put it
    // back.
    Object* m_Previous = nullptr;
    // Its 64 by 32 rectangle is the source of the aspect 2 expected of the engine logo. Declared
    // before m_Splash, it is destroyed after it.
    ScopedSplashEngineLogo m_EngineLogo{nullptr, 64.0f, 32.0f};
    EngineSplashScreen m_Splash;
};

// On the clock: the first logo is raised from 0.5 s to the 2 s minimum and runs from 100 to 102,
// the second runs its own 3 s to 105, and the fade ends at 105.5. The total of 5 s leaves the fade
// out.
TEST_F(EngineSplashScreenTest, ShortLogosAreShownForTheMinimumAndTheTotalAddsThemUp)
{
    AddLogo(0.5f);
    AddLogo(3.0f);
    m_Splash.Begin();
    EXPECT_FLOAT_EQ(5.0f, m_Splash.GetTotalDuration());
    EXPECT_FLOAT_EQ(2.0f, m_Splash.GetPhaseDuration());

    EXPECT_FALSE(AdvanceAndAskDone(1.9));
    EXPECT_FLOAT_EQ(2.0f, m_Splash.GetPhaseDuration());
    // Reaching the end of a phase exactly already counts as past it: 1.9 + 0.1 makes 2.0, and the
    // second logo is current.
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
    // Begin may be called while a sequence is running: the first one is already fading here, and
    // the new call takes up the changed setting and starts over.
    m_Splash.Begin();
    EXPECT_FALSE(AdvanceAndAskDone(0.0)) << "nothing to show: the fade starts at once";
    EXPECT_EQ(EngineSplashScreen::kFadingOut, m_Splash.GetState());
}

// Without its own logo the player shows none: no logo is set up and the first update starts the fade.
TEST_F(EngineSplashScreenTest, WithoutTheEngineLogoTheSequenceGoesStraightToItsFade)
{
    AddLogo(3.0f);
    AddLogo(3.0f);
    // A table whose loading is not on yet answers nothing.
    BuiltinResourceManager empty;
    // The empty table is in place during Begin alone, and the expectations after the swap back
    // still see no logo, so the engine logo is looked up in Begin and not later. The swap back
    // also has to come before the local table is destroyed.
    BuiltinResourceManager* previous = ExchangeBuiltinResourceManager(&empty);
    m_Splash.Begin();
    ExchangeBuiltinResourceManager(previous);
    EXPECT_EQ(nullptr, m_Splash.GetCurrentLogo().texture);
    EXPECT_FALSE(m_Splash.IsEngineLogoBelow());
    EXPECT_FALSE(AdvanceAndAskDone(0.0));
    EXPECT_EQ(EngineSplashScreen::kFadingOut, m_Splash.GetState());
    // The two listed logos of 3 s add nothing: the half second of the fade is all the sequence
    // takes.
    EXPECT_TRUE(AdvanceAndAskDone(0.5));
}

// The engine's logo runs under the user's logos unless the list shows it itself, in which case it takes
// that entry's time, in the logo style's tint, and nothing runs under the others.
TEST_F(EngineSplashScreenTest, TheEngineLogoRunsBelowUnlessListedAndTakesTheStylesTint)
{
    AddLogo(3.0f);
    m_Splash.Begin();
    EXPECT_TRUE(m_Splash.IsEngineLogoBelow());
    EXPECT_FLOAT_EQ(2.0f, m_Splash.GetEngineLogo().aspect) << "the sprite's rectangle, 64 by 32";
    EXPECT_FLOAT_EQ(1.0f, m_Splash.GetEngineLogo().tint.r) << "style 1: white";

    // At this point back() is still the 3 s entry, which becomes the engine's own logo and is
    // shown first. The 1 s entry has to be added afterwards, or it would be the one changed.
    m_Settings.GetSplashScreen().m_SplashScreenLogoStyle = 0;
    m_Settings.GetSplashScreen().m_SplashScreenLogos.back().logo.SetInstanceID(
        m_EngineLogo.GetSprite()->GetInstanceID());
    AddLogo(1.0f);
    m_Splash.Begin();
    EXPECT_FALSE(m_Splash.IsEngineLogoBelow());
    EXPECT_FLOAT_EQ(3.0f, m_Splash.GetPhaseDuration());
    EXPECT_FLOAT_EQ(2.0f, m_Splash.GetCurrentLogo().aspect);
    EXPECT_NEAR(34.0f / 255.0f, m_Splash.GetCurrentLogo().tint.r, 1e-6f) << "style 0: the dark tint";

    // The list still holds the engine logo in its first entry, so that entry alone keeps the logo
    // from running below. Erasing it next leaves the switch as the reason for the same answer.
    m_Settings.GetSplashScreen().m_ShowVantoSplashLogo = false;
    m_Settings.GetSplashScreen().m_SplashScreenLogos.back().logo.SetInstanceID(0);
    m_Splash.Begin();
    EXPECT_FALSE(m_Splash.IsEngineLogoBelow()) << "listed";
    m_Settings.GetSplashScreen().m_SplashScreenLogos.erase(m_Settings.GetSplashScreen().m_SplashScreenLogos.begin());
    m_Splash.Begin();
    EXPECT_FALSE(m_Splash.IsEngineLogoBelow()) << "switched off";
}

// A user logo shows its sprite's texture rectangle of its texture's data, in the sprite's aspect, untinted;
// a logo whose sprite does not resolve still takes its time with nothing to draw.
TEST_F(EngineSplashScreenTest, AUserLogoShowsItsSpritesTextureRectangle)
{
    // The settings can name an object by instance ID alone, so the texture and the sprite each
    // need one before they can be found.
    Texture2D* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    ASSERT_TRUE(texture->InitTexture(128, 64, kTexFormatRGBA32, 0, 1, 1));
    Sprite* sprite = static_cast<Sprite*>(Object::AssignNewInstanceID(VANTO_NEW(Sprite, kMemTest)(kMemTest)));
    // The sprite covers 32 by 16 of a 128 by 64 texture: the aspect is 32 / 16 = 2 and the
    // rectangle measures 32 / 128 = 0.25 by 16 / 64 = 0.25.
    ReadRectSprite(*sprite, texture, 32.0f, 16.0f);
    AddLogo(4.0f);
    m_Settings.GetSplashScreen().m_SplashScreenLogos.back().logo.SetInstanceID(sprite->GetInstanceID());
    // This entry gets no sprite. After the first logo's 4 s it is current with a null texture, and
    // its 1 s is raised to the 2 s minimum.
    AddLogo(1.0f);
    m_Settings.GetSplashScreen().m_SplashScreenLogoStyle = 0;
    m_Splash.Begin();
    const EngineSplashScreen::LogoImage logo = m_Splash.GetCurrentLogo();
    EXPECT_EQ(texture, logo.texture);
    EXPECT_FLOAT_EQ(2.0f, logo.aspect);
    EXPECT_FLOAT_EQ(0.25f, logo.uvs.width);
    EXPECT_FLOAT_EQ(0.25f, logo.uvs.height);
    EXPECT_FLOAT_EQ(1.0f, logo.tint.r) << "user logos are not tinted";
    EXPECT_FLOAT_EQ(4.0f, m_Splash.GetPhaseDuration());
    EXPECT_FALSE(AdvanceAndAskDone(4.0));
    EXPECT_EQ(nullptr, m_Splash.GetCurrentLogo().texture);
    EXPECT_FLOAT_EQ(2.0f, m_Splash.GetPhaseDuration());
    // The sprite goes first because it refers to the texture.
    DestroyAndFreeObject(sprite);
    DestroyAndFreeObject(texture);
}

// A logo texture whose bytes could not be read (no image, no dimension) shows nothing for its time, instead of
// being bound each frame to a property that refuses it.
TEST_F(EngineSplashScreenTest, AUserLogoWithAnUnreadTextureShowsNothingForItsTime)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    // Without a call to InitTexture the texture has no dimension, which is the condition under
    // test. If a new texture had one, the checks below would prove nothing, so the test stops
    // here.
    ASSERT_EQ(0, texture->GetDimension());
    Sprite* sprite = static_cast<Sprite*>(Object::AssignNewInstanceID(VANTO_NEW(Sprite, kMemTest)(kMemTest)));
    ReadRectSprite(*sprite, texture, 32.0f, 16.0f);
    AddLogo(3.0f);
    m_Settings.GetSplashScreen().m_SplashScreenLogos.back().logo.SetInstanceID(sprite->GetInstanceID());
    m_Splash.Begin();
    EXPECT_EQ(nullptr, m_Splash.GetCurrentLogo().texture);
    EXPECT_FLOAT_EQ(3.0f, m_Splash.GetPhaseDuration());
    DestroyAndFreeObject(sprite);
    DestroyAndFreeObject(texture);
}

// The fade begins at 101, one second into a 4 s logo, and is held at once. The clock stands at 111
// on resuming, so the fade is still running at 111.4 and over at 111.5.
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

// IsDone leaves the state at kNotStarted in both calls, so asking does not start the sequence,
// whereas Update does.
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
    // Row two shows the blend: 0.7 is halfway from 0.9 to the 0.5 of full opacity, the same as
    // black at alpha 0.2222 over 0.9, since 0.9 × 0.7778 = 0.7; that alpha also appears over the
    // transparent background. Row four goes halfway to white in each channel: 0 to 0.5, 0.2 to 0.6
    // and 0.6 to 0.8.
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
        // Each row sets all three inputs again, so no row depends on the one before it.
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

// Two background images, each with its own rectangle and aspect; the screen decides which one shows and how
// much of it.
class SplashBackgroundImageTest : public EngineSplashScreenTest
{
protected:
    // The base fixture has already installed m_Settings when this runs. The portrait rectangle is
    // the right half of its texture, so a crop that ignored the rectangle's offset would show up
    // in the tests.
    SplashBackgroundImageTest()
    {
        EnsureGameObjectClassesInitialized();
        PlayerSettingsSplashScreen& splash = m_Settings.GetSplashScreen();
        splash.m_SplashScreenBackgroundLandscapeUvs = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        splash.m_SplashScreenBackgroundLandscapeAspect = 2.0f;
        splash.m_SplashScreenBackgroundPortraitUvs = Rectf(0.5f, 0.0f, 0.5f, 1.0f);
        splash.m_SplashScreenBackgroundPortraitAspect = 0.5f;
    }
    ~SplashBackgroundImageTest() override
    {
        // Runs before the base destructor, so the textures go while the test's settings are still
        // installed.
        for (Texture2D* texture : m_Textures)
            DestroyAndFreeObject(texture);
    }
    // The fixture owns the result through m_Textures. A test that destroys a texture itself must
    // take it out of that list first, or it would be destroyed twice.
    Texture2D& MakeTexture()
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        m_Textures.push_back(texture);
        return *texture;
    }
    std::vector<Texture2D*> m_Textures;
};

// The tolerance absorbs rounding in values such as 1/6 and 2/3, which floats cannot hold exactly.
void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.width, actual.width, 1e-5f);
    EXPECT_NEAR(expected.height, actual.height, 1e-5f);
}

TEST_F(SplashBackgroundImageTest, TheScreensShapePicksTheImageAndItsCropCoversTheScreen)
{
    PlayerSettingsSplashScreen& splash = m_Settings.GetSplashScreen();
    Texture2D& landscape = MakeTexture();
    Texture2D& portrait = MakeTexture();
    // Without the landscape image there is no image at all, whatever the portrait one.
    splash.m_SplashScreenBackgroundPortrait.SetInstanceID(portrait.GetInstanceID());
    EXPECT_EQ(nullptr, EngineSplashScreen::GetBackgroundTexture(100, 200));
    EXPECT_FALSE(EngineSplashScreen::GetBackgroundColor() == ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));

    // With both images set the screen's shape decides: 200 × 100 takes the landscape image, a
    // square screen does too, and 100 × 200 takes the portrait one.
    splash.m_SplashScreenBackgroundLandscape.SetInstanceID(landscape.GetInstanceID());
    EXPECT_EQ(&landscape, EngineSplashScreen::GetBackgroundTexture(200, 100));
    EXPECT_EQ(&landscape, EngineSplashScreen::GetBackgroundTexture(100, 100));
    EXPECT_EQ(&portrait, EngineSplashScreen::GetBackgroundTexture(100, 200));
    EXPECT_TRUE(EngineSplashScreen::GetBackgroundColor() == ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f))
        << "an image is drawn untinted";

    // Aspect 2 on a 300 × 100 screen (wider than the image): full width, two thirds of the height, centred.
    ExpectRect(Rectf(0.0f, 1.0f / 6.0f, 1.0f, 2.0f / 3.0f), EngineSplashScreen::GetBackgroundUVRect(300, 100));
    // On a square screen: full height, half the width, centred.
    ExpectRect(Rectf(0.25f, 0.0f, 0.5f, 1.0f), EngineSplashScreen::GetBackgroundUVRect(100, 100));
    // The portrait image's own rectangle and aspect 0.5 on a 100 × 400 screen: full height, half its width.
    ExpectRect(Rectf(0.625f, 0.0f, 0.25f, 1.0f), EngineSplashScreen::GetBackgroundUVRect(100, 400));

    // A portrait image that went away gives the landscape one back.
    m_Textures.erase(m_Textures.begin() + 1);
    // The portrait texture was the second one made, hence the entry at index 1 that has just left
    // the list. The settings keep its instance ID, which no longer resolves.
    DestroyAndFreeObject(&portrait);
    EXPECT_EQ(&landscape, EngineSplashScreen::GetBackgroundTexture(100, 200));
}

TEST_F(SplashBackgroundImageTest, TheDollyZoomsTheImageInOverTheSequence)
{
    PlayerSettingsSplashScreen& splash = m_Settings.GetSplashScreen();
    Texture2D& landscape = MakeTexture();
    splash.m_SplashScreenBackgroundLandscape.SetInstanceID(landscape.GetInstanceID());
    // With aspect 1 a square screen shows the whole image, so the rectangles below differ from the
    // full one by the zoom alone.
    splash.m_SplashScreenBackgroundLandscapeAspect = 1.0f;
    struct Case
    {
        int animation;
        float backgroundZoom;
        float logoZoom;
    };
    // Animation 0 has no zoom, 1 uses fixed values and 2 takes the configured 3 and 4. Those two
    // are set in each round, which shows that the first two kinds ignore them.
    for (const Case test : {Case{0, 0.0f, 0.0f}, Case{1, 0.2f, 0.6f}, Case{2, 3.0f, 4.0f}})
    {
        SCOPED_TRACE("animation " + std::to_string(test.animation));
        splash.m_SplashScreenAnimation = test.animation;
        splash.m_SplashScreenBackgroundAnimationZoom = 3.0f;
        splash.m_SplashScreenLogoAnimationZoom = 4.0f;
        m_Splash.Begin();
        EXPECT_FLOAT_EQ(test.backgroundZoom, m_Splash.GetBackgroundZoom());
        EXPECT_FLOAT_EQ(test.logoZoom, m_Splash.GetLogoZoom());
        ExpectRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f), m_Splash.GetFrameBackgroundUVRect(100, 100));
        // At the end of the 2-second sequence the rectangle is 1 / (z × 2 + 1) of itself, z = zoom × 0.05.
        s_SplashNow += m_Splash.GetTotalDuration();
        // For animation 2 this is 1 / (3 × 0.05 × 2 + 1) = 1 / 1.3, about 0.769, so the rectangle
        // starts at about 0.115 on both axes and stays centred.
        const float factor = 1.0f / (test.backgroundZoom * 0.05f * 2.0f + 1.0f);
        ExpectRect(Rectf((1.0f - factor) * 0.5f, (1.0f - factor) * 0.5f, factor, factor),
                   m_Splash.GetFrameBackgroundUVRect(100, 100));
    }
}

TEST_F(EngineSplashScreenTest, TheFadeTakesTheBackgroundsAlphaToZeroInHalfASecondOfUnpausedTime)
{
    // With no overlay the frame colour keeps the configured channels, which the last check
    // compares, and alpha is left as the one thing the fade changes.
    m_Settings.GetSplashScreen().m_SplashScreenOverlayOpacity = 0.0f;
    m_Splash.Begin();
    EXPECT_FLOAT_EQ(1.0f, m_Splash.GetFrameBackgroundColor().a) << "showing logos";
    m_Splash.BeginFadeOut();
    EXPECT_FLOAT_EQ(1.0f, m_Splash.GetFrameBackgroundColor().a);
    s_SplashNow += 0.125;
    EXPECT_NEAR(0.84375f, m_Splash.GetFrameBackgroundColor().a, 1e-5f); // t 0.25: 1 - (3t² - 2t³)
    m_Splash.SetPaused(true);
    s_SplashNow += 10.0;
    EXPECT_FLOAT_EQ(1.0f, m_Splash.GetFrameBackgroundColor().a) << "a paused fade shows the full background";
    m_Splash.SetPaused(false);
    // The ten paused seconds do not count: 0.125 + 0.125 s is half of the fade, and the curve
    // gives 3 × 0.25 - 2 × 0.125 = 0.5. The last 0.25 s bring it to its end.
    s_SplashNow += 0.125;
    EXPECT_NEAR(0.5f, m_Splash.GetFrameBackgroundColor().a, 1e-5f);
    s_SplashNow += 0.25;
    EXPECT_NEAR(0.0f, m_Splash.GetFrameBackgroundColor().a, 1e-6f);
    EXPECT_TRUE(m_Splash.IsDone());
    EXPECT_FLOAT_EQ(m_Settings.GetSplashScreen().m_SplashScreenBackgroundColor.g, m_Splash.GetFrameBackgroundColor().g);
}
} // namespace
