// The colour pulse: the curve's alpha at the phase over the pulse's own colour, one turn back per frame
// (a long frame from 0.8 leaves 1.3), Begin restarting only a stopped pulse and End clearing the alpha.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/ColorPulse.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"

namespace colorpulsetests
{
class ColorPulseTest : public screentestsupport::ScreenTest
{
};

TEST_F(ColorPulseTest, ThePhaseTurnsBackOncePerFrameAndTheCurveGivesTheAlpha)
{
    VantoEngine::GameObject* holder = ScreenCanvas("Pulse");
    auto* image = holder->AddComponent<VantoEngine::UI::Image>();
    auto* pulse = holder->AddComponent<Game::ColorPulse>();
    pulse->target = image;
    pulse->curve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f);
    pulse->color = {0.2f, 0.4f, 0.6f, 1.0f};
    pulse->Advance(0.5f);
    EXPECT_FLOAT_EQ(0.0f, pulse->phase) << "not running";

    pulse->Begin();
    pulse->Advance(0.8f);
    EXPECT_FLOAT_EQ(0.8f, pulse->phase);
    EXPECT_FLOAT_EQ(0.4f, image->get_color().a);
    EXPECT_FLOAT_EQ(0.4f, image->get_color().g);
    pulse->Begin();
    EXPECT_FLOAT_EQ(0.8f, pulse->phase) << "a running pulse is not restarted";
    pulse->Advance(1.5f);
    EXPECT_NEAR(1.3f, pulse->phase, 1e-5f) << "one turn back per frame";
    EXPECT_NEAR(0.65f, image->get_color().a, 1e-5f);
    pulse->Advance(0.1f);
    EXPECT_NEAR(0.4f, pulse->phase, 1e-5f);

    pulse->Reset();
    EXPECT_TRUE(pulse->active);
    EXPECT_FLOAT_EQ(0.0f, image->get_color().a);
    pulse->End();
    EXPECT_FALSE(pulse->active);
    EXPECT_FLOAT_EQ(0.0f, image->get_color().a);
    EXPECT_FLOAT_EQ(0.6f, image->get_color().b);
}
} // namespace colorpulsetests
