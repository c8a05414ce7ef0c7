/*
 * Checks that an avoidance query turns nearby circles, walls and obstacle slices into a velocity
 * near the desired one. A test takes a cleared query from EmptyQuery, adds shapes, then lets
 * SampleVelocity choose, or calls PrepareQuery and ScoreSample to read a single penalty. The
 * head-on test goes through the crowd instead: grid, neighbours, then BuildAvoidanceQuery, where
 * each step needs the results of the one before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Navigation/Crowd/TestData/CrowdTestScene.h"
#include "Runtime/Navigation/Crowd/dtAvoidance.h"
#include "Runtime/Navigation/Crowd/dtNeighbours.h"

using namespace crowdtest;

namespace
{
constexpr float kHorizon = 2.0f;

dtAvoidanceQuery& EmptyQuery(float x = 0.0f, float z = 0.0f, float radius = 0.5f)
{
    // One object serves the whole thread, so every reference returned here names the same query. A
    // second call in a test ends the use of the first reference's shapes.
    static thread_local dtAvoidanceQuery query;
    const float position[3] = {x, 0.0f, z};
    query.Reset(position, radius, 2.0f);
    return query;
}

float Length2D(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[2] * v[2]);
}
} // namespace

TEST(dtAvoidance, NothingToAvoidKeepsTheDesiredVelocityExactly)
{
    dtAvoidanceQuery& query = EmptyQuery();
    const float current[3] = {0.3f, 0.0f, 0.1f};
    // 1/3 and 2/7 have no exact float form, so a result that went through sampling arithmetic
    // could differ in the last bits. The exact comparisons, with a y of 0.25, ask for a plain
    // copy.
    const float desired[3] = {1.0f / 3.0f, 0.25f, 2.0f / 7.0f};
    float chosen[3] = {9, 9, 9};
    query.SampleVelocity(current, desired, chosen, kDefaultAvoidanceParams, 1.0f, kHorizon);
    EXPECT_EQ(chosen[0], desired[0]);
    EXPECT_EQ(chosen[1], desired[1]);
    EXPECT_EQ(chosen[2], desired[2]);
}

TEST(dtAvoidance, ADesiredSpeedOf0GivesNoVelocity)
{
    dtAvoidanceQuery& query = EmptyQuery();
    const float other[3] = {1.0f, 0.0f, 0.0f};
    const float still[3] = {0.0f, 0.0f, 0.0f};
    // The circle keeps the query from being empty, so the zero below cannot come from the case
    // that returns the desired velocity unchanged.
    query.AddCircle(other, still, 0.5f, 1.0f);
    const float desired[3] = {0.5f, 0.0f, 0.0f};
    float chosen[3] = {9, 9, 9};
    query.SampleVelocity(desired, desired, chosen, kDefaultAvoidanceParams, 0.0f, kHorizon);
    EXPECT_EQ(chosen[0], 0.0f);
    EXPECT_EQ(chosen[1], 0.0f);
    EXPECT_EQ(chosen[2], 0.0f);
}

TEST(dtAvoidance, DepthZeroGivesTheBiasedCenter)
{
    dtAvoidanceQuery& query = EmptyQuery();
    const float other[3] = {5.0f, 0.0f, 5.0f};
    const float still[3] = {0.0f, 0.0f, 0.0f};
    query.AddCircle(other, still, 0.5f, 1.0f);
    dtAvoidanceParams preset = kDefaultAvoidanceParams;
    preset.depth = 0;
    const float desired[3] = {1.5f, 0.0f, -0.5f};
    float chosen[3];
    query.SampleVelocity(desired, desired, chosen, preset, Length2D(desired), kHorizon);
    // With no refinement the result is 0.7 of the desired velocity plus 0.04 of its perpendicular
    // (z, -x). For (1.5, -0.5) that is 1.05 - 0.02 = 1.03 in x and -0.35 - 0.06 = -0.41 in z.
    EXPECT_FLOAT_EQ(chosen[0], 0.7f * 1.5f + 0.04f * -0.5f);
    EXPECT_FLOAT_EQ(chosen[1], 0.0f);
    EXPECT_FLOAT_EQ(chosen[2], 0.7f * -0.5f - 0.04f * 1.5f);
}

TEST(dtAvoidance, AVelocityIntoATouchingWallScoresTheLargestTimePenalty)
{
    dtAvoidanceQuery& query = EmptyQuery(0.0f, 0.0f, 0.5f);
    // A wall 0.02 to the agent's +z side, running along -x: the agent stands on its front.
    const float start[3] = {-5.0f, 0.0f, 0.02f};
    const float end[3] = {5.0f, 0.0f, 0.02f};
    query.AddSegment(start, end);
    ASSERT_EQ(query.segmentCount, 1);
    ASSERT_EQ(query.segments[0].touching, 1);
    // PrepareQuery is called without SampleVelocity here, so the velocities the score is measured
    // against are set by hand.
    query.currentX = query.currentZ = 0.0f;
    query.desiredX = query.desiredZ = 0.0f;
    query.PrepareQuery(kDefaultAvoidanceParams, 1.0f, kHorizon);
    const float into = query.ScoreSample(0.0f, 1.0f);
    const float away = query.ScoreSample(0.0f, -1.0f);
    // Against zero velocities both speed terms are the weight times the candidate's speed of 1, so
    // 0.2 + 0.1 = 0.3. The time term is 2 / (t + 0.1): t is 0 into the wall, which gives 20, and 1
    // away from it, which gives about 1.82.
    const float speedTerms = 0.2f * 1.0f + 0.1f * 1.0f;
    EXPECT_FLOAT_EQ(into, speedTerms + 2.0f / 0.1f);
    EXPECT_FLOAT_EQ(away, speedTerms + 2.0f / (1.0f + 0.1f));

    // Seen from behind, a wall that does not touch is dropped.
    dtAvoidanceQuery& behind = EmptyQuery(0.0f, 1.0f);
    behind.AddSegment(start, end);
    EXPECT_EQ(behind.segmentCount, 0);
}

TEST(dtAvoidance, SamplesNeverExceedTheDesiredSpeedExceptTheDesiredVelocity)
{
    dtAvoidanceQuery& query = EmptyQuery();
    // Someone standing straight ahead pushes the choice off the desired velocity.
    const float other[3] = {1.2f, 0.0f, 0.0f};
    const float still[3] = {0.0f, 0.0f, 0.0f};
    query.AddCircle(other, still, 0.5f, 1.0f);
    // The same query serves the three speeds without a reset, so nothing one call leaves in it may
    // sway the next. The gap is 1.2 - 1.0 = 0.2, so even at 0.5 contact comes after 0.4 s, well
    // inside the horizon.
    for (const float speed : {0.5f, 1.0f, 3.5f})
    {
        const float desired[3] = {speed, 0.0f, 0.0f};
        float chosen[3];
        query.SampleVelocity(desired, desired, chosen, kDefaultAvoidanceParams, speed, kHorizon);
        EXPECT_LE(Length2D(chosen), speed + 0.001f) << speed;
        EXPECT_NE(chosen[2], 0.0f) << "steers aside at " << speed;
    }
}

TEST(dtAvoidance, TwoAgentsHeadOnChooseVelocitiesThatDoNotOverlapAtTheirTimeOfContact)
{
    std::vector<dtSimAgent> agents = {Agent(4.0f, 1.5f, 0.5f), Agent(6.2f, 1.5f, 0.5f)};
    const float speed = 1.0f;
    for (int i = 0; i < 2; ++i)
    {
        const float heading = i == 0 ? speed : -speed;
        agents[i].desiredVelocity[0] = agents[i].velocity[0] = heading;
        agents[i].desiredSpeed = speed;
    }
    PlainCrowd crowd(agents);
    dtCrowdView view = crowd.View();
    // The grid has to exist before neighbours are looked up, and both agents need their neighbours
    // before a query is built from the view.
    BuildGrid(view, crowd.grid);
    FindNeighbours(0, view);
    FindNeighbours(1, view);
    ASSERT_EQ(crowd.agents[0].neighbourCount, 1);
    ASSERT_EQ(crowd.agents[1].neighbourCount, 1);
    // The centres start 2.2 apart, the radii add up to 1.0 and the agents close at 2.0, so they
    // would touch after 0.6 s.
    const float contact = (2.2f - 1.0f) / (2.0f * speed);
    ASSERT_LT(contact, kHorizon);

    float chosen[2][3];
    // The choices go to a separate array and not back into the agents, so the second agent decides
    // from the same crowd state as the first.
    for (int i = 0; i < 2; ++i)
    {
        dtAvoidanceQuery& query = EmptyQuery();
        BuildAvoidanceQuery(query, i, view);
        ASSERT_EQ(query.circleCount, 1);
        EXPECT_EQ(query.circles[0].weight, 0.5f) << "equals share the avoiding";
        const dtSimAgent& agent = crowd.agents[i];
        query.SampleVelocity(agent.velocity, agent.desiredVelocity, chosen[i], kDefaultAvoidanceParams,
                             agent.desiredSpeed, kHorizon);
    }
    // Each turns to its own right, so they pass; at the time they would have met they are apart.
    EXPECT_GT(chosen[0][0], 0.0f);
    EXPECT_LT(chosen[1][0], 0.0f);
    // The headings are opposite, so turning to the same own side gives z values of opposite sign.
    // The strict comparison also rejects an agent that goes straight on.
    EXPECT_LT(chosen[0][2] * chosen[1][2], 0.0f)
        << chosen[0][0] << ", " << chosen[0][2] << " / " << chosen[1][0] << ", " << chosen[1][2];
    for (const float t : {contact, contact * 0.5f, contact * 1.5f})
    {
        const float dx = (6.2f + chosen[1][0] * t) - (4.0f + chosen[0][0] * t);
        const float dz = (chosen[1][2] - chosen[0][2]) * t;
        EXPECT_GE(std::sqrt(dx * dx + dz * dz), 1.0f) << "at " << t << " s";
    }
}

TEST(dtAvoidance, ObstacleSlicesBecomeCirclesAndCapsules)
{
    dtSimObstacle capsule{};
    capsule.shape = kObstacleCapsule;
    capsule.position[0] = 2.0f;
    capsule.position[1] = 1.0f;
    const float lying[3] = {0.0f, 0.0f, 1.0f};
    // The caps are part of the half length: 2.0 less the radius 0.5 puts the segment ends at z
    // -1.5 and 1.5. The agent's 0.3 widens the radius to 0.8.
    const float size[3] = {0.5f, 2.0f, 0.5f};
    dtCopy(capsule.size, size);
    dtCopy(capsule.axisY, lying);
    dtAvoidanceQuery& query = EmptyQuery(0.0f, 0.0f, 0.3f);
    query.AddCapsuleObstacle(capsule);
    EXPECT_EQ(query.circleCount, 2);
    ASSERT_EQ(query.capsuleCount, 1);
    EXPECT_FLOAT_EQ(query.capsules[0].radius, 0.8f);
    EXPECT_FLOAT_EQ(query.capsules[0].pz, -1.5f);
    EXPECT_FLOAT_EQ(query.capsules[0].qz, 1.5f);

    dtSimObstacle box{};
    box.shape = kObstacleBox;
    box.position[0] = 3.0f;
    box.position[1] = 1.0f;
    const float half[3] = {1.0f, 1.5f, 1.0f};
    dtCopy(box.size, half);
    // The box starts out zeroed, so its three axes must be filled in before its faces have a
    // direction. Its west face lies at x = 3 - 1 = 2.
    box.axisX[0] = 1.0f;
    box.axisY[1] = 1.0f;
    box.axisZ[2] = 1.0f;
    dtAvoidanceQuery& boxQuery = EmptyQuery(0.0f, 0.0f, 0.3f);
    boxQuery.AddBoxObstacle(box);
    // Seen from the west only the west face faces the agent: one capsule along it, circles at its ends.
    EXPECT_EQ(boxQuery.capsuleCount, 1);
    EXPECT_EQ(boxQuery.circleCount, 2);
    for (int i = 0; i < boxQuery.circleCount; ++i)
        EXPECT_FLOAT_EQ(boxQuery.circles[i].px, 2.0f);

    // Standing over the slab: no slice, nothing added.
    dtAvoidanceQuery& above = EmptyQuery(3.0f, 0.0f, 0.3f);
    // The box's top is at 1 + 1.5 = 2.5 and the lying capsule's at 1 + 0.5 = 1.5, both below feet
    // at 5.
    above.position[1] = 5.0f;
    above.AddBoxObstacle(box);
    above.AddCapsuleObstacle(capsule);
    EXPECT_EQ(above.circleCount + above.capsuleCount, 0);
}
