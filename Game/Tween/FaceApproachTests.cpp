// The damped turn toward "look_target": a point or a transform, nothing without the key, the shared
// velocities, a frame without time, and a running tween taking the turn after each of its frames.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Tween/TweenTestSupport.h"

namespace faceapproachtests
{
using Game::TweenEngine;
using VantoEngine::Vector3;

// Calls TweenEngine::FaceApproach directly, mostly one call per frame, and reads back the world
// angles it wrote. The angular velocities sit in the static TweenEngine::scratchVectors, which
// outlives both objects and tests, so the fixture zeroes them and runs one frame before a test
// begins. Within a test they carry over from call to call, so the order and number of calls and
// frames decide the angles. The last test launches a tween instead and lets its own frames do the
// turning.
class FaceApproachTest : public tweentestsupport::TweenEngineTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the frame run at the end of this method relies
        // on it.
        TweenEngineTest::SetUp();
        // The velocities are kept between calls, for every object: each test starts them at rest.
        if (TweenEngine::scratchVectors != nullptr)
            for (size_t i = 0; i < TweenEngine::scratchVectors->Length(); ++i)
                (*TweenEngine::scratchVectors)[i] = Vector3{};
        // Several tests call FaceApproach before running a frame of their own, so their first turn
        // uses the time step of this one.
        TweenFrame();
    }

    // FaceApproach reads no other key; its smoothing time and up vector come from the defaults.
    static scriptrt::Hashtable* Facing(scriptrt::ManagedObject* target) { return Table({{"look_target", target}}); }
    static Vector3 Angles(VantoEngine::GameObject* object) { return object->get_transform()->get_eulerAngles(); }
    static bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

TEST_F(FaceApproachTest, ATurnTowardAPointClosesMostOfTheAngleWithoutPassingIt)
{
    VantoEngine::GameObject* object = MakeObject();
    scriptrt::Hashtable* table = Facing(Boxed(Vector3{10.0f, 0.0f, 0.0f})); // facing it is a y angle of 90
    float previous = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        TweenEngine::FaceApproach(object, table);
        const float y = Angles(object).y;
        // The comparison is strict, so the third call must still gain on the second. From rest the
        // first call leaves 90 * 11 / 294, about 3.4 degrees, and so reaches about 86.6.
        EXPECT_GT(y, previous) << i;
        EXPECT_LE(y, 90.0f) << i;
        previous = y;
        TweenFrame();
    }
    // A step of 0.25 s against the smoothing time of 0.05 s leaves 11/294 of the angle.
    EXPECT_NEAR(90.0f, previous, 0.2f);
}

TEST_F(FaceApproachTest, ATurnTowardATransformLooksAtItsPosition)
{
    VantoEngine::GameObject* object = MakeObject();
    VantoEngine::GameObject* mark = MakeObject("Mark");
    mark->get_transform()->set_position(Vector3{0.0f, 0.0f, -10.0f}); // behind: a y angle of 180
    for (int i = 0; i < 6; ++i)
    {
        // The table is built anew for each call, which loses nothing: the progress of the turn
        // lies in the object's angles and the shared velocities.
        TweenEngine::FaceApproach(object, Facing(mark->get_transform()));
        TweenFrame();
    }
    EXPECT_NEAR(180.0f, Angles(object).y, 0.1f);
}

TEST_F(FaceApproachTest, WithoutALookTargetOrWithAValueOfAnotherKindNothingTurns)
{
    VantoEngine::GameObject* object = MakeObject();
    object->get_transform()->set_eulerAngles(Vector3{0.0f, 30.0f, 0.0f});
    LogCapture log;
    // Without the key the call returns before it touches the scratch slots or the transform.
    TweenEngine::FaceApproach(object, Table({{"position", Boxed(Vector3{1.0f, 2.0f, 3.0f})}}));
    // A number or a text matches neither accepted class, so no LookAt happens and the facing
    // angles equal the ones before. Each axis is then damped over a difference of 0, and the angle
    // holds only because the velocities are at rest; one left over from another turn would move
    // it.
    TweenEngine::FaceApproach(object, Facing(Boxed(4.0f)));
    TweenEngine::FaceApproach(object, Facing(Text("over there")));
    EXPECT_NEAR(30.0f, Angles(object).y, 1e-4f);
    EXPECT_EQ(0u, log.Count());
}

TEST_F(FaceApproachTest, ALookTargetHoldingNothingOrNoObjectIsTheNullReferenceError)
{
    // The key is present but holds null, so the call gets past the key check and raises when it
    // looks up the value.
    EXPECT_EQ("NullReferenceException: Object reference not set to an instance of an object",
              gametestsupport::RaisedBy([&] { TweenEngine::FaceApproach(MakeObject(), Facing(nullptr)); }));
    // The table must hold the key here: the missing object is checked only after the key, and a
    // table without it would return quietly.
    EXPECT_EQ("NullReferenceException: Object reference not set to an instance of an object",
              gametestsupport::RaisedBy([&] { TweenEngine::FaceApproach(nullptr, Facing(Boxed(Vector3{}))); }));
    EXPECT_EQ("NullReferenceException: Object reference not set to an instance of an object",
              gametestsupport::RaisedBy([&] { TweenEngine::FaceApproach(MakeObject(), nullptr); }));
}

TEST_F(FaceApproachTest, TwoObjectsTurningInOneFrameShareTheVelocities)
{
    VantoEngine::GameObject* alone = MakeObject("Alone");
    TweenEngine::FaceApproach(alone, Facing(Boxed(Vector3{10.0f, 0.0f, 0.0f})));
    // This second call in the same frame starts from the velocity the first one left, which
    // belongs to the same object's turn.
    TweenEngine::FaceApproach(alone, Facing(Boxed(Vector3{10.0f, 0.0f, 0.0f})));
    const float aloneY = Angles(alone).y;

    // Back to rest, so that the second run starts as the first did. No null check is needed, as
    // the calls above have created the array.
    for (size_t i = 0; i < TweenEngine::scratchVectors->Length(); ++i)
        (*TweenEngine::scratchVectors)[i] = Vector3{};
    VantoEngine::GameObject* first = MakeObject("First");
    VantoEngine::GameObject* second = MakeObject("Second");
    TweenEngine::FaceApproach(first, Facing(Boxed(Vector3{10.0f, 0.0f, 0.0f})));
    TweenEngine::FaceApproach(second, Facing(Boxed(Vector3{10.0f, 0.0f, 0.0f})));
    // Second has now had two calls, as many as Alone, but its first began with the velocity left
    // by First instead of 0. That is the only difference between the two runs.
    TweenEngine::FaceApproach(second, Facing(Boxed(Vector3{10.0f, 0.0f, 0.0f})));
    EXPECT_NE(aloneY, Angles(second).y);
}

TEST_F(FaceApproachTest, AFrameWithoutTimeLeavesNoVelocityThatSpoilsLaterTurns)
{
    // At a time scale of 0 an object already facing its point sets every axis's velocity to 0 / 0.
    VantoEngine::GameObject* facing = MakeObject("Facing");
    m_Time.SetTimeScale(0.0f);
    // The new time scale needs a frame to take effect in the time step that the next call uses.
    TweenFrame();
    TweenEngine::FaceApproach(facing, Facing(Boxed(Vector3{0.0f, 0.0f, 10.0f})));
    // Slot 2 holds the velocities, one component per axis.
    EXPECT_TRUE(Finite((*TweenEngine::scratchVectors)[2]));
    m_Time.SetTimeScale(1.0f);
    TweenFrame();
    VantoEngine::GameObject* turning = MakeObject("Turning");
    TweenEngine::FaceApproach(turning, Facing(Boxed(Vector3{10.0f, 0.0f, 0.0f})));
    EXPECT_TRUE(Finite(Angles(turning)));
    // One step from rest reaches about 86.6 degrees, well past 45. A velocity that was not a
    // number would have made the angles so too.
    EXPECT_GT(Angles(turning).y, 45.0f);
}

TEST_F(FaceApproachTest, ARunningTweenTurnsTowardItsLookTargetAfterEachFrameAndStopsWhenItEnds)
{
    BindProbeEverywhere();
    VantoEngine::GameObject* object = MakeObject();
    // No destination is given, so the angles checked below come from the look target alone.
    Launch(object, Table({{"type", Text("move")},
                          {"method", Text("to")},
                          {"time", Boxed(1.0f)},
                          {"look_target", Boxed(Vector3{0.0f, 0.0f, -10.0f})}}));
    TweenFrame();
    const float early = Angles(object).y;
    EXPECT_GT(early, 0.0f);
    // Together with the frame above, these must outlast the tween's time of 1 s.
    TweenFrames(8);
    // Done, the tween no longer turns it.
    object->get_transform()->set_eulerAngles(Vector3{0.0f, 10.0f, 0.0f});
    // A tween still running would pull the angle from 10 toward 180 in these frames.
    TweenFrames(2);
    EXPECT_NEAR(10.0f, Angles(object).y, 1e-4f);
}
} // namespace faceapproachtests
