// Event data and raycast results: the press target's history, a new pointer's values, results whose
// object or raycaster is gone, and the two zero normals.

#include <gtest/gtest.h>

#include "Runtime/Objects/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/EventSystem/PhysicsRaycaster.h"

namespace eventdatatests
{
using VantoEngine::Vector3;
using VantoEngine::UI::PointerEventData;
using VantoEngine::UI::RaycastResult;

// Adds nothing to the shared fixture, which supplies the event system and the object makers; it
// only gives these tests a suite name of their own.
class EventDataTest : public eventsystemtests::EventSystemEngineTest
{
};

TEST_F(EventDataTest, ANewPointerHasTheMouseLeftIdTheThresholdOnAndNothingHovered)
{
    PointerEventData* data = PointerEventData::New(m_EventSystem);
    EXPECT_EQ(-1, data->get_pointerId());
    EXPECT_TRUE(data->get_useDragThreshold());
    EXPECT_EQ(VantoEngine::UI::PointerButton::Left, data->get_button());
    EXPECT_EQ(0, data->get_clickCount());
    EXPECT_EQ(0, data->hoveredObjects->Count());
    EXPECT_FALSE(data->get_used());
    EXPECT_FALSE(data->IsMoving());
    EXPECT_EQ(m_EventSystem, data->m_EventSystem);
}

TEST_F(EventDataTest, ThePressTargetKeepsTheLastDistinctOneAndNoneCounts)
{
    VantoEngine::GameObject* a = MakeRectObject("A");
    VantoEngine::GameObject* b = MakeRectObject("B");
    PointerEventData* data = PointerEventData::New(m_EventSystem);
    data->set_pressTarget(a);
    data->set_pressTarget(b);
    // The repeat is the point of the test: if it shifted the history, the last target would become
    // b instead of staying a.
    data->set_pressTarget(b);
    EXPECT_EQ(a, data->get_lastPressTarget()) << "setting the same object again changes nothing";
    // Clearing the target is a real change, so b moves into the history while the current target
    // becomes none.
    data->set_pressTarget(nullptr);
    EXPECT_EQ(b, data->get_lastPressTarget());
    EXPECT_EQ(nullptr, data->get_pressTarget());
}

TEST_F(EventDataTest, AResultOrCameraWhoseObjectIsGoneIsNone)
{
    auto* raycaster = AddBehaviour<VantoEngine::UI::GraphicRaycaster>(MakeCanvas("Canvas")->get_gameObject());
    VantoEngine::GameObject* hit = MakeRectObject("Hit");
    RaycastResult result;
    result.raycaster = raycaster;
    result.m_GameObject = hit;
    EXPECT_TRUE(result.get_isValid());
    // Destroyed at once, so the checks below see a dead object whose script reference is still
    // non-null; validity therefore has to test for life, not just for null.
    VantoEngine::Object::DestroyImmediate(hit);
    EXPECT_FALSE(result.get_isValid()) << "the reference is still stored";
    EXPECT_NE(nullptr, result.m_GameObject);

    ::GameObject& eye = CreateGameObject("Eye", {"Transform", "Camera"});
    Track(eye);
    auto* physics = AddBehaviour<VantoEngine::UI::PhysicsRaycaster>(
        static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&eye)));
    PointerEventData* data = PointerEventData::New(m_EventSystem);
    // Only the raycaster is replaced and the hit object stays destroyed, so the camera found below
    // comes from the raycaster.
    result.raycaster = physics;
    data->set_pointerCurrentRaycast(result);
    // An assertion, because the null check after the destruction would prove nothing had there
    // been no camera before it.
    ASSERT_NE(nullptr, data->get_hoverCamera());
    // Only the component goes; the Eye object and its camera are left in place.
    VantoEngine::Object::DestroyImmediate(physics);
    EXPECT_EQ(nullptr, data->get_hoverCamera()) << "its raycaster is gone";
    // No press raycast was ever set on this data, so there is no camera to find for it.
    EXPECT_EQ(nullptr, data->get_pressCamera());
}

// Needs no engine fixture, as it handles plain values without objects.
TEST(RaycastResultValue, ClearingPointsTheNormalUpWhileANewResultHasNone)
{
    RaycastResult fresh;
    EXPECT_EQ((Vector3{0, 0, 0}), fresh.worldNormal);
    RaycastResult cleared;
    // Non-zero values first, so that the zeros expected after Clear can only come from Clear.
    cleared.distance = 3.0f;
    cleared.index = 2.0f;
    cleared.Clear();
    EXPECT_EQ((Vector3{0, 1, 0}), cleared.worldNormal);
    EXPECT_EQ(0.0f, cleared.distance);
    EXPECT_EQ(0.0f, cleared.index);
    EXPECT_FALSE(cleared.get_isValid());
}
} // namespace eventdatatests
