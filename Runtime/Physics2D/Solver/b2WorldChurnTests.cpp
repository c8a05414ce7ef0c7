/*
 * Runs one long randomized scene and checks the world's linked lists against each other rather
 * than any exact pose. A single seeded generator drives both the spawning and the edits made
 * between steps, so the order of the draws is part of the scenario. The link check walks bodies,
 * shapes and contact links from outside and compares its totals with the counts that the world and
 * its bodies keep. A recording listener supplies the evidence that contacts really began.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Physics2D/Solver/TestData/b2WorldTestScenes.h"
#include "Runtime/Physics2D/Solver/b2CapsuleShape.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"

namespace
{
// Walks the list instead of asking for the stored count, so that the caller can hold the two
// against each other.
int32_t CountContacts(const b2PhysicsWorld& world)
{
    int32_t count = 0;
    for (const b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext())
        ++count;
    return count;
}

// Every contact sits in both of its bodies' lists, and every body's links lead back to world contacts.
void ExpectConsistentLinks(const b2PhysicsWorld& world)
{
    // Summed over all bodies. A contact is linked once from each of its two bodies, so 7 contacts
    // must give 14 links.
    int32_t links = 0;
    for (const b2PhysicsBody* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        int32_t shapes = 0;
        for (const b2BodyShape* shape = body->GetShapeList(); shape != nullptr; shape = shape->GetNext())
            ++shapes;
        EXPECT_EQ(shapes, body->m_ShapeCount);
        for (const b2ContactLink* link = body->GetContactList(); link != nullptr; link = link->next)
        {
            ++links;
            const b2Contact* c = link->contact;
            EXPECT_TRUE(c->GetShapeA()->GetBody() == body || c->GetShapeB()->GetBody() == body);
            // Reached only when the body has at least one link, so being inactive here is already
            // a failure.
            if (!body->IsActive())
                ADD_FAILURE() << "an inactive body kept a contact";
        }
        // Catches a NaN or an infinity, which the list checks alone would not notice.
        EXPECT_TRUE(std::isfinite(body->GetPosition().x) && std::isfinite(body->GetPosition().y));
    }
    EXPECT_EQ(CountContacts(world), world.GetContactCount());
    EXPECT_EQ(links, 2 * world.GetContactCount());
}

// Random bodies of every kind thrown into a box, with bullets and triggers, while bodies are destroyed,
// made, retyped, switched off and on and teleported between steps.
TEST(b2WorldChurn, BodiesComingAndGoingBetweenStepsKeepTheListsWhole)
{
    // The fixed seed makes a failure repeatable with the same standard library; adding or
    // reordering a draw changes everything drawn after it.
    std::mt19937 random(311);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    b2PhysicsWorld world({0.0f, -10.0f});
    RecordingListener listener;
    world.SetContactListener(&listener);

    b2EdgeShape floor;
    floor.m_Vertex1 = {-20.0f, 0.0f};
    floor.m_Vertex2 = {20.0f, 0.0f};
    SceneBody(world, b2_staticBody, {0.0f, 0.0f}, floor);
    SceneBox(world, b2_staticBody, {-20.0f, 10.0f}, 0.5f, 10.0f);
    SceneBox(world, b2_staticBody, {20.0f, 10.0f}, 0.5f, 10.0f);

    std::vector<b2PhysicsBody*> bodies;
    auto spawn = [&]
    {
        // x falls between -18 and 18, inside the walls' inner faces at -19.5 and 19.5, and y
        // between 1 and 16.
        const b2Vector2 at{unit(random) * 36.0f - 18.0f, 1.0f + unit(random) * 15.0f};
        SceneMaterial material;
        material.sensor = unit(random) < 0.1f;
        material.restitution = unit(random) * 0.5f;
        const float kind = unit(random);
        b2PhysicsBody* body;
        if (kind < 0.33f)
        {
            body = SceneCircle(world, b2_dynamicBody, at, 0.2f + unit(random) * 0.5f, material);
        }
        else if (kind < 0.66f)
        {
            body = SceneBox(world, b2_dynamicBody, at, 0.1f + unit(random), 0.1f + unit(random) * 0.5f, material);
        }
        else
        {
            b2CapsuleShape capsule;
            // The two ends are drawn separately, so the capsule's middle usually lies off the body
            // origin.
            capsule.m_Vertex1 = {-0.5f * unit(random), 0.0f};
            capsule.m_Vertex2 = {0.5f * unit(random), 0.0f};
            capsule.m_Radius = 0.1f + 0.3f * unit(random);
            body = SceneBody(world, b2_dynamicBody, at, capsule, material);
        }
        if (unit(random) < 0.2f)
        {
            body->SetBullet(true);
            body->m_LinearVelocity = {unit(random) * 400.0f - 200.0f, -unit(random) * 200.0f};
        }
        bodies.push_back(body);
    };
    for (int i = 0; i < 120; ++i)
        spawn();

    for (int step = 0; step < 400; ++step)
    {
        world.Step(kSceneStep, 8, 3);
        for (int change = 0; change < 3 && !bodies.empty(); ++change)
        {
            // A float draw can round up to 1, which would index one past the end; the modulo wraps
            // that to 0.
            const size_t index = size_t(unit(random) * float(bodies.size())) % bodies.size();
            b2PhysicsBody* body = bodies[index];
            const float what = unit(random);
            if (what < 0.25f)
            {
                world.DestroyBody(body);
                // The pointer must leave the vector with its body, since later changes pick from
                // it; the spawn brings the number back to 120.
                bodies.erase(bodies.begin() + std::ptrdiff_t(index));
                spawn();
            }
            else if (what < 0.45f)
            {
                const b2PhysicsBodyType types[] = {b2_staticBody, b2_kinematicBody, b2_dynamicBody};
                // The draw may give the type the body already has, so a change that changes
                // nothing is exercised too.
                body->SetType(types[size_t(unit(random) * 3.0f) % 3]);
            }
            else if (what < 0.6f)
            {
                body->SetActive(!body->IsActive());
            }
            else if (what < 0.7f)
            {
                body->SetPose({unit(random) * 36.0f - 18.0f, 1.0f + unit(random) * 15.0f}, unit(random) * 6.0f);
            }
            else if (what < 0.8f)
            {
                body->SetFixedRotation(!body->IsFixedRotation());
            }
            else if (body->GetShapeList() != nullptr)
            {
                // The body stays in the vector after losing a shape, so later changes can also
                // fall on bodies without shapes.
                body->DestroyShape(body->GetShapeList(), true);
            }
        }
        // Looks right after the changes and before the next step, so the lists must be whole
        // without a step to mend them.
        if (step % 50 == 0)
            ExpectConsistentLinks(world);
    }
    ExpectConsistentLinks(world);
    // The pile really collided.
    EXPECT_GT(listener.begun.size(), 200u);
    EXPECT_FALSE(world.IsLocked());
}
} // namespace
