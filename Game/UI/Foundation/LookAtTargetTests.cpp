// The object turns toward its target by turn speed × frame time of the way, all the way at most, and not
// at all with the target on its own position or gone.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/LookAtTarget.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace lookattargettests
{
using VantoEngine::GameObject;
using VantoEngine::Quaternion;
using VantoEngine::Vector3;

// A turner with turn speed 2 and a separate target object. The tests call Turn with frame lengths
// of their own, so the expected angles follow from those numbers and not from the engine's clock.
class LookAtTargetTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Target = Keep(GameObject::New(scriptrt::StringNew("Target")))->get_transform();
        GameObject* turner = Keep(GameObject::New(scriptrt::StringNew("Turner")));
        m_Look = turner->AddComponent<Game::LookAtTarget>();
        m_Look->target = m_Target;
        m_Look->turnSpeed = 2.0f;
    }
    VantoEngine::Transform* Own() { return m_Look->get_transform(); }

    VantoEngine::Transform* m_Target = nullptr;
    Game::LookAtTarget* m_Look = nullptr;
};

TEST_F(LookAtTargetTest, TurnsByItsSpeedTimesTheFrameTowardTheTargetAndNoFurther)
{
    m_Target->set_position({10.0f, 0.0f, 0.0f});
    const Quaternion facing = Quaternion::LookRotation({1.0f, 0.0f, 0.0f});
    const float whole = Quaternion::Angle(Own()->get_rotation(), facing);
    // A new object faces along z and the target lies along x, so the whole way is 90 degrees; the
    // checks below measure what is left of it.
    ASSERT_NEAR(90.0f, whole, 0.01f);

    // The share is 2 × 0.25 = 0.5 here; in the next call 2 × 5 = 10 is cut to 1.
    m_Look->Turn(0.25f); // half the way
    EXPECT_NEAR(45.0f, Quaternion::Angle(Own()->get_rotation(), facing), 0.05f);
    m_Look->Turn(5.0f); // clamped: all the way, not past it
    EXPECT_NEAR(0.0f, Quaternion::Angle(Own()->get_rotation(), facing), 0.05f);
}

TEST_F(LookAtTargetTest, ATargetOnItsOwnPositionOrGoneTurnsNothing)
{
    // The start differs both from the identity rotation and from facing the target along x, so a
    // reset would be noticed as well as a turn.
    const Quaternion start = Quaternion::LookRotation({0.0f, 1.0f, 1.0f});
    Own()->set_rotation(start);
    m_Target->set_position({0.0005f, 0.0f, 0.0f}); // within a thousandth
    m_Look->Turn(0.25f);
    EXPECT_NEAR(0.0f, Quaternion::Angle(start, Own()->get_rotation()), 1e-3f);

    m_Look->target = nullptr;
    m_Look->Turn(0.25f);
    EXPECT_NEAR(0.0f, Quaternion::Angle(start, Own()->get_rotation()), 1e-3f);
}

// The direction has to be measured from the turned object: from (0, 0, -5) to (5, 0, -5) it runs
// straight along x, while from the component's own object at the origin it would be slanted.
TEST_F(LookAtTargetTest, AnotherTurnedObjectTurnsInsteadOfItsOwn)
{
    GameObject* other = Keep(GameObject::New(scriptrt::StringNew("Other")));
    other->get_transform()->set_position({0.0f, 0.0f, -5.0f});
    m_Look->turned = other->get_transform();
    m_Target->set_position({5.0f, 0.0f, -5.0f});
    // The share 2 × 1 is cut to 1, so one call completes the turn and the result can be compared
    // with the full facing.
    m_Look->Turn(1.0f);
    // The component's own object was never rotated, so it must still have the identity rotation.
    EXPECT_NEAR(0.0f, Quaternion::Angle(Own()->get_rotation(), Quaternion::get_identity()), 1e-3f);
    EXPECT_NEAR(0.0f,
                Quaternion::Angle(other->get_transform()->get_rotation(), Quaternion::LookRotation({1.0f, 0.0f, 0.0f})),
                0.05f);
}
} // namespace lookattargettests
