#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Physics2D/Solver/TestData/b2WorldTestScenes.h"
#include "Runtime/Physics2D/Solver/b2Joint.h"

namespace
{
struct CountingFilter final : b2ContactFilter
{
    bool ShouldCollide(b2BodyShape* a, b2BodyShape* b) override
    {
        ++calls;
        return b2ContactFilter::ShouldCollide(a, b);
    }
    int calls = 0;
};

TEST(b2PhysicsWorld, TwoShapesOfOneBodyNeverMakeAContact)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* body = SceneBox(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f, 0.5f);
    const b2PolygonShape overlapping = SceneBoxShape(0.5f, 0.5f);
    b2BodyShapeDef def;
    def.shape = &overlapping;
    def.density = 1.0f;
    body->CreateShape(def, true);
    StepScene(world, 3);
    EXPECT_EQ(world.GetContactCount(), 0);
}

TEST(b2PhysicsWorld, APairFoundTwiceIsOfferedOnceAndAnExistingContactNotAgain)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    CountingFilter filter;
    world.SetContactFilter(&filter);
    // Both are new, so both proxies are in the move buffer and find each other.
    SceneBox(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f, 0.5f);
    b2PhysicsBody* b = SceneBox(world, b2_dynamicBody, {0.8f, 0.0f}, 0.5f, 0.5f);
    world.Step(kSceneStep, 8, 3);
    EXPECT_EQ(filter.calls, 1);
    EXPECT_EQ(world.GetContactCount(), 1);

    world.GetContactManager().m_BroadPhase.MarkProxyMoved(b->GetShapeList()->m_Proxies[0].proxyId);
    world.GetContactManager().FindNewContacts();
    EXPECT_EQ(filter.calls, 1);
    EXPECT_EQ(world.GetContactCount(), 1);
}

TEST(b2PhysicsWorld, KinematicPairsReachTheFilterAndStaticPairsNever)
{
    struct Case
    {
        b2PhysicsBodyType a;
        b2PhysicsBodyType b;
        int offered;
    };
    const Case cases[] = {{b2_kinematicBody, b2_kinematicBody, 1},
                          {b2_kinematicBody, b2_staticBody, 1},
                          {b2_staticBody, b2_staticBody, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " with " << c.b);
        b2PhysicsWorld world({0.0f, 0.0f});
        CountingFilter filter;
        world.SetContactFilter(&filter);
        SceneBox(world, c.a, {0.0f, 0.0f}, 0.5f, 0.5f);
        SceneBox(world, c.b, {0.5f, 0.0f}, 0.5f, 0.5f);
        StepScene(world, 2);
        EXPECT_EQ(filter.calls, c.offered);
        EXPECT_EQ(world.GetContactCount(), c.offered);
    }
}

TEST(b2PhysicsWorld, DestroyingAShapeEndsItsContactsOnly)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    RecordingListener listener;
    world.SetContactListener(&listener);
    SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    b2BodyShape* lower = box->GetShapeList();
    const b2PolygonShape upper = SceneBoxShape(0.5f, 0.5f);
    b2BodyShapeDef def;
    def.shape = &upper;
    def.density = 1.0f;
    SceneBox(world, b2_dynamicBody, {3.0f, 0.5f}, 0.5f, 0.5f);
    StepScene(world, 2);
    ASSERT_EQ(world.GetContactCount(), 2);
    const float mass = box->GetMass();

    box->CreateShape(def, true);
    EXPECT_FLOAT_EQ(box->GetMass(), 2.0f * mass);
    box->DestroyShape(lower, true);
    EXPECT_EQ(box->m_ShapeCount, 1);
    EXPECT_FLOAT_EQ(box->GetMass(), mass);
    EXPECT_EQ(world.GetContactCount(), 1);
    EXPECT_EQ(listener.ended.size(), 1u);
    // The remaining shape finds the ground again.
    StepScene(world, 2);
    EXPECT_EQ(world.GetContactCount(), 2);
}

TEST(b2PhysicsWorld, AJointWithoutCollideConnectedEndsTheContactAndItsRemovalLetsItBack)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    RecordingListener listener;
    world.SetContactListener(&listener);
    b2PhysicsBody* ground = SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    StepScene(world, 2);
    ASSERT_EQ(world.GetContactCount(), 1);
    ASSERT_EQ(listener.begun.size(), 1u);

    b2Joint* connected = Join(world, ground, box, true);
    StepScene(world, 1);
    EXPECT_EQ(world.GetContactCount(), 1);
    world.DestroyJoint(connected);

    b2Joint* joint = Join(world, ground, box, false);
    EXPECT_EQ(world.GetJointCount(), 1);
    StepScene(world, 1);
    EXPECT_EQ(world.GetContactCount(), 0);
    ASSERT_EQ(listener.ended.size(), 1u);

    world.DestroyJoint(joint);
    EXPECT_EQ(world.GetJointCount(), 0);
    EXPECT_EQ(box->GetJointList(), nullptr);
    EXPECT_EQ(ground->GetJointList(), nullptr);
    // The box rests within its fat box: nothing offers the pair again until its proxy is touched.
    StepScene(world, 5);
    EXPECT_EQ(world.GetContactCount(), 0);
    world.GetContactManager().m_BroadPhase.MarkProxyMoved(box->GetShapeList()->m_Proxies[0].proxyId);
    StepScene(world, 1); // found at the end of the step
    EXPECT_EQ(world.GetContactCount(), 1);
    StepScene(world, 1); // and touching at the next
    EXPECT_EQ(listener.begun.size(), 2u);
}

TEST(b2PhysicsWorld, DestroyingABodyTakesItsJointsAndContacts)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    RecordingListener listener;
    world.SetContactListener(&listener);
    b2PhysicsBody* ground = SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    b2PhysicsBody* other = SceneBox(world, b2_dynamicBody, {0.0f, 1.5f}, 0.5f, 0.5f);
    Join(world, box, other, true);
    StepScene(world, 2);
    ASSERT_EQ(world.GetContactCount(), 2);

    world.DestroyBody(box);
    EXPECT_EQ(world.GetBodyCount(), 2);
    EXPECT_EQ(world.GetJointCount(), 0);
    EXPECT_EQ(world.GetContactCount(), 0);
    EXPECT_EQ(listener.ended.size(), 2u);
    EXPECT_EQ(other->GetJointList(), nullptr);
    EXPECT_EQ(ground->GetContactList(), nullptr);
    StepScene(world, 60);
    EXPECT_EQ(world.GetContactCount(), 1); // the other box lands
}

TEST(b2PhysicsWorld, TheDefaultFilterDecidesByGroupThenByCategoryAndMask)
{
    struct Case
    {
        b2ShapeFilter a;
        b2ShapeFilter b;
        bool collide;
    };
    const Case cases[] = {
        {{0x1, 0x0, 3}, {0x1, 0x0, 3}, true},          // same positive group, masks refuse
        {{0x1, 0xFFFF, -3}, {0x1, 0xFFFF, -3}, false}, // same negative group
        {{0x1, 0xFFFF, -3}, {0x1, 0xFFFF, -4}, true},  // different groups: bits decide
        {{0x2, 0x4, 0}, {0x4, 0x2, 0}, true},          // each takes the other's category
        {{0x2, 0x4, 0}, {0x4, 0x1, 0}, false},         // b refuses a
        {{0x2, 0x8, 0}, {0x4, 0x2, 0}, false},         // a refuses b
    };
    b2ContactFilter* filter = b2GetDefaultContactFilter();
    for (const Case& c : cases)
    {
        b2BodyShape a, b;
        a.m_Filter = c.a;
        b.m_Filter = c.b;
        EXPECT_EQ(filter->ShouldCollide(&a, &b), c.collide);
        EXPECT_EQ(filter->ShouldCollide(&b, &a), c.collide);
    }
}

TEST(b2PhysicsWorld, TriggersWakeOnlyWhenTheyAreStatic)
{
    SceneMaterial trigger;
    trigger.sensor = true;
    {
        b2PhysicsWorld world({0.0f, 0.0f});
        b2PhysicsBody* sleeper = SceneBox(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f, 0.5f);
        sleeper->SetAwake(false);
        SceneCircle(world, b2_dynamicBody, {0.5f, 0.0f}, 0.5f, trigger);
        world.Step(kSceneStep, 8, 3);
        EXPECT_EQ(world.GetContactCount(), 1);
        EXPECT_FALSE(sleeper->IsAwake());
    }
    {
        b2PhysicsWorld world({0.0f, 0.0f});
        b2PhysicsBody* sleeper = SceneBox(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f, 0.5f);
        sleeper->SetAwake(false);
        SceneCircle(world, b2_staticBody, {0.5f, 0.0f}, 0.5f, trigger);
        world.Step(kSceneStep, 8, 3);
        EXPECT_EQ(world.GetContactCount(), 1);
        EXPECT_TRUE(sleeper->IsAwake());
    }
}

TEST(b2PhysicsWorld, FlushedPairsMakeNoContactUntilTheProxyIsTouchedAgain)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    SceneBox(world, b2_staticBody, {0.0f, 0.0f}, 0.5f, 0.5f);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.9f}, 0.5f, 0.5f);
    b2ContactTracker& manager = world.GetContactManager();
    manager.FlushPairs();
    EXPECT_EQ(manager.m_BroadPhase.GetMoveCount(), 0);
    manager.FindNewContacts();
    EXPECT_EQ(world.GetContactCount(), 0);

    manager.m_BroadPhase.MarkProxyMoved(box->GetShapeList()->m_Proxies[0].proxyId);
    manager.FindNewContacts();
    EXPECT_EQ(world.GetContactCount(), 1);
}

struct RayRecorder final : b2RayCastCallback
{
    float ReportShape(b2BodyShape* shape, const b2Vector2&, const b2Vector2&, float fraction) override
    {
        hits.push_back(shape->GetBody());
        fractions.push_back(fraction);
        if (ignore != nullptr && shape->GetBody() == ignore)
            return -1.0f;
        return answer < 0.0f ? fraction : answer;
    }
    std::vector<b2PhysicsBody*> hits;
    std::vector<float> fractions;
    float answer = -1.0f; // negative: clip at each hit
    b2PhysicsBody* ignore = nullptr;
};

TEST(b2PhysicsWorld, RayCastsClipStopAndSkipAsTheCallbackAnswers)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    std::vector<b2PhysicsBody*> boxes;
    for (int i = 0; i < 5; ++i)
        boxes.push_back(SceneBox(world, b2_staticBody, {2.0f * float(i + 1), 0.0f}, 0.5f, 0.5f));
    world.Step(0.0f, 8, 3);

    RayRecorder closest;
    world.RayCast(&closest, {0.0f, 0.0f}, {12.0f, 0.0f});
    ASSERT_FALSE(closest.hits.empty());
    EXPECT_EQ(closest.hits.back(), boxes[0]);
    EXPECT_FLOAT_EQ(closest.fractions.back() * 12.0f, 1.5f);

    RayRecorder stop;
    stop.answer = 0.0f;
    world.RayCast(&stop, {0.0f, 0.0f}, {12.0f, 0.0f});
    EXPECT_EQ(stop.hits.size(), 1u);

    RayRecorder all;
    all.answer = 1.0f;
    world.RayCast(&all, {0.0f, 0.0f}, {12.0f, 0.0f});
    EXPECT_EQ(all.hits.size(), 5u);

    RayRecorder skipping;
    skipping.ignore = boxes[0];
    world.RayCast(&skipping, {0.0f, 0.0f}, {12.0f, 0.0f});
    // The skipped box did not shorten the ray: the next box is the closest hit kept.
    float nearest = 2.0f;
    b2PhysicsBody* kept = nullptr;
    for (size_t i = 0; i < skipping.hits.size(); ++i)
        if (skipping.hits[i] != boxes[0] && skipping.fractions[i] < nearest)
        {
            nearest = skipping.fractions[i];
            kept = skipping.hits[i];
        }
    EXPECT_EQ(kept, boxes[1]);
}

TEST(b2PhysicsWorld, BoxQueriesReportTheShapesAndProxiesTheyOverlap)
{
    struct Shapes final : b2QueryCallback
    {
        bool ReportShape(b2BodyShape* shape) override
        {
            found.push_back(shape->GetBody());
            return found.size() < limit;
        }
        std::vector<b2PhysicsBody*> found;
        size_t limit = 100;
    };
    struct Proxies final : b2QueryProxyCallback
    {
        bool ReportProxy(b2ShapeProxy* proxy) override
        {
            children.push_back(proxy->childIndex);
            return true;
        }
        std::vector<int32_t> children;
    };
    b2PhysicsWorld world({0.0f, 0.0f});
    for (int i = 0; i < 300; ++i)
        SceneBox(world, b2_staticBody, {float(i % 20) * 2.0f, float(i / 20) * 2.0f}, 0.5f, 0.5f);

    Shapes shapes;
    world.QueryBounds(&shapes, {{-1.0f, -1.0f}, {5.0f, 3.0f}});
    EXPECT_EQ(shapes.found.size(), 6u);
    Shapes first;
    first.limit = 1;
    world.QueryBounds(&first, {{-1.0f, -1.0f}, {100.0f, 100.0f}});
    EXPECT_EQ(first.found.size(), 1u);
    Proxies proxies;
    world.QueryProxies(&proxies, {{-100.0f, -100.0f}, {100.0f, 100.0f}});
    EXPECT_EQ(proxies.children.size(), 300u);
}
} // namespace
