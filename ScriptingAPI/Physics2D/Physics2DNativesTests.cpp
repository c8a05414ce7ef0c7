// The 2D queries through the API against the engine's natives and a 2D world made in code.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Physics2D/Physics2D.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"

namespace physics2dnativetests
{
using VantoEngine::Physics2D;
using VantoEngine::RaycastHit2D;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

// Serves as the unlimited cast distance and, negated, as the lower depth bound, so -kFar to kFar
// takes in every depth.
constexpr float kFar = std::numeric_limits<float>::infinity();

// The raycast native itself: the API's Raycast keeps only the hit, not the count the native answers.
const VantoEngine::Binding::InternalCall<int32_t(const Vector2*, const Vector2*, float, int32_t, float, float,
                                                 RaycastHit2D*)>
    s_Raycast2DNative("VantoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(VantoEngine.Vector2&,VantoEngine.Vector2&,"
                      "System.Single,System.Int32,System.Single,System.Single,VantoEngine.RaycastHit2D&)");

// Gives each test its own settings, 2D manager and world, wired into the engine's global slots.
// Script classes come from the base fixture. Tests build colliders with MakeBox, query them
// through the API or the raw native, and compare the answers by wrapper pointer.
class Physics2DNativesTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    Physics2DNativesTest() : ScriptingApiEngineTest("Physics2DNativesTests.dll") {}

    void SetUp() override
    {
        // The base runs first because the steps after it produce engine objects and touch engine
        // globals.
        ScriptingApiEngineTest::SetUp();
        Collider2D::InitializeClass();
        Rigidbody2D::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        // Settings and manager are both installed before Physics2DState::Create, so the world is
        // created with them in place.
        m_Settings = static_cast<Physics2DSettings*>(
            Object::Produce(&TypeOf::Physics2DSettings, 0, kMemTest, kCreateObjectDefault));
        m_Settings->Reset();
        SetManagerByIndex(ManagerContext::kPhysics2DSettings, m_Settings);
        // Saved before it is replaced, so that TearDown can put it back.
        m_PreviousPhysics2D = GetIPhysics2D();
        m_Physics = std::make_unique<Physics2DManager>();
        SetIPhysics2D(m_Physics.get());
        Physics2DState::Create();
    }

    // Undoes SetUp in reverse: the objects, the world, the manager, the settings, then the base.
    void TearDown() override
    {
        DestroyGameObjects(); // before the world they live in
        Physics2DState::Destroy();
        // The global goes back to the earlier interface before m_Physics is freed, so it never
        // points at a deleted manager. The settings slot is likewise cleared before its object is
        // destroyed.
        SetIPhysics2D(m_PreviousPhysics2D);
        m_Physics.reset();
        SetManagerByIndex(ManagerContext::kPhysics2DSettings, nullptr);
        DestroyAndFreeObject(m_Settings);
        ScriptingApiEngineTest::TearDown();
    }

    // Size is the full width and height, so a 2 by 2 box reaches 1 unit to each side of its
    // position.
    BoxCollider2D& MakeBox(const char* name, const Vector3f& position, const Vector2f& size)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        Track(gameObject);
        // Positioned before the collider is added, so the collider starts out in its final place.
        gameObject.QueryTransform()->SetPosition(position);
        auto& box =
            *static_cast<BoxCollider2D*>(AddComponentInternal(gameObject, TypeOf::BoxCollider2D.persistentTypeID));
        box.SetSize(size);
        return box;
    }

    // An object keeps one wrapper, so comparing pointers shows whether a query found that very
    // collider.
    static scriptrt::ManagedObject* Wrap(Object* object) { return GetOrCreateScriptingWrapper(object); }

    Physics2DSettings* m_Settings = nullptr;
    std::unique_ptr<Physics2DManager> m_Physics;
    IPhysics2D* m_PreviousPhysics2D = nullptr;
};

TEST_F(Physics2DNativesTest, ARaycastThatHitsAnswersOneWithTheCollidersWrapperAndAMissAnswersZero)
{
    // Centred at x = 5 and 2 wide, the box has its near face at x = 4, hence the distance and
    // point of 4.
    BoxCollider2D& box = MakeBox("Crate", Vector3f(5.0f, 0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    const Vector2 origin{0.0f, 0.0f};
    const Vector2 right{1.0f, 0.0f};
    RaycastHit2D hit{};
    // Layer mask -1 has every bit set, so layers play no part in the result.
    EXPECT_EQ(1, s_Raycast2DNative(&origin, &right, kFar, -1, -kFar, kFar, &hit));
    EXPECT_EQ(Wrap(&box), static_cast<scriptrt::ManagedObject*>(hit.get_collider()));
    EXPECT_NEAR(4.0f, hit.get_distance(), 1e-4f);
    EXPECT_NEAR(4.0f, hit.get_point().x, 1e-4f);

    // A miss answers 0 and leaves no collider behind from the hit before.
    const Vector2 up{0.0f, 1.0f};
    EXPECT_EQ(0, s_Raycast2DNative(&origin, &up, kFar, -1, -kFar, kFar, &hit));
    EXPECT_EQ(nullptr, hit.get_collider());
    // The shortest overload also covers the defaults: the box has to be on a layer within
    // DefaultRaycastLayers.
    EXPECT_EQ(Wrap(&box), static_cast<scriptrt::ManagedObject*>(Physics2D::Raycast(origin, right).get_collider()));
}

TEST_F(Physics2DNativesTest, OverlapPointAllGivesExactlyOneWrapperPerColliderUnderThePoint)
{
    std::vector<scriptrt::ManagedObject*> expected;
    // Centres at x = 0, 0.1 and 0.2 give spans of -1 to 1, -0.9 to 1.1 and -0.8 to 1.2, so all
    // three contain (0.5, 0.5).
    for (int i = 0; i < 3; ++i)
        expected.push_back(
            Wrap(&MakeBox("Stacked", Vector3f(0.1f * static_cast<float>(i), 0.0f, 0.0f), Vector2f(2.0f, 2.0f))));
    MakeBox("Aside", Vector3f(10.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f));

    scriptrt::TypedArray<VantoEngine::Collider2D*>* all = Physics2D::OverlapPointAll(Vector2{0.5f, 0.5f}, -1);
    ASSERT_NE(nullptr, all);
    ASSERT_EQ(3u, all->Length());
    std::vector<scriptrt::ManagedObject*> found;
    for (size_t i = 0; i < all->Length(); ++i)
        found.push_back((*all)[i]);
    // Sorted because the test does not depend on the order of results. Comparing whole vectors
    // still catches a wrapper that appears twice in place of another.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, found);
    // Any of the three stacked colliders is accepted as the single answer.
    EXPECT_NE(expected.end(),
              std::find(expected.begin(), expected.end(),
                        static_cast<scriptrt::ManagedObject*>(Physics2D::OverlapPoint(Vector2{0.5f, 0.5f}, -1))));

    scriptrt::TypedArray<VantoEngine::Collider2D*>* none = Physics2D::OverlapPointAll(Vector2{0.0f, 50.0f}, -1);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, none->Length());
    EXPECT_EQ(nullptr, Physics2D::OverlapPoint(Vector2{0.0f, 50.0f}, -1));
}

TEST_F(Physics2DNativesTest, GetRayIntersectionAllWrapsEveryColliderTheRayCrossesAndAMissGivesAnEmptyArray)
{
    BoxCollider2D& near = MakeBox("Near", Vector3f(0.0f, 0.0f, 2.0f), Vector2f(2.0f, 2.0f));
    BoxCollider2D& far = MakeBox("Far", Vector3f(0.0f, 0.0f, 6.0f), Vector2f(2.0f, 2.0f));
    // Starting at z = -10 and heading along +z, the ray meets the boxes' planes at z = 2 and z =
    // 6.
    const VantoEngine::Ray ray{Vector3{0.0f, 0.0f, -10.0f}, Vector3{0.0f, 0.0f, 1.0f}};
    scriptrt::TypedArray<RaycastHit2D>* hits = Physics2D::GetRayIntersectionAll(ray);
    ASSERT_NE(nullptr, hits);
    ASSERT_EQ(2u, hits->Length());
    std::vector<scriptrt::ManagedObject*> colliders{(*hits)[0].get_collider(), (*hits)[1].get_collider()};
    std::vector<scriptrt::ManagedObject*> expected{Wrap(&near), Wrap(&far)};
    std::sort(colliders.begin(), colliders.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, colliders);

    // At x = 20 the ray passes well outside both boxes, which span -1 to 1.
    const VantoEngine::Ray aside{Vector3{20.0f, 0.0f, -10.0f}, Vector3{0.0f, 0.0f, 1.0f}};
    scriptrt::TypedArray<RaycastHit2D>* none = Physics2D::GetRayIntersectionAll(aside);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, none->Length());
}
} // namespace physics2dnativetests
