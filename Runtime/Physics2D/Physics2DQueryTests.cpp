/*
 * Runs the 2D world's rays, segments, circle casts, point overlaps and z-travelling ray
 * intersections against small hand-placed boxes and checks what they report. Each test builds its
 * scene with the fixture's helpers, calls the manager directly and compares hits with positions
 * worked out from the boxes' centres and sizes. Switches that decide what a query may hit are
 * changed on the live settings object, either by a setter or by reading a whole stored record into
 * it. Results depend on order as well as content, so many checks compare names joined in the order
 * the query returned them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"
#include "Runtime/Physics2D/TestData/Physics2DWorldTestSupport.h"
#include "Tools/Serialize/Physics2DSettingsWriter.h"

namespace
{
using physics2dtests::Physics2DWorldTest;

// Serves both as a cast's unbounded distance and, with either sign, as an open depth bound, which
// Physics2DDepthRange turns into the ends of the float range.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();
// All 32 bits are set once the mask is read as unsigned, so layer 31 passes as well as layer 0.
constexpr int32_t kAllLayers = -1;

// Adds to the world fixture a way to reload settings, a one-hit ray and name lists that make a
// result's content and order comparable in one string.
class Physics2DQueryTest : public Physics2DWorldTest
{
protected:
    // Sends the record through its stored form into the live settings, so every field the record
    // carries replaces the current one, not just the field a test has changed.
    void ReadSettings(const Physics2DSettingsRecord& record)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WritePhysics2DSettings(record, false, bytes);
        ReadObjectBytes(*m_Settings, bytes);
    }

    // With room for one hit, count can only tell whether something was met. When it is 0 the
    // returned hit is still as constructed, so callers check count before relying on its fields.
    RaycastHit2D RayFirst(const Vector2f& origin, const Vector2f& direction, float distance, int32_t& count)
    {
        RaycastHit2D hit;
        count =
            m_Manager->Raycast(origin, direction, kAllLayers, nullptr, false, &hit, 1, distance, -kNoLimit, kNoLimit);
        return hit;
    }

    // Gives an empty string for no colliders, so a single comparison covers the number, the
    // identity and the order of the results.
    static std::string Names(const dynamic_array<Collider2D*>& colliders)
    {
        std::string names;
        for (const Collider2D* collider : colliders)
            names += std::string(names.empty() ? "" : " ") + collider->GetGameObject().GetName();
        return names;
    }

    // The same for hits; each must have a collider, since it is dereferenced without a check.
    static std::string Names(const dynamic_array<RaycastHit2D>& hits)
    {
        std::string names;
        for (const RaycastHit2D& hit : hits)
            names += std::string(names.empty() ? "" : " ") + hit.collider->GetGameObject().GetName();
        return names;
    }
};

// The first box spans -1 to 1 on both axes and the ray begins at its centre, so the box can only
// be reported as a start overlap, with zero fraction and distance.
TEST_F(Physics2DQueryTest, ARayStartingInsideABoxReportsItFirstOnlyWhenQueriesStartInColliders)
{
    BoxCollider2D& inside = MakeBox("inside", Vector3f::zero, Vector2f(2, 2));
    MakeBox("beyond", Vector3f(5, 0, 0));
    RaycastHit2D hits[4];
    int32_t count = m_Manager->Raycast(Vector2f(0, 0), Vector2f(2, 0), kAllLayers, nullptr, false, hits, 4, 10.0f,
                                       -kNoLimit, kNoLimit);
    ASSERT_EQ(2, count);
    EXPECT_EQ(&inside, hits[0].collider);
    EXPECT_EQ(0.0f, hits[0].fraction);
    EXPECT_EQ(0.0f, hits[0].distance);
    EXPECT_EQ(Vector2f(-1, 0), hits[0].normal) << "back along the ray";
    EXPECT_EQ(Vector2f(0, 0), hits[0].point);
    EXPECT_STREQ("beyond", hits[1].collider->GetGameObject().GetName());

    // From here the start overlap is dropped, and leaving the box through its face at x = 1 must
    // not be counted in its place.
    m_Settings->SetQueriesStartInColliders(false);
    count = m_Manager->Raycast(Vector2f(0, 0), Vector2f(2, 0), kAllLayers, nullptr, false, hits, 4, 10.0f, -kNoLimit,
                               kNoLimit);
    ASSERT_EQ(1, count) << "a ray leaving a polygon from inside is no hit";
    EXPECT_STREQ("beyond", hits[0].collider->GetGameObject().GetName());
    // The setting is still off; the true argument alone brings the starting box back.
    count = m_Manager->Raycast(Vector2f(0, 0), Vector2f(2, 0), kAllLayers, nullptr, true, hits, 4, 10.0f, -kNoLimit,
                               kNoLimit);
    EXPECT_EQ(2, count) << "forced";
    // Room for no hits gives 0 although the ray meets two boxes.
    EXPECT_EQ(0, m_Manager->Raycast(Vector2f(0, 0), Vector2f(2, 0), kAllLayers, nullptr, false, hits, 0, 10.0f,
                                    -kNoLimit, kNoLimit));
}

// A second shape on the collider's body with the collider as its user data, as a collider of several
// shapes has them.
TEST_F(Physics2DQueryTest, TwoShapesOfOneColliderGiveOneHitAtTheNearer)
{
    // This box's near face is at x = 5.5, well behind the second shape added below.
    BoxCollider2D& box = MakeBox("box", Vector3f(6, 0, 0));
    b2PolygonShape nearer;
    // Spans x from 2 to 3, so the ray along y = 0 enters it first, at x = 2.
    b2Vector2 points[4] = {{2, -1}, {3, -1}, {3, 1}, {2, 1}};
    nearer.Set(points, 4);
    b2BodyShapeDef def;
    def.shape = &nearer;
    // The user data is what ties a shape to its collider, and so lets the query fold both shapes
    // into one hit.
    def.userData = &box;
    b2BodyShape* extra = GetGroundBody()->CreateShape(def, true);

    RaycastHit2D hits[4];
    const int32_t count = m_Manager->Raycast(Vector2f(0, 0), Vector2f(1, 0), kAllLayers, nullptr, false, hits, 4, 10.0f,
                                             -kNoLimit, kNoLimit);
    ASSERT_EQ(1, count);
    EXPECT_NEAR(2.0f, hits[0].point.x, 0.02f);
    // The nearer entry lies 2 along a cast of 10, hence 0.2; the farther shape would have given
    // 0.55.
    EXPECT_NEAR(0.2f, hits[0].fraction, 0.002f);
    // The test made this shape itself, so it also removes it; otherwise the ground body would keep
    // a shape whose user data points to the box.
    GetGroundBody()->DestroyShape(extra, true);
}

// A share of an infinite length has no use, so an unbounded cast puts the distance itself in the
// fraction.
TEST_F(Physics2DQueryTest, AnUnboundedRayReportsTheHitsDistanceAsItsFraction)
{
    // With the default size the near face is at x = 5, so the expected distance is 5 although the
    // direction has length 3.
    MakeBox("box", Vector3f(5.5f, 0, 0));
    int32_t count = 0;
    const RaycastHit2D hit = RayFirst(Vector2f(0, 0), Vector2f(3, 0), kNoLimit, count);
    ASSERT_EQ(1, count);
    EXPECT_NEAR(5.0f, hit.fraction, 0.02f) << "not 0.00005";
    EXPECT_NEAR(hit.distance, hit.fraction, 1e-3f);
    // The same ray with a limit of 10 returns to a true fraction: 5 / 10 = 0.5.
    const RaycastHit2D bounded = RayFirst(Vector2f(0, 0), Vector2f(3, 0), 10.0f, count);
    EXPECT_NEAR(0.5f, bounded.fraction, 0.002f);
    RayFirst(Vector2f(0, 0), Vector2f(0, 0), 10.0f, count);
    EXPECT_EQ(0, count) << "a zero direction casts nothing from outside";
}

// Two boxes over each other: "low" on layer 0 at z = 1, "high" on layer 8 at z = -2; and one apart on
// layer 31 at z = 0.
TEST_F(Physics2DQueryTest, PointAndRayIntersectionQueriesOrderByDepthAndFilterByLayerAndDepth)
{
    MakeBox("low", Vector3f(0, 0, 1), Vector2f(2, 2), 0);
    MakeBox("high", Vector3f(0.5f, 0, -2), Vector2f(2, 2), 8);
    MakeBox("last", Vector3f(10, 0, 0), Vector2f(2, 2), 31);
    struct Case
    {
        Vector2f point;
        int32_t mask;
        float minimumDepth, maximumDepth;
        const char* all;
    };
    // "low" covers x from -1 to 1 and "high" from -0.5 to 1.5, so x = 0.2 lies in both and x = 1.3
    // only in "high". Depths 5 and 1 are exchanged to 1..5, which holds z = 1 but not z = -2; the
    // range -2..-2 shows that both ends count. Layer 31's bit is shifted as unsigned because it is
    // the sign bit of the mask.
    const Case cases[] = {
        {{0.2f, 0}, kAllLayers, -kNoLimit, kNoLimit, "high low"},
        {{0.2f, 0}, 1 << 0, -kNoLimit, kNoLimit, "low"},
        {{0.2f, 0}, 1 << 8, -kNoLimit, kNoLimit, "high"},
        {{0.2f, 0}, 0, -kNoLimit, kNoLimit, ""},
        {{0.2f, 0}, kAllLayers, 5.0f, 1.0f, "low"},
        {{0.2f, 0}, kAllLayers, -2.0f, -2.0f, "high"},
        {{1.3f, 0}, kAllLayers, -kNoLimit, kNoLimit, "high"},
        {{10, 0}, 1 << 30, -kNoLimit, kNoLimit, ""},
        {{10, 0}, static_cast<int32_t>(1u << 31), -kNoLimit, kNoLimit, "last"},
    };
    for (const Case& test : cases)
    {
        dynamic_array<Collider2D*> colliders(kMemTest);
        m_Manager->OverlapPointAll(test.point, test.mask, nullptr, colliders, test.minimumDepth, test.maximumDepth);
        EXPECT_EQ(test.all, Names(colliders)) << test.point.x << " mask " << test.mask;
        const Collider2D* first =
            m_Manager->OverlapPoint(test.point, test.mask, nullptr, test.minimumDepth, test.maximumDepth);
        // The single query must agree with the head of the full list, and give null when the list
        // is empty.
        EXPECT_EQ(colliders.empty() ? nullptr : colliders[0], first);

        // Straight down the z axis onto the point: the same colliders in the ray's order.
        dynamic_array<RaycastHit2D> hits(kMemTest);
        m_Manager->GetRayIntersectionAll(Vector3f(test.point.x, test.point.y, -10), Vector3f(0, 0, 1), test.mask,
                                         nullptr, hits, kNoLimit);
        // The ray intersection takes no depth range, so only the cases with open depths can expect
        // the same names.
        if (test.minimumDepth == -kNoLimit)
        {
            EXPECT_EQ(test.all, Names(hits)) << test.point.x << " mask " << test.mask;
        }
    }
}

// A box is met where the ray crosses the plane at the box's z, so the order follows the ray's
// travel and not the depth itself.
TEST_F(Physics2DQueryTest, ARayIntersectionMeetsCollidersInTheOrderItReachesTheirPlanes)
{
    MakeBox("near", Vector3f(0, 0, 0), Vector2f(2, 2));
    MakeBox("far", Vector3f(0, 0, 3), Vector2f(2, 2));
    dynamic_array<RaycastHit2D> hits(kMemTest);
    m_Manager->GetRayIntersectionAll(Vector3f(0, 0, -10), Vector3f(0, 0, 2), kAllLayers, nullptr, hits, 20.0f);
    ASSERT_EQ("near far", Names(hits));
    // The plane z = 0 is 10 from the start. The direction's length of 2 does not count: 10 over
    // the distance of 20 gives 0.5.
    EXPECT_FLOAT_EQ(10.0f / 20.0f, hits[0].fraction) << "t over the distance";
    // In a bounded ray intersection the distance field holds the fraction too, 0.5 here and not
    // 10.
    EXPECT_FLOAT_EQ(hits[0].fraction, hits[0].distance);
    // The list still holds the previous hits; the exact names expected below show that a query
    // replaces them instead of appending.
    m_Manager->GetRayIntersectionAll(Vector3f(0, 0, 10), Vector3f(0, 0, -1), kAllLayers, nullptr, hits, kNoLimit);
    EXPECT_EQ("far near", Names(hits)) << "looking down -z";
    // From z = 10 down to "far" at z = 3 is 7, and with no limit the value is left undivided.
    EXPECT_FLOAT_EQ(7.0f, hits[0].distance);

    // Slanted: it meets the plane z = 0 at x = 5, outside "near", and z = 3 at x = 6.5, outside "far".
    m_Manager->GetRayIntersectionAll(Vector3f(0, 0, -10), Vector3f(0.5f, 0, 1), kAllLayers, nullptr, hits, kNoLimit);
    EXPECT_EQ("", Names(hits));
    // This ray lies in the plane of "near" and runs straight through its outline, yet it never
    // crosses a plane of constant z.
    m_Manager->GetRayIntersectionAll(Vector3f(-5, 0, 0), Vector3f(1, 0, 0), kAllLayers, nullptr, hits, kNoLimit);
    EXPECT_EQ("", Names(hits)) << "a ray that does not travel in z meets nothing";

    RaycastHit2D hit;
    IPhysics2D& physics2D = *GetIPhysics2D();
    // The single form, called through the interface, must return the first of the two boxes on the
    // ray.
    ASSERT_TRUE(physics2D.GetRayIntersection(Ray(Vector3f(0, 0, -10), Vector3f(0, 0, 1)), kAllLayers, hit, kNoLimit));
    EXPECT_STREQ("near", physics2D.GetHitGameObject(hit)->GetName());
}

// The hit is filled in by hand, as only its collider matters to the lookup. A hit without a
// collider gives null.
TEST_F(Physics2DQueryTest, TheHitGameObjectIsTheRigidBodysWhenTheColliderSitsOnOne)
{
    GameObject& body = MakeObject("body");
    AddBody(body);
    // Parenting the box to the body's transform makes the collider belong to that body, while its
    // own game object remains "child".
    BoxCollider2D& box = MakeBox("child", Vector3f(0, 0, 1), Vector2f(1, 1), 0, body.QueryTransform());
    RaycastHit2D hit;
    hit.collider = &box;
    EXPECT_EQ(&body, m_Manager->GetHitGameObject(hit));
    hit.collider = nullptr;
    EXPECT_EQ(nullptr, m_Manager->GetHitGameObject(hit));
}

// The same trigger is looked for by a ray along x, by a point and by a ray along z, since each
// kind of query has to apply the switch.
TEST_F(Physics2DQueryTest, TriggersAreInvisibleToEveryQueryWhenQueriesDoNotHitTriggers)
{
    BoxCollider2D& trigger = MakeBox("trigger", Vector3f(3, 0, 0), Vector2f(2, 2));
    trigger.SetIsTrigger(true);
    for (const bool hitTriggers : {true, false})
    {
        Physics2DSettingsRecord record;
        record.queriesHitTriggers = hitTriggers;
        // Reloads all settings on each pass, so the switch is tested as it arrives from stored
        // data.
        ReadSettings(record);
        int32_t count = 0;
        RayFirst(Vector2f(0, 0), Vector2f(1, 0), 10.0f, count);
        EXPECT_EQ(hitTriggers ? 1 : 0, count);
        EXPECT_EQ(hitTriggers ? &trigger : nullptr,
                  m_Manager->OverlapPoint(Vector2f(3, 0), kAllLayers, nullptr, -kNoLimit, kNoLimit));
        dynamic_array<RaycastHit2D> hits(kMemTest);
        m_Manager->GetRayIntersectionAll(Vector3f(3, 0, -1), Vector3f(0, 0, 1), kAllLayers, nullptr, hits, kNoLimit);
        EXPECT_EQ(hitTriggers ? 1u : 0u, hits.size());
    }
    EXPECT_EQ(nullptr, m_Manager->OverlapPoint(Vector2f(3, 0), kAllLayers, &trigger, -kNoLimit, kNoLimit))
        << "the ignored collider";
}
// The near box's face is at x = 4.5, so a circle of radius 0.5 touches it with its centre at 4.
// The centroid is therefore 4, the contact point 4.5 and the fraction 4 / 10.
TEST_F(Physics2DQueryTest, ACircleCastMeetsTheFirstColliderOnItsWayWithTheNormalTowardsTheCircle)
{
    MakeBox("near", Vector3f(5, 0, 0), Vector2f(1, 1));
    MakeBox("far", Vector3f(8, 0, 0), Vector2f(1, 1));
    RaycastHit2D hits[4];
    const int32_t count = m_Manager->CircleCast(Vector2f(0, 0), Vector2f(2, 0), kAllLayers, nullptr, false, hits, 4,
                                                0.5f, 10.0f, -kNoLimit, kNoLimit);
    ASSERT_EQ(2, count);
    EXPECT_STREQ("near", hits[0].collider->GetGameObject().GetName());
    EXPECT_NEAR(0.4f, hits[0].fraction, 0.003f);
    EXPECT_NEAR(4.0f, hits[0].distance, 0.03f);
    EXPECT_NEAR(4.0f, hits[0].centroid.x, 0.03f);
    EXPECT_NEAR(4.5f, hits[0].point.x, 0.03f);
    EXPECT_NEAR(-1.0f, hits[0].normal.x, 1e-4f);
    EXPECT_STREQ("far", hits[1].collider->GetGameObject().GetName());
    // With room for one hit the nearest is the one kept, as the fraction of 4 checked next shows.
    EXPECT_EQ(1, m_Manager->CircleCast(Vector2f(0, 0), Vector2f(1, 0), kAllLayers, nullptr, false, hits, 1, 0.5f,
                                       kNoLimit, -kNoLimit, kNoLimit));
    EXPECT_NEAR(4.0f, hits[0].fraction, 0.03f) << "an unbounded cast's fraction reads as its distance";
    EXPECT_EQ(0, m_Manager->CircleCast(Vector2f(0, 0), Vector2f(1, 0), kAllLayers, nullptr, false, hits, 4, 0.0001f,
                                       10.0f, -kNoLimit, kNoLimit))
        << "too small a circle";
}

// The circle covers x from -0.1 to 0.5 at the start, wholly within "around", which reaches from -1
// to 1.
TEST_F(Physics2DQueryTest, ACircleCastStartingInsideAColliderReportsItOnlyWhenQueriesStartInColliders)
{
    BoxCollider2D& around = MakeBox("around", Vector3f(0, 0, 0), Vector2f(2, 2));
    MakeBox("ahead", Vector3f(5, 0, 0), Vector2f(1, 1));
    RaycastHit2D hits[4];
    int32_t count = m_Manager->CircleCast(Vector2f(0.2f, 0), Vector2f(1, 0), kAllLayers, nullptr, false, hits, 4, 0.3f,
                                          10.0f, -kNoLimit, kNoLimit);
    ASSERT_EQ(2, count);
    EXPECT_EQ(&around, hits[0].collider);
    EXPECT_EQ(0.0f, hits[0].fraction);

    m_Settings->SetQueriesStartInColliders(false);
    count = m_Manager->CircleCast(Vector2f(0.2f, 0), Vector2f(1, 0), kAllLayers, nullptr, false, hits, 4, 0.3f, 10.0f,
                                  -kNoLimit, kNoLimit);
    ASSERT_EQ(1, count);
    EXPECT_STREQ("ahead", hits[0].collider->GetGameObject().GetName());

    // With the setting on and the start overlap forced as well, neither can be the reason for the
    // empty result; only the ignored collider is left.
    m_Settings->SetQueriesStartInColliders(true);
    count = m_Manager->CircleCast(Vector2f(0.2f, 0), Vector2f(1, 0), kAllLayers, &around, true, hits, 4, 0.3f, 10.0f,
                                  -kNoLimit, kNoLimit);
    EXPECT_EQ(0, count) << "both boxes sit on the ground body, which the ignored collider's body is";
}

// Only the direction's way counts: one too long or too short to square in single precision is still a way.
TEST_F(Physics2DQueryTest, EveryQueryFollowsADirectionWhateverItsLength)
{
    MakeBox("ahead", Vector3f(5, 0, 3), Vector2f(1, 1));
    // The square of 1e-30 underflows to zero and that of 1e20 overflows to infinity; 1e-42 is
    // already subnormal and 3e38 is close to the largest float.
    for (const float length : {1.0f, 1e-30f, 1e-42f, 1e20f, 3e38f})
    {
        int32_t count = 0;
        const RaycastHit2D hit = RayFirst(Vector2f(0, 0), Vector2f(length, 0), 10.0f, count);
        EXPECT_EQ(1, count) << "ray, direction length " << length;
        EXPECT_NEAR(4.5f, hit.point.x, 0.02f) << length;

        RaycastHit2D hits[1];
        EXPECT_EQ(1, m_Manager->CircleCast(Vector2f(0, 0), Vector2f(length, 0), kAllLayers, nullptr, false, hits, 1,
                                           0.5f, 10.0f, -kNoLimit, kNoLimit))
            << "circle cast, direction length " << length;

        dynamic_array<RaycastHit2D> all(kMemTest);
        // The box stands at z = 3 so that this ray, starting at z = 0 under its centre, has a
        // plane to reach.
        EXPECT_EQ(1, m_Manager->GetRayIntersectionAll(Vector3f(5, 0, 0), Vector3f(0, 0, length), kAllLayers, nullptr,
                                                      all, kNoLimit))
            << "ray intersection, direction length " << length;
    }
}

TEST_F(Physics2DQueryTest, QueriesOnAnEmptyWorldOrWithoutAWorldFindNothing)
{
    // The empty world has to come first, because the second pass destroys the state and nothing in
    // the loop brings it back.
    for (const bool withWorld : {true, false})
    {
        if (!withWorld)
            Physics2DState::Destroy();
        const char* where = withWorld ? "an empty world" : "no world";
        RaycastHit2D hits[4];
        dynamic_array<RaycastHit2D> all(kMemTest);
        dynamic_array<Collider2D*> colliders(kMemTest);
        EXPECT_EQ(0, m_Manager->Raycast(Vector2f(0, 0), Vector2f(1, 0), kAllLayers, nullptr, true, hits, 4, kNoLimit,
                                        -kNoLimit, kNoLimit))
            << where;
        EXPECT_EQ(0, m_Manager->RaycastSegment(Vector2f(0, 0), Vector2f(1, 0), kAllLayers, nullptr, true, all,
                                               -kNoLimit, kNoLimit))
            << where;
        EXPECT_EQ(nullptr, m_Manager->OverlapPoint(Vector2f(0, 0), kAllLayers, nullptr, -kNoLimit, kNoLimit)) << where;
        EXPECT_EQ(0, m_Manager->OverlapPointAll(Vector2f(0, 0), kAllLayers, nullptr, colliders, -kNoLimit, kNoLimit))
            << where;
        EXPECT_EQ(0, m_Manager->GetRayIntersectionAll(Vector3f(0, 0, -10), Vector3f(0, 0, 1), kAllLayers, nullptr, all,
                                                      kNoLimit))
            << where;
        RaycastHit2D hit;
        EXPECT_FALSE(
            m_Manager->GetRayIntersection(Ray(Vector3f(0, 0, -10), Vector3f(0, 0, 1)), kAllLayers, hit, kNoLimit))
            << where;
        EXPECT_EQ(0, m_Manager->CircleCast(Vector2f(0, 0), Vector2f(1, 0), kAllLayers, nullptr, true, hits, 4, 1.0f,
                                           kNoLimit, -kNoLimit, kNoLimit))
            << where;
    }
    // Puts back the state the second pass destroyed, so that the test does not end without one.
    Physics2DState::Create();
}
} // namespace
