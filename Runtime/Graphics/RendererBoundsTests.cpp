/*
 * Checks the two bounds queries against a bare renderer attached to a game object that has only a
 * transform. The fixture builds a fresh object for each test, and a test sets the transform before
 * attaching the renderer, so the first query sees the placed object. The expected boxes follow
 * from one shared local box, and failing queries must overwrite whatever the caller passed in.
 */
#include "Runtime/Graphics/RendererBounds.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// A concrete renderer, as a mesh renderer is to the bounds queries.
class TestRenderer : public Renderer
{
public:
    explicit TestRenderer(MemLabelIdentifier label) : Renderer(label) {}
    // Reporting the mesh renderer's type lets a query for the base renderer type find this
    // component.
    const TypeRecord* GetType() const override { return &TypeOf::MeshRenderer; }
};

class RendererBoundsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The classes must be set up before a game object can be created from component names.
        EnsureGameObjectClassesInitialized();
        m_GameObject = &CreateGameObject("bounds", {"Transform"});
    }
    // The attached renderer goes with its game object, so tests don't delete it themselves.
    void TearDown() override { DestroyGameObjectHierarchy(*m_GameObject); }

    TestRenderer& AttachRenderer(const AABB& localBounds)
    {
        TestRenderer* renderer = VANTO_NEW(TestRenderer, kMemBaseObject)(kMemBaseObject);
        // The renderer is made by hand rather than by CreateGameObject, so it needs its instance
        // ID assigned before it is attached.
        Object::AssignNewInstanceID(renderer);
        m_GameObject->AttachComponent(*renderer);
        renderer->SetLocalAABB(localBounds);
        return *renderer;
    }
    Transform& GetTransform() { return *m_GameObject->QueryTransform(); }

    GameObject* m_GameObject = nullptr;
};

void ExpectBox(const AABB& expected, const AABB& actual)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(expected.m_Center[i], actual.m_Center[i], 1e-5f) << i;
        EXPECT_NEAR(expected.m_Extent[i], actual.m_Extent[i], 1e-5f) << i;
    }
}

// The centre lies off the origin and the three extents differ, so a lost scale or a swapped axis
// shows up.
const AABB kLocalBounds(Vector3f(1, 0, 0), Vector3f(1, 2, 3));

TEST_F(RendererBoundsTest, WithoutARendererBothQueriesGiveAZeroBox)
{
    // Starts as a non-zero box, so the check proves that the failing query wrote zeros.
    AABB bounds(Vector3f(5, 5, 5), Vector3f(1, 1, 1));
    EXPECT_FALSE(GetRendererWorldAABB(*m_GameObject, bounds));
    ExpectBox(AABB::zero, bounds);
    bounds = AABB(Vector3f(5, 5, 5), Vector3f(1, 1, 1));
    EXPECT_FALSE(GetRendererLocalAABB(*m_GameObject, bounds));
    ExpectBox(AABB::zero, bounds);
}

TEST_F(RendererBoundsTest, WorldBoundsFollowTheTransformWhenMarkedStale)
{
    GetTransform().SetLocalPosition(Vector3f(10, 0, 0));
    GetTransform().SetLocalScale(Vector3f(2, 2, 2));
    TestRenderer& renderer = AttachRenderer(kLocalBounds);

    AABB bounds;
    EXPECT_TRUE(GetRendererWorldAABB(*m_GameObject, bounds));
    // The centre is 1 * 2 + 10 = 12 on x, and the extent (1, 2, 3) doubles to (2, 4, 6).
    ExpectBox(AABB(Vector3f(12, 0, 0), Vector3f(2, 4, 6)), bounds);

    // The cached world data is kept until the renderer is marked stale.
    GetTransform().SetLocalPosition(Vector3f(0, 0, 0));
    ExpectBox(AABB(Vector3f(12, 0, 0), Vector3f(2, 4, 6)), GetRendererWorldAABB(*m_GameObject));
    renderer.SetTransformInfoStale();
    // With the position back at the origin only the scale is left, so the centre is 1 * 2 = 2.
    ExpectBox(AABB(Vector3f(2, 0, 0), Vector3f(2, 4, 6)), GetRendererWorldAABB(*m_GameObject));
}

TEST_F(RendererBoundsTest, LocalBoundsAreInTheSpaceOfTheBatchingTransform)
{
    GetTransform().SetLocalPosition(Vector3f(-3, 4, 5));
    GetTransform().SetLocalScale(Vector3f(2, 0.5f, 3));
    AttachRenderer(kLocalBounds);
    AABB bounds;
    EXPECT_TRUE(GetRendererLocalAABB(*m_GameObject, bounds));
    // The object's position and scale cancel out, because its own world-to-local matrix undoes its
    // world matrix.
    ExpectBox(kLocalBounds, bounds);
}

TEST_F(RendererBoundsTest, BoundsWithoutExtentAreNoBounds)
{
    // The centre is not zero, so returning the renderer's own box would fail the zero check.
    AttachRenderer(AABB(Vector3f(1, 2, 3), Vector3f(0, 0, 0)));
    AABB bounds;
    EXPECT_FALSE(GetRendererWorldAABB(*m_GameObject, bounds));
    ExpectBox(AABB::zero, bounds);
    EXPECT_FALSE(GetRendererLocalAABB(*m_GameObject, bounds));
    ExpectBox(AABB::zero, bounds);
}
} // namespace
