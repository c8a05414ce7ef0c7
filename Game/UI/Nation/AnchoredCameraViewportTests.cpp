// The anchored camera viewport over the test screen: the rect between the anchors' screen points with
// the orthographic size following its height, and with the anchors swapped the negative rect handed to
// the camera as computed, without a failure.

#include <gtest/gtest.h>

#include "Game/UI/Nation/AnchoredCameraViewport.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Testing/LogCapture.h"

namespace anchoredcameraviewporttests
{
// Sets up a view camera, two anchors and the viewport under test, all destroyed again after each
// test.
class AnchoredCameraViewportTest : public warhudtestsupport::WarHudTest
{
protected:
    VantoEngine::GameObject* Keep(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        m_Made.push_back(made);
        return made;
    }
    void TearDown() override
    {
        // The test's own objects go before the base fixture is torn down; one that is already
        // destroyed is skipped.
        for (VantoEngine::GameObject* made : m_Made)
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
        warhudtestsupport::WarHudTest::TearDown();
    }

    // The viewport between anchors at the two world points, seen by an orthographic view camera.
    Game::AnchoredCameraViewport* Viewport(VantoEngine::Vector3 first, VantoEngine::Vector3 second)
    {
        // The view object stays inactive until its camera is set up and placed.
        VantoEngine::GameObject* view = Keep("View");
        view->SetActive(false);
        viewCamera = view->AddComponent<VantoEngine::Camera>();
        viewCamera->set_orthographic(true);
        viewCamera->set_orthographicSize(10.0f);
        view->get_transform()->set_position({0.0f, 0.0f, -10.0f});
        view->SetActive(true);
        VantoEngine::GameObject* a = Keep("AnchorA");
        a->get_transform()->set_position(first);
        VantoEngine::GameObject* b = Keep("AnchorB");
        b->get_transform()->set_position(second);
        VantoEngine::GameObject* holder = Keep("Viewport");
        // Kept inactive while it is wired, so that Awake runs at the activation below, when the
        // camera it fetches exists and viewCamera is set. Awake would otherwise fall back on the
        // main camera.
        holder->SetActive(false);
        holder->AddComponent<VantoEngine::Camera>();
        auto* viewport = holder->AddComponent<Game::AnchoredCameraViewport>();
        viewport->viewCamera = viewCamera;
        viewport->anchorA = a->get_transform();
        viewport->anchorB = b->get_transform();
        viewport->sizeFactor = 2.0f;
        holder->SetActive(true);
        return viewport;
    }

    // Repeats the viewport's formula, but divides by the test screen's constants instead of asking
    // Screen, so a viewport that read another screen size would fail the comparison.
    VantoEngine::Rect Expected(const Game::AnchoredCameraViewport& viewport) const
    {
        const VantoEngine::Vector3 a = viewCamera->WorldToScreenPoint(viewport.anchorA->get_position());
        const VantoEngine::Vector3 b = viewCamera->WorldToScreenPoint(viewport.anchorB->get_position());
        const float w = static_cast<float>(warhudtestsupport::kWidth);
        const float h = static_cast<float>(warhudtestsupport::kHeight);
        return VantoEngine::Rect::New(a.x / w, b.y / h, (b.x - a.x) / w, (a.y - b.y) / h);
    }

    std::vector<VantoEngine::GameObject*> m_Made;
    VantoEngine::Camera* viewCamera = nullptr;
};

// The first anchor lies left and above, the second right and below, the arrangement that gives a
// positive rect.
TEST_F(AnchoredCameraViewportTest, TheRectRunsFromTheFirstAnchorToTheSecondAndTheSizeFollowsItsHeight)
{
    Game::AnchoredCameraViewport* viewport = Viewport({-5.0f, 5.0f, 0.0f}, {5.0f, -5.0f, 0.0f});
    // Set only by Awake, so this confirms that activating the holder ran it.
    ASSERT_NE(nullptr, viewport->ownCamera);
    viewport->Update();
    const VantoEngine::Rect expected = Expected(*viewport);
    // An empty rect on both sides would compare equal too; these two checks rule that out.
    ASSERT_GT(expected.get_width(), 0.0f);
    ASSERT_GT(expected.get_height(), 0.0f);
    EXPECT_EQ(expected, viewport->ownCamera->get_rect());
    // The 2 is the sizeFactor given in Viewport.
    EXPECT_FLOAT_EQ(2.0f * expected.get_height(), viewport->ownCamera->get_orthographicSize());
}

// The anchors trade places, so both differences in the rect change sign.
TEST_F(AnchoredCameraViewportTest, SwappedAnchorsHandTheNegativeRectToTheCameraAndRaiseNothing)
{
    Game::AnchoredCameraViewport* viewport = Viewport({5.0f, -5.0f, 0.0f}, {-5.0f, 5.0f, 0.0f});
    const VantoEngine::Rect expected = Expected(*viewport);
    ASSERT_LT(expected.get_width(), 0.0f);
    ASSERT_LT(expected.get_height(), 0.0f);
    // Starts after the setup, so that only messages from Update count.
    LogCapture log;
    viewport->Update();
    // The second call meets the rect the camera kept from the first, which need not equal the
    // computed one; it must stay silent in that case too.
    viewport->Update();
    EXPECT_EQ(0u, log.Count()) << "no failure, no warning";
    const VantoEngine::Rect shown = viewport->ownCamera->get_rect();
    // What the camera keeps of a negative rect is the engine's; a second frame leaves it as it is.
    viewport->Update();
    // The check is for stability from frame to frame, not for particular values.
    EXPECT_EQ(shown, viewport->ownCamera->get_rect());
}
} // namespace anchoredcameraviewporttests
