// The tip overlay: one for the run (a second one destroys itself and the first keeps running), its
// fade over fadeSeconds held while the game is paused, and a random tip from its list.

#include <gtest/gtest.h>

#include "Game/UI/Nation/TipOverlay.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "UILibrary/Graphics/Text.h"

namespace tipoverlaytests
{
class TipOverlayTest : public warhudtestsupport::WarHudTest
{
protected:
    // The holder stays inactive while the overlay is added and given its group, so whatever
    // activation starts in the overlay already finds groupA set. The holder is also noted in
    // m_Made, which TearDown empties of live objects.
    Game::TipOverlay* MakeOverlay(const char* name)
    {
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        m_Made.push_back(holder);
        holder->SetActive(false);
        auto* overlay = holder->AddComponent<Game::TipOverlay>();
        overlay->groupA = holder->AddComponent<VantoEngine::CanvasGroup>();
        holder->SetActive(true);
        return overlay;
    }
    void TearDown() override
    {
        // A test can end with a holder already destroyed, as the second overlay's may be, so each
        // one is asked for first. This runs before the base teardown.
        for (VantoEngine::GameObject* made : m_Made)
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
        warhudtestsupport::WarHudTest::TearDown();
    }
    std::vector<VantoEngine::GameObject*> m_Made;
};

TEST_F(TipOverlayTest, ASecondOverlayDestroysItselfAndTheFirstKeepsFading)
{
    StartWorldWithHud();
    Game::TipOverlay* first = MakeOverlay("Tips");
    ASSERT_EQ(first, Game::TipOverlay::GetInstance());
    Game::TipOverlay* second = MakeOverlay("Tips (later scene)");
    // The frame lets the second overlay's removal take effect before IsAlive is asked.
    m_Driver->Frames(1);
    EXPECT_FALSE(VantoEngine::IsAlive(second)) << "the later scene's overlay goes";
    ASSERT_TRUE(VantoEngine::IsAlive(first));
    EXPECT_EQ(first, Game::TipOverlay::GetInstance());
    // The alpha must follow the time left as a fraction of fadeSeconds: with 0.9 left of 2 seconds
    // it would be 0.45.
    first->SetTimer(1.0f);
    first->Update();
    EXPECT_LT(first->timer, 1.0f);
    EXPECT_NEAR(first->timer / first->fadeSeconds, first->groupA->get_alpha(), 1e-5f);
}

TEST_F(TipOverlayTest, TheFadeHoldsWhileTheGameIsPausedAndATipIsShownFromTheList)
{
    StartWorldWithHud();
    Game::TipOverlay* overlay = MakeOverlay("Tips");
    warClock->Pause();
    overlay->ResetTimer();
    overlay->Update();
    // Exact equality is meant: ResetTimer fills the timer to fadeSeconds, and a paused Update may
    // not take off even a small step.
    EXPECT_EQ(overlay->fadeSeconds, overlay->timer) << "paused: no fade";
    overlay->Show(); // no tips: nothing to show, no failure
    auto* tips = scriptrt::List<Game::TipEntry*>::New();
    // A list of one entry makes the random pick certain, so the label's text can be compared
    // exactly.
    tips->Add(Game::TipEntry::New(scriptrt::StringNew("Only tip"), 3.0f));
    overlay->AddTips(tips);
    VantoEngine::GameObject* label = VantoEngine::GameObject::New(scriptrt::StringNew("Tip"));
    m_Made.push_back(label);
    overlay->tipLabel = label->AddComponent<VantoEngine::UI::Text>();
    overlay->Show();
    EXPECT_EQ("Only tip", scriptrt::StringToUTF8(overlay->tipLabel->get_text()));
    EXPECT_EQ(1.0f, overlay->groupA->get_alpha());
}
} // namespace tipoverlaytests
