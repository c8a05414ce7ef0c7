// A progress window's reset clears its busy flag, puts its kit bar back at 0 and opens it, whatever its state
// was; its setter hands a reported value to the window, and to none once the window is gone.

#include <gtest/gtest.h>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ProgressWindow.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Packages/WidgetKit/KitControls.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Scrollbar.h"

namespace progresswindowtests
{
using VantoEngine::GameObject;

class ProgressWindowTest : public screentestsupport::ScreenTest
{
protected:
    Game::ProgressWindow* Window()
    {
        Session(true);
        GameObject* holder = Game::Authoring::RectObject("Progress", ScreenCanvas()->get_transform());
        auto* window = holder->AddComponent<Game::ProgressWindow>();
        GameObject* panel = Game::Authoring::RectObject("Panel", holder->get_transform());
        window->panel = panel;
        window->panelTween = Game::Authoring::FadedPanel(panel, window, 0.2f);
        GameObject* bar = Game::Authoring::RectObject("Bar", holder->get_transform());
        bar->AddComponent<VantoEngine::UI::Scrollbar>();
        window->progressBar = bar->AddComponent<WidgetKit::KitScrollBar>();
        return window;
    }
};

TEST_F(ProgressWindowTest, AResetClearsTheBusyFlagAndTheBarAndOpensTheWindowFromEveryState)
{
    Game::ProgressWindow* window = Window();
    for (const int32_t round : {0, 1})
    {
        window->busy = true;
        window->progressBar->set_value(0.7f);
        window->ResetContent();
        EXPECT_FALSE(window->busy) << round;
        EXPECT_FLOAT_EQ(0.0f, window->progressBar->get_value()) << round;
        // The second round resets a window already opening: it stays open instead of closing.
        EXPECT_TRUE(window->IsOpenOrOpening()) << round;
    }
}

TEST_F(ProgressWindowTest, TheSetterHandsItsValueToTheWindowWhileTheWindowLives)
{
    Game::ProgressWindow* window = Window();
    Game::ProgressValueSetter* setter = Game::ProgressValueSetter::New(window);
    setter->Set(0.4f);
    EXPECT_FLOAT_EQ(0.4f, window->progress);
    VantoEngine::Object::DestroyImmediate(window);
    setter->Set(0.9f); // nothing to hand it to
    EXPECT_EQ(nullptr, Game::ProgressValueSetter::New(nullptr)->window);
}
} // namespace progresswindowtests
