// The kit tween: one finished notification per play, forward and in reverse, also when a play is
// turned round halfway or started again from its start; it runs on unscaled time while the game is paused; the alpha
// follows the factor; and nothing finishes inside the call that plays it.

#include <gtest/gtest.h>

#include "Packages/WidgetKit/KitSender.h"
#include "Packages/WidgetKit/KitTestSupport.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "ScriptingAPI/UI/CanvasGroup.h"

namespace kittweentests
{
using WidgetKit::KitTween;

int s_Finished = 0;
scriptrt::ManagedObject* s_Sender = nullptr;
void CountFinished()
{
    ++s_Finished;
    s_Sender = WidgetKit::KitSender::GetCurrent();
}

class KitTweenTest : public kittestsupport::KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        s_Finished = 0;
        s_Sender = nullptr;
    }
    void TearDown() override
    {
        m_Time.SetTimeScale(1.0f);
        KitTest::TearDown();
    }

    KitTween* MakeTween(float seconds)
    {
        VantoEngine::GameObject* holder = MakeRectObject("Faded");
        m_Group = holder->AddComponent<VantoEngine::CanvasGroup>();
        auto* tween = AddBehaviour<KitTween>(holder);
        tween->duration = seconds;
        tween->onFinished->AddListener(VantoEngine::EventAction<>::FromFunction<&CountFinished>());
        m_Tween = tween;
        return tween;
    }
    // Frames of a tenth of a second, each with the tween's update (this fixture runs no update pass).
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame(0.1);
            m_Tween->Update();
        }
    }

    VantoEngine::CanvasGroup* m_Group = nullptr;
    KitTween* m_Tween = nullptr;
};

TEST_F(KitTweenTest, EachPlayEndsWithOneNotificationAtItsEnd)
{
    KitTween* tween = MakeTween(0.25f);
    tween->PlayForward();
    EXPECT_EQ(0, s_Finished) << "nothing finishes inside the call that plays it";
    Frames(2);
    EXPECT_EQ(0, s_Finished);
    EXPECT_GT(m_Group->get_alpha(), 0.0f);
    EXPECT_LT(m_Group->get_alpha(), 1.0f);
    Frames(6);
    EXPECT_EQ(1, s_Finished);
    EXPECT_FLOAT_EQ(1.0f, m_Group->get_alpha());
    EXPECT_EQ(tween, s_Sender) << "the tween is the current sender while it notifies";
    EXPECT_EQ(nullptr, WidgetKit::KitSender::GetCurrent());

    tween->PlayReverse();
    Frames(8);
    EXPECT_EQ(2, s_Finished);
    EXPECT_FLOAT_EQ(0.0f, m_Group->get_alpha());
    EXPECT_FALSE(tween->IsPlaying());
}

TEST_F(KitTweenTest, APlayTurnedRoundHalfwayEndsOnceAtTheStartItReturnsTo)
{
    KitTween* tween = MakeTween(0.5f);
    tween->PlayForward();
    Frames(2);
    const float halfway = tween->GetFactor();
    ASSERT_GT(halfway, 0.0f);
    ASSERT_LT(halfway, 1.0f);
    tween->PlayReverse();
    Frames(10);
    EXPECT_EQ(1, s_Finished);
    EXPECT_FLOAT_EQ(0.0f, tween->GetFactor());
}

TEST_F(KitTweenTest, ItRunsOnUnscaledTimeWhileTheGameIsPaused)
{
    KitTween* tween = MakeTween(0.25f);
    m_Time.SetTimeScale(0.0f);
    tween->PlayForward();
    Frames(5);
    EXPECT_EQ(1, s_Finished);
}
// Started again from its start, mid-play or after its end: back to alpha 0 at once, and one notification
// at the end of the new play only.
TEST_F(KitTweenTest, APlayFromTheStartBeginsAtZeroAndEndsOnce)
{
    KitTween* tween = MakeTween(0.5f);
    tween->PlayForward();
    Frames(2);
    ASSERT_GT(tween->GetFactor(), 0.0f);
    tween->PlayFromStart();
    EXPECT_FLOAT_EQ(0.0f, m_Group->get_alpha());
    EXPECT_TRUE(tween->IsPlaying());
    Frames(10);
    EXPECT_EQ(1, s_Finished);
    tween->PlayFromStart();
    EXPECT_FLOAT_EQ(0.0f, m_Group->get_alpha());
    EXPECT_EQ(1, s_Finished) << "nothing finishes inside the call that plays it";
    Frames(10);
    EXPECT_EQ(2, s_Finished);
    EXPECT_FLOAT_EQ(1.0f, m_Group->get_alpha());
}
} // namespace kittweentests
