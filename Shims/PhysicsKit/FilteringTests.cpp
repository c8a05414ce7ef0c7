/*
 * Steps small scenes under a recording filter shader and compares the shader's calls, the contact
 * and trigger reports and the resulting motion. Each shape's filter data steers the shader: bits 8
 * and up of word 0 become pair flags, and bit 0x10 of word 2 suppresses the pair. Calls go into a
 * global list because the shader is a plain function; a mutex guards it and SetUp empties it.
 * Reports gather in world.events until a test clears them, so tests clear them before the step
 * whose reports they count. The later tests cover pairs that end because an actor or shape is
 * taken away.
 */
#include <algorithm>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "Shims/PhysicsKit/TestData/KitTestSupport.h"

namespace
{
using namespace physkit;
using physkit::testing::KitWorld;

// The arguments of one shader call, in the order the kit passed the two shapes.
struct FilteringTestsCall
{
    FilterObjectAttributes attributes0, attributes1;
    FilterData data0, data1;
};

// The shader may run on the simulation's worker while the test thread reads the list.
std::mutex s_FilteringTestsMutex;
std::vector<FilteringTestsCall> s_FilteringTestsCalls;

// Suppresses pairs whose first word 2 has bit 4 (as the engine's shader does), reports the rest
// with the flags in bits 8 and up of word 0, and records what it was given.
FilterFlags FilteringTestsShader(FilterObjectAttributes attributes0, FilterData data0,
                                 FilterObjectAttributes attributes1, FilterData data1, PairFlags& flags,
                                 const void* constant, uint32_t constantSize)
{
    {
        // The inner block drops the lock as soon as the call is stored.
        std::lock_guard<std::mutex> lock(s_FilteringTestsMutex);
        s_FilteringTestsCalls.push_back({attributes0, attributes1, data0, data1});
    }
    // The constant block must arrive with the size and content given to the world below.
    EXPECT_EQ(constantSize, 4u);
    EXPECT_EQ(*static_cast<const uint32_t*>(constant), 0xC0FFEEu);
    // The two words are combined, so marking either shape is enough to suppress the pair.
    if ((data0.word2 | data1.word2) & 0x10)
        return kFilterSuppress;
    const bool trigger = ((attributes0 | attributes1) & kFilterObjectTrigger) != 0;
    // Report flags from both shapes add up. A word 0 of 0x21C00 shifts to 0x21C: found (4),
    // persists (8), lost (16) and contact points (512). 0x21400 shifts to 0x214, the same without
    // persists.
    flags = (trigger ? kPairTriggerDefault : kPairContactDefault) | (data0.word0 >> 8) | (data1.word0 >> 8);
    return kFilterKeep;
}

class FilteringTestsWorld : public ::testing::Test
{
protected:
    // The list is global and outlives each fixture, so calls from an earlier test would otherwise
    // still be in it.
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(s_FilteringTestsMutex);
        s_FilteringTestsCalls.clear();
    }
    // Returns a copy made under the lock, so the caller can read it without holding the mutex.
    std::vector<FilteringTestsCall> Calls()
    {
        std::lock_guard<std::mutex> lock(s_FilteringTestsMutex);
        return s_FilteringTestsCalls;
    }
    // The one contact report of the step: a lost touch whose removed side is the shape.
    void ExpectOneLostTouchOfARemovedShape(const Shape* removed)
    {
        // A failed ASSERT leaves just this helper, not the test that called it; here it prevents
        // reading an element of an empty list.
        ASSERT_EQ(world.events.contacts.size(), 1u);
        const auto& lost = world.events.contacts[0];
        EXPECT_EQ(lost.events, kPairNotifyTouchLost);
        // The order of shapes in a pair is not fixed, so the expected flag follows from the side
        // the removed shape is on.
        EXPECT_EQ(lost.flags, lost.shapes[0] == removed ? kRemovedShape0 : kRemovedShape1);
    }
    // Static, so its address stays valid for as long as the world may hand it to the shader.
    static constexpr uint32_t kConstant = 0xC0FFEE;
    KitWorld world{1, &FilteringTestsShader, &kConstant, sizeof(kConstant)};
};

TEST_F(FilteringTestsWorld, FilterDataReachesTheShaderUnchanged)
{
    RigidStatic* ground = world.AddStatic(BoxGeometry(Vec3(5, 0.5f, 5)), Transform());
    world.FirstShape(ground)->SetSimulationFilterData(FilterData(0x0103, 0xAAAA5555, 1, 0xDEADBEEF));
    // The box's bottom starts at 0.7 and the ground's top is at 0.5, so it drops 0.2 and comes to
    // rest with its centre at 1.0.
    RigidDynamic* box = world.AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 1.2f, 0)));
    world.FirstShape(box)->SetSimulationFilterData(FilterData(0x0207, 0x12345678, 2, 0x0BADF00D));
    for (int step = 0; step < 30; ++step)
        world.Step();
    const auto calls = Calls();
    // Thirty steps and still one call: a pair that goes on existing is not filtered again.
    ASSERT_EQ(calls.size(), 1u) << "once for the new pair";
    const FilteringTestsCall& call = calls[0];
    // Either shape may come first, so the ground is recognised by its static attribute before the
    // data is compared.
    const bool groundFirst = call.attributes0 == kFilterObjectRigidStatic;
    const FilterData& groundData = groundFirst ? call.data0 : call.data1;
    const FilterData& boxData = groundFirst ? call.data1 : call.data0;
    EXPECT_EQ(groundData, FilterData(0x0103, 0xAAAA5555, 1, 0xDEADBEEF));
    EXPECT_EQ(boxData, FilterData(0x0207, 0x12345678, 2, 0x0BADF00D));
    EXPECT_EQ(groundFirst ? call.attributes1 : call.attributes0, uint32_t(kFilterObjectRigidDynamic));
    EXPECT_NEAR(box->GetGlobalPose().p.y, 1.0f, 0.02f) << "kept pairs collide";
}

TEST_F(FilteringTestsWorld, SuppressedPairsPassThroughEachOther)
{
    world.AddStatic(BoxGeometry(Vec3(5, 0.5f, 5)), Transform());
    RigidDynamic* box = world.AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 2, 0)));
    // Just the box carries the suppress bit; the ground keeps its default data.
    world.FirstShape(box)->SetSimulationFilterData(FilterData(0, 0, 2 | 0x10, 0));
    for (int step = 0; step < 50; ++step)
        world.Step();
    // A held box would stop at 1.0, so a centre below -1 shows it went through the ground.
    EXPECT_LT(box->GetGlobalPose().p.y, -1.0f);
    EXPECT_TRUE(world.events.contacts.empty());
}

TEST_F(FilteringTestsWorld, TriggerPairReportsFoundThenLostWithoutContacts)
{
    RigidStatic* zone = world.AddStatic(BoxGeometry(Vec3(2, 0.5f, 2)), Transform(), kSceneQueryShape | kTriggerShape);
    RigidDynamic* ball = world.AddDynamic(SphereGeometry(0.25f), Transform(Vec3(0, 1.5f, 0)));
    // Asking for persisting touches and contact points as well shows that neither turns up for a
    // trigger pair.
    world.FirstShape(ball)->SetSimulationFilterData(FilterData(0x21C00, 0, 2, 0)); // asks for every contact report
    std::vector<uint32_t> statuses;
    for (int step = 0; step < 60; ++step)
    {
        world.Step();
        for (const TriggerPair& pair : world.events.triggers)
        {
            EXPECT_EQ(pair.triggerShape, world.FirstShape(zone));
            EXPECT_EQ(pair.otherShape, world.FirstShape(ball));
            EXPECT_EQ(pair.triggerActor, zone);
            statuses.push_back(pair.status);
        }
        // Cleared after each step so that a report is not counted again in the next one.
        world.events.triggers.clear();
    }
    // Exactly two entries across 60 steps: one on entering and one on leaving, with nothing in
    // between.
    EXPECT_EQ(statuses, (std::vector<uint32_t>{kPairNotifyTouchFound, kPairNotifyTouchLost}));
    EXPECT_TRUE(world.events.contacts.empty()) << "a trigger pair is no contact";
    EXPECT_LT(ball->GetGlobalPose().p.y, -1.0f) << "and does not hold the ball";
}

TEST_F(FilteringTestsWorld, ContactReportsFoundPersistsAndLostWithPoints)
{
    RigidStatic* ground = world.AddStatic(BoxGeometry(Vec3(5, 0.5f, 5)), Transform());
    // Starts 0.1 above the ground, so the touch begins with a fall and is reported as found.
    RigidDynamic* box = world.AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 1.1f, 0)));
    world.FirstShape(box)->SetSimulationFilterData(FilterData(0x21C00, 0, 2, 0));
    std::vector<uint16_t> events;
    physkit::testing::RecordingEvents::Contact first{};
    for (int step = 0; step < 10; ++step)
    {
        world.Step();
        for (const auto& contact : world.events.contacts)
        {
            // Keeps the first report for the checks on points further down, since the events are
            // cleared at the end of each step.
            if (events.empty())
                first = contact;
            events.push_back(contact.events);
        }
        world.events.Clear();
    }
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], kPairNotifyTouchFound);
    EXPECT_EQ(events[1], kPairNotifyTouchPersists);
    ASSERT_FALSE(first.points.empty());
    // The expected sign of the normal depends on which shape is listed first: up when it is the
    // box, down when it is the ground.
    const bool boxFirst = first.shapes[0] == world.FirstShape(box);
    for (const ContactPairPoint& point : first.points)
    {
        // The normal is the way the first shape must move to leave the second.
        EXPECT_NEAR(point.normal.y, boxFirst ? 1.0f : -1.0f, 1e-3f);
        // The surfaces meet at the ground's top, y = 0.5.
        EXPECT_NEAR(point.position.y, 0.5f, 0.05f);
    }
    // Moving the box far away ends the touch while both shapes stay in the scene.
    box->SetGlobalPose(Transform(Vec3(0, 10, 0)));
    world.Step();
    ASSERT_EQ(world.events.contacts.size(), 1u);
    EXPECT_EQ(world.events.contacts[0].events, kPairNotifyTouchLost);
    // No shape was removed, so the lost touch carries no removed flag.
    EXPECT_EQ(world.events.contacts[0].flags, 0);
    (void)ground;
}

TEST_F(FilteringTestsWorld, RemovingATouchingActorReportsLostWithRemovedFlags)
{
    RigidStatic* ground = world.AddStatic(BoxGeometry(Vec3(5, 0.5f, 5)), Transform());
    // Centre at 1.0 puts the box's bottom exactly on the ground, so the first step already finds
    // the touch. That report is cleared, leaving the lost one to be counted.
    RigidDynamic* box = world.AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 1.0f, 0)));
    world.FirstShape(box)->SetSimulationFilterData(FilterData(0x21400, 0, 2, 0)); // found and lost
    world.Step();
    world.events.Clear();
    // Fetched while the box is still in the scene; the check compares this pointer with the shapes
    // named in the report.
    Shape* boxShape = world.FirstShape(box);
    world.scene->RemoveActor(*box);
    // The removal happens between steps, and its lost touch is delivered by this next one.
    world.Step();
    ExpectOneLostTouchOfARemovedShape(boxShape);
    world.Forget(box);
    box->Release();
    (void)ground;
}

TEST_F(FilteringTestsWorld, NewFilterDataKeepsTheTouchOfAPairItKeeps)
{
    world.AddStatic(BoxGeometry(Vec3(5, 0.5f, 5)), Transform());
    RigidDynamic* box = world.AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 1.0f, 0)));
    // 0x21400 asks for found and lost but not persists, so a quiet touch would report nothing
    // after the first step.
    world.FirstShape(box)->SetSimulationFilterData(FilterData(0x21400, 0, 2, 0));
    world.Step();
    world.events.Clear();
    box->WakeUp();
    // Now it also wants persisting touches: no lost and found again, only persists.
    world.FirstShape(box)->SetSimulationFilterData(FilterData(0x21C00, 0, 2, 0));
    world.Step();
    // A pair that was dropped and made anew would show up as lost or found here; a single persists
    // proves that the touch carried over.
    ASSERT_EQ(world.events.contacts.size(), 1u);
    EXPECT_EQ(world.events.contacts[0].events, kPairNotifyTouchPersists);
}
// Takes each actor that enters a trigger out of the scene from inside the callback, reading every
// pair it was given after each removal.
class FilteringTestsRemover final : public SimulationEventCallback
{
public:
    // Holds a reference, so the scene must outlive this callback.
    explicit FilteringTestsRemover(Scene& scene) : m_Scene(scene) {}
    std::vector<TriggerPair> triggers;

    void OnConstraintBreak(ConstraintInfo*, uint32_t) override {}
    void OnWake(RigidActor**, uint32_t) override {}
    void OnSleep(RigidActor**, uint32_t) override {}
    void OnContact(const ContactPairHeader&, const ContactPair*, uint32_t) override {}
    void OnTrigger(TriggerPair* pairs, uint32_t count) override
    {
        for (uint32_t index = 0; index < count; ++index)
        {
            // Copied before the removal, so the record does not depend on what RemoveActor does to
            // the pair.
            triggers.push_back(pairs[index]);
            // Reacts to found touches alone. The lost touch that a removal causes comes back
            // through this same method, for an actor already out of the scene. The loop goes on
            // reading `pairs` after a removal, so the array must stay intact until the callback
            // returns.
            if (pairs[index].status == kPairNotifyTouchFound)
                m_Scene.RemoveActor(*pairs[index].otherActor);
        }
    }

private:
    Scene& m_Scene;
};

TEST_F(FilteringTestsWorld, ActorsRemovedFromInsideTheCallbackReportTheirLostTouchesAtTheNextFetch)
{
    world.AddStatic(BoxGeometry(Vec3(2, 0.5f, 2)), Transform(), kSceneQueryShape | kTriggerShape);
    std::vector<Shape*> balls;
    for (int index = 0; index < 5; ++index)
    {
        // The balls sit at x = -1.6, -0.8, 0, 0.8 and 1.6, all above the zone, which reaches from
        // -2 to 2. Each starts 0.1 above its top, so they enter it together.
        RigidDynamic* ball = world.AddDynamic(SphereGeometry(0.2f), Transform(Vec3(-1.6f + 0.8f * index, 0.8f, 0)));
        world.FirstShape(ball)->SetSimulationFilterData(FilterData(0x21400, 0, 2, 0)); // found and lost
        balls.push_back(world.FirstShape(ball));
    }
    FilteringTestsRemover remover(*world.scene);
    world.scene->SetSimulationEventCallback(&remover);
    // Ends once all ten reports are in, five found and five lost; the 40 steps are just a cap for
    // when some never come.
    for (int step = 0; step < 40 && remover.triggers.size() < 2 * balls.size(); ++step)
        world.Step();
    ASSERT_EQ(remover.triggers.size(), 2 * balls.size());
    for (size_t index = 0; index < balls.size(); ++index)
    {
        const TriggerPair& found = remover.triggers[index];
        // All found reports come before the lost ones, as removals made inside the callback wait
        // for a later fetch. The lost ones follow in the same order, so entry 5 + index belongs to
        // entry index.
        const TriggerPair& lost = remover.triggers[balls.size() + index];
        EXPECT_EQ(found.status, kPairNotifyTouchFound);
        EXPECT_EQ(found.flags, 0);
        EXPECT_EQ(lost.status, kPairNotifyTouchLost);
        // The ball is the non-trigger side of the pair, hence the flag for the other shape.
        EXPECT_EQ(lost.flags, kRemovedShapeOther);
        EXPECT_NE(std::find(balls.begin(), balls.end(), found.otherShape), balls.end());
        EXPECT_EQ(lost.otherShape, found.otherShape);
    }
    EXPECT_EQ(world.scene->GetNbActors(kActorTypeRigidDynamic), 0u);
}

// A lost touch waits for the next fetch; the shape it names is released before that fetch.
TEST_F(FilteringTestsWorld, AShapeReleasedBeforeTheFetchIsFlaggedRemovedInTheReportsWaitingForIt)
{
    RigidStatic* zone =
        world.AddStatic(BoxGeometry(Vec3(2, 0.5f, 2)), Transform(Vec3(10, 0, 0)), kSceneQueryShape | kTriggerShape);
    // Placed at the zone's centre, so it overlaps from the first step. The box is put on the
    // ground 10 units away to keep the two pairs apart.
    RigidDynamic* ball = world.AddDynamic(SphereGeometry(0.25f), Transform(Vec3(10, 0, 0)));
    world.FirstShape(ball)->SetSimulationFilterData(FilterData(0x21400, 0, 2, 0));
    world.AddStatic(BoxGeometry(Vec3(5, 0.5f, 5)), Transform());
    RigidDynamic* box = world.AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 1.0f, 0)));
    world.FirstShape(box)->SetSimulationFilterData(FilterData(0x21400, 0, 2, 0));
    world.Step();
    // Both touches must exist before they can be lost; these checks make sure the rest of the test
    // has something to end.
    ASSERT_EQ(world.events.contacts.size(), 1u);
    ASSERT_EQ(world.events.triggers.size(), 1u);
    world.events.Clear();
    // Suppressed from now on: each pair ends, its lost touch waiting for the fetch.
    world.FirstShape(box)->SetSimulationFilterData(FilterData(0x21400, 0, 2 | 0x10, 0));
    // After both changes two lost touches are waiting, each recorded while its shapes were still
    // in place.
    world.FirstShape(ball)->SetSimulationFilterData(FilterData(0x21400, 0, 2 | 0x10, 0));
    // Taken before the detach because the box has no shape to ask for afterwards; from then on the
    // pointer is compared and not followed.
    Shape* boxShape = world.FirstShape(box);
    box->DetachShape(*boxShape);
    // The contact pair loses its box shape and the trigger pair loses its zone, so the flags of
    // both waiting reports have to be updated.
    world.scene->RemoveActor(*zone);
    world.Step();
    ExpectOneLostTouchOfARemovedShape(boxShape);
    ASSERT_EQ(world.events.triggers.size(), 1u);
    EXPECT_EQ(world.events.triggers[0].status, kPairNotifyTouchLost);
    // Here the zone itself is gone, so the flag names the trigger side, unlike the removed balls
    // in the test before.
    EXPECT_EQ(world.events.triggers[0].flags, kRemovedShapeTrigger);
}
} // namespace
