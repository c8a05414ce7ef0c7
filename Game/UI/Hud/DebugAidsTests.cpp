// The development aids: the visibility cycler's four modes on the registry's canvases and object (the
// last mode wraps to the first and wakes the registry's object again), the frame-rate meter's window
// (one sample shows one rate as least and greatest; a frame of no time adds nothing) and the probe's
// values of a nation, 0 without one.

#include <gtest/gtest.h>

#include <limits>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/DebugAids.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "UILibrary/Layout/CanvasScaler.h"

namespace debugaidstests
{
using VantoEngine::Canvas;
using VantoEngine::GameObject;

// Supplies a panel manager with its canvases and a meter with a window of a chosen size, both
// built asleep and woken once their fields are set.
class DebugAidsTest : public screentestsupport::ScreenTest
{
protected:
    GameObject* CanvasPrefab(const char* name, bool main)
    {
        GameObject* canvas = ScreenCanvas(name);
        canvas->SetActive(false);
        if (main)
        {
            canvas->AddComponent<Game::WindowCatalog>();
            canvas->AddComponent<Game::WindowQueue>();
        }
        return canvas;
    }

    Game::PanelManager* Registry()
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Panels")));
        // The panel manager needs its HUD canvas and all three prefabs when it wakes, so its
        // object sleeps until they are set.
        holder->SetActive(false);
        auto* panels = holder->AddComponent<Game::PanelManager>();
        panels->hudCanvas = ScreenCanvas("Hud")->GetComponent<Canvas>();
        panels->mainCanvasPrefab = CanvasPrefab("Main", true);
        panels->secondCanvasPrefab = CanvasPrefab("Second", false);
        panels->thirdCanvasPrefab = CanvasPrefab("Third", false);
        holder->SetActive(true);
        // These canvases are made by the panel manager as it wakes, not by the test, so they are
        // passed to Keep here like the test's own objects.
        for (GameObject* made :
             {panels->GetMainCanvas()->get_gameObject(), panels->GetSecondCanvas(), panels->GetThirdCanvas()})
            Keep(made);
        return panels;
    }

    Game::FrameRateMeter* Meter(int32_t samples)
    {
        GameObject* canvas = ScreenCanvas("Meter canvas");
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Meter")));
        holder->get_transform()->SetParent(canvas->get_transform(), false);
        holder->AddComponent<VantoEngine::UI::Text>();
        holder->SetActive(false);
        auto* meter = holder->AddComponent<Game::FrameRateMeter>();
        meter->label = holder->AddComponent<WidgetKit::KitLabel>();
        meter->sampleCount = samples;
        holder->SetActive(true);
        // Start is called directly because it sizes the window: before it the window is empty and
        // Sample would drop everything.
        meter->Start();
        return meter;
    }
};

TEST_F(DebugAidsTest, TheCyclerStepsThroughFourModesAndWrapsToTheFirstWakingTheRegistryAgain)
{
    Game::PanelManager* panels = Registry();
    auto* cycler = Keep(GameObject::New(scriptrt::StringNew("Cycler")))->AddComponent<Game::UiVisibilityCycler>();
    Canvas* canvases[] = {panels->GetHudCanvas(), panels->GetSecondCanvas()->GetComponent<Canvas>(),
                          panels->GetThirdCanvas()->GetComponent<Canvas>()};
    struct Step
    {
        int32_t mode;
        bool enabled;
        bool registryActive;
    };
    // The cycler begins at mode 0, so the first Cycle gives 1. The object is still inactive at
    // mode 3 because that mode leaves it as mode 2 put it, and the fourth step wakes it.
    const Step steps[] = {{1, false, true}, {2, true, false}, {3, false, false}, {0, true, true}};
    for (const Step& step : steps)
    {
        cycler->Cycle();
        EXPECT_EQ(step.mode, cycler->mode);
        for (Canvas* canvas : canvases)
            EXPECT_EQ(step.enabled, canvas->get_enabled()) << "mode " << step.mode;
        EXPECT_EQ(step.registryActive, panels->get_gameObject()->get_activeSelf()) << "mode " << step.mode;
    }
}

TEST_F(DebugAidsTest, OneSampleShowsItsRateAsLeastAndGreatestAndAFrameOfNoTimeAddsNothing)
{
    // A window of one is full after each accepted sample, so the label changes every time: 1 /
    // 0.025 = 40.
    Game::FrameRateMeter* meter = Meter(1);
    meter->Sample(0.025f);
    EXPECT_EQ("40.0 fps (40.0 to 40.0)", scriptrt::StringToUTF8(meter->label->get_text()));
    meter->Sample(0.0f);
    EXPECT_EQ("40.0 fps (40.0 to 40.0)", scriptrt::StringToUTF8(meter->label->get_text())) << "no infinite rate shown";
    EXPECT_EQ(0, meter->index);

    // The three accepted times give 20, 100 and 50. The last comes first in the text, which tells
    // the newest frame's rate from a mean (56.7) and from the greatest.
    Game::FrameRateMeter* window = Meter(3);
    window->Sample(0.05f);
    window->Sample(0.0f);
    EXPECT_EQ(1, window->index) << "the frame of no time took no slot";
    window->Sample(0.01f);
    window->Sample(0.02f);
    EXPECT_EQ("50.0 fps (20.0 to 100.0)", scriptrt::StringToUTF8(window->label->get_text()));
    EXPECT_EQ(0, window->index);
}

TEST_F(DebugAidsTest, AFrameTimeWithoutAFiniteRateAddsNoSample)
{
    Game::FrameRateMeter* meter = Meter(1);
    // Gives the label and slot 0 a known value, against which any sample wrongly taken below would
    // show.
    meter->Sample(0.025f);
    // The negative time and NaN fail the test for a positive time. The other two pass it, but
    // their rates overflow to infinity and are dropped by the second test.
    for (const float seconds :
         {-0.01f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(), 1e-39f})
    {
        meter->Sample(seconds);
        EXPECT_EQ("40.0 fps (40.0 to 40.0)", scriptrt::StringToUTF8(meter->label->get_text())) << seconds;
        // In a window of one the index is back at 0, so an accepted sample would overwrite this
        // very slot.
        EXPECT_EQ(40.0f, meter->GetSamples()[0]) << seconds;
    }
}

TEST_F(DebugAidsTest, TheProbeReadsANationsValuesAndZeroWithoutOne)
{
    // The object is already active, so Awake runs as the component is added and the probe is the
    // instance by the next line.
    auto* probe = Keep(GameObject::New(scriptrt::StringNew("Probe")))->AddComponent<Game::NationValuesProbe>();
    EXPECT_EQ(probe, Game::NationValuesProbe::GetInstance());
    EXPECT_EQ(0, probe->GetTreasury());
    EXPECT_EQ(0, probe->GetPrimary());
    EXPECT_EQ(0, probe->GetScore());

    Game::Nation* nation = Nation("Aster");
    nation->get_gameObject()->SetActive(true);
    ASSERT_NE(nullptr, nation->GetStateSet());
    // Three different values, so that a getter reading the wrong module is caught.
    Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury())->SetValue(120);
    Game::IntValueModule::Of(nation->GetPrimaryModule())->SetValue(7);
    Game::IntValueModule::Of(nation->GetKind1Module())->SetValue(33);
    probe->nation = nation;
    EXPECT_EQ(120, probe->GetTreasury());
    EXPECT_EQ(7, probe->GetPrimary());
    EXPECT_EQ(33, probe->GetScore());
    // Destroyed at once, not at the end of the frame. The probe's field still points to the
    // nation, so the 0 below comes from the getter's check that it is alive.
    VantoEngine::Object::DestroyImmediate(nation->get_gameObject());
    EXPECT_EQ(0, probe->GetTreasury()) << "a destroyed nation reads as none";
}

// Starts the real HUD under chosen command line words, to test when the built meter is woken.
class FrameRateMeterHudTest : public hudtestsupport::HudTest
{
protected:
    // The HUD started under the player's command line words, which go back after the start.
    void StartWith(std::vector<const char*> words)
    {
        // The words are copied before they are replaced. The pointers collected in back point into
        // these strings, so saved has to outlive the last call.
        const std::vector<std::string> saved = scriptrt::GetCommandLineArguments();
        scriptrt::SetCommandLineArguments(static_cast<int>(words.size()), words.data());
        StartHud();
        std::vector<const char*> back;
        for (const std::string& word : saved)
            back.push_back(word.c_str());
        scriptrt::SetCommandLineArguments(static_cast<int>(back.size()), back.data());
    }

    GameObject* Meter() const { return Game::GameHud::GetInstance()->frameRateMeter; }
};

TEST_F(FrameRateMeterHudTest, TheMeterSleepsInAPlainStart)
{
    StartWith({"vanto"});
    // The meter has to exist even in a plain start; only its activity depends on the options.
    ASSERT_NE(nullptr, Meter());
    EXPECT_FALSE(Meter()->get_activeSelf());
}

TEST_F(FrameRateMeterHudTest, TheCheatsOptionWakesTheMeterWhichShowsTheFixedStepsRate)
{
    StartWith({"vanto", "--", "--debug-cheats"});
    ASSERT_NE(nullptr, Meter());
    // Tests the whole chain of parents, since an active meter under a sleeping parent would get no
    // updates.
    ASSERT_TRUE(Meter()->get_activeInHierarchy());
    auto* meter = Meter()->GetComponent<Game::FrameRateMeter>();
    // Adds the meter to the behaviours that the test's frames update, so it has to come before the
    // frames run.
    m_Updated.push_back(static_cast<NovaBehaviour*>(meter->GetNativePtr()));
    // Exactly one window of frames: the label is written on the last of them, and one fewer would
    // leave it without a rate.
    Driver().Frames(meter->sampleCount);
    // A fixed step of 0.02 seconds gives 50 for each frame, so the newest, least and greatest
    // rates agree.
    EXPECT_EQ("50.0 fps (50.0 to 50.0)", scriptrt::StringToUTF8(meter->label->get_text()));
}
} // namespace debugaidstests
