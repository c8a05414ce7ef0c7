// Hit records over fake colliders: the collider handle, its attached body and the transform a hit
// stands for, with dead handles on the way.

#include <gtest/gtest.h>

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Physics2D/RaycastHit2D.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace raycasthitfaketests
{
using scriptingapifakes::ScriptingApiFakeTest;
using VantoEngine::Collider;
using VantoEngine::Collider2D;
using VantoEngine::Component;
using VantoEngine::RaycastHit;
using VantoEngine::RaycastHit2D;
using VantoEngine::Rigidbody;
using VantoEngine::Rigidbody2D;
using VantoEngine::Transform;

// What the fake natives answer: each component's transform is kept beside it by the test.
struct RaycastHitFakes
{
    Rigidbody* body = nullptr;
    Rigidbody2D* body2D = nullptr;
    Component* bodyOwner = nullptr;
    Transform* bodyTransform = nullptr;
    Transform* colliderTransform = nullptr;
    int attachedAsked = 0;
};
RaycastHitFakes s_RaycastHitFakes;

Rigidbody* RaycastHitFakeAttached(Collider*)
{
    ++s_RaycastHitFakes.attachedAsked;
    return s_RaycastHitFakes.body;
}
Rigidbody2D* RaycastHitFakeAttached2D(Collider2D*)
{
    ++s_RaycastHitFakes.attachedAsked;
    return s_RaycastHitFakes.body2D;
}
Transform* RaycastHitFakeTransform(Component* self)
{
    if (self == s_RaycastHitFakes.body || self == s_RaycastHitFakes.body2D)
        return s_RaycastHitFakes.bodyTransform;
    return s_RaycastHitFakes.colliderTransform;
}

class RaycastHitFakeTest : public ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        scriptrt::AddInternalCall("VantoEngine.Collider::get_attachedRigidbody",
                                  reinterpret_cast<void*>(&RaycastHitFakeAttached));
        scriptrt::AddInternalCall("VantoEngine.Collider2D::get_attachedRigidbody",
                                  reinterpret_cast<void*>(&RaycastHitFakeAttached2D));
        scriptingapifakes::s_FakeEngine.componentTransform = &RaycastHitFakeTransform;
        s_RaycastHitFakes = RaycastHitFakes{};
        s_RaycastHitFakes.bodyTransform = Handle<Transform>(&m_Native);
        s_RaycastHitFakes.colliderTransform = Handle<Transform>(&m_Native);
    }
    void TearDown() override
    {
        s_RaycastHitFakes = RaycastHitFakes{};
        ScriptingApiFakeTest::TearDown();
    }

    int m_Native = 0; // the address live handles claim
};

TEST_F(RaycastHitFakeTest, AHitOnABodysColliderStandsForTheBodysTransform)
{
    RaycastHit hit{};
    hit.m_Collider = Handle<Collider>(&m_Native);
    s_RaycastHitFakes.body = Handle<Rigidbody>(&m_Native);
    EXPECT_EQ(s_RaycastHitFakes.body, hit.get_rigidbody());
    EXPECT_EQ(s_RaycastHitFakes.bodyTransform, hit.get_transform());

    RaycastHit2D hit2D{};
    hit2D.m_Collider = Handle<Collider2D>(&m_Native);
    s_RaycastHitFakes.body2D = Handle<Rigidbody2D>(&m_Native);
    EXPECT_EQ(s_RaycastHitFakes.body2D, hit2D.get_rigidbody());
    EXPECT_EQ(s_RaycastHitFakes.bodyTransform, hit2D.get_transform());
}

TEST_F(RaycastHitFakeTest, WithoutALiveBodyTheHitStandsForTheCollidersTransform)
{
    RaycastHit hit{};
    hit.m_Collider = Handle<Collider>(&m_Native);
    EXPECT_EQ(nullptr, hit.get_rigidbody());
    EXPECT_EQ(s_RaycastHitFakes.colliderTransform, hit.get_transform());

    s_RaycastHitFakes.body = Handle<Rigidbody>(); // a destroyed body
    EXPECT_EQ(s_RaycastHitFakes.colliderTransform, hit.get_transform());

    RaycastHit2D hit2D{};
    hit2D.m_Collider = Handle<Collider2D>(&m_Native);
    EXPECT_EQ(s_RaycastHitFakes.colliderTransform, hit2D.get_transform());
}

TEST_F(RaycastHitFakeTest, ADestroyedColliderKeepsItsHandleButGivesNoBodyOrTransform)
{
    s_RaycastHitFakes.body = Handle<Rigidbody>(&m_Native);
    s_RaycastHitFakes.body2D = Handle<Rigidbody2D>(&m_Native);
    RaycastHit hit{};
    hit.m_Collider = Handle<Collider>(); // destroyed: the native object is gone
    EXPECT_EQ(hit.m_Collider, hit.get_collider());
    EXPECT_EQ(nullptr, hit.get_rigidbody());
    EXPECT_EQ(nullptr, hit.get_transform());
    RaycastHit2D hit2D{};
    hit2D.m_Collider = Handle<Collider2D>();
    EXPECT_EQ(hit2D.m_Collider, hit2D.get_collider());
    EXPECT_EQ(nullptr, hit2D.get_rigidbody());
    EXPECT_EQ(nullptr, hit2D.get_transform());
    EXPECT_EQ(nullptr, RaycastHit{}.get_transform()); // no collider at all
    EXPECT_EQ(0, s_RaycastHitFakes.attachedAsked);    // a dead collider is never asked
}

// The collider sits at byte 40 of each hit, so an array of hits keeps its colliders alive.
TEST_F(RaycastHitFakeTest, ArraysOfHitsAreScannedForTheirColliders)
{
    EXPECT_TRUE(RaycastHit::StaticClass()->hasReferences);
    EXPECT_TRUE(RaycastHit2D::StaticClass()->hasReferences);
    EXPECT_EQ(40u + 16u, scriptrt::ClassGetFieldFromName(RaycastHit::StaticClass(), "m_Collider")->offset);
    EXPECT_EQ(32u + 16u, scriptrt::ClassGetFieldFromName(RaycastHit2D::StaticClass(), "m_Collider")->offset);
    EXPECT_EQ(48u, scriptrt::ClassArrayElementSize(RaycastHit::StaticClass()));
}
} // namespace raycasthitfaketests
