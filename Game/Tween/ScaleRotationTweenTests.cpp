// Scale, rotation and look tweens from their entries to their last step: the shorter way to absolute
// angles, whole turns, factors on single axes, the exact end of the absolute steps, looks locked to an
// axis or recorded in local angles, and a look without a target.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenTestSupport.h"

namespace scalerotationtweentests
{
using Game::TweenEngine;
using tweentestsupport::NearVector;
using tweentestsupport::SameVector;
using VantoEngine::GameObject;
using VantoEngine::Quaternion;
using VantoEngine::Vector3;

// Tweens are started through the public entries, and StartedOn hands back the component once its
// targets are built, so Target can read the chosen start (0) and end (1) before any movement.
// TweenFrames then plays the tween: two frames after the start a linear one is at its half, and
// the fifth frame writes the end and removes the component. Rotations are compared through Apart,
// since different Euler angles can describe the same facing.
class ScaleRotationTweenTest : public tweentestsupport::TweenFamilyTest
{
protected:
    // The angle between two rotations, in degrees.
    static float Apart(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }
};

// One row of y angles in degrees. The end may lie outside 0 to 360, because it is placed relative
// to the start.
struct ShortWayCase
{
    float start;
    float to;
    float end;     // the end angle the generation chooses
    float halfway; // the angle at percentage 0.5 with the linear curve
};

TEST_F(ScaleRotationTweenTest, ARotationToAnglesTakesTheShorterWayOnEachAxis)
{
    // From 10 to 350 would be 340 degrees up, so the end becomes -10 and the half is 0. Exactly
    // half a turn, 0 to 180, is kept. 600 loses one full turn and gives 240, with 120 at the half.
    // From 350 to 10 the end becomes 370, and the half, 360, is the same facing as 0.
    const ShortWayCase cases[] = {
        {10.0f, 350.0f, -10.0f, 0.0f},
        {0.0f, 180.0f, 180.0f, 90.0f},
        {0.0f, 600.0f, 240.0f, 120.0f},
        {350.0f, 10.0f, 370.0f, 0.0f},
    };
    for (const ShortWayCase& entry : cases)
    {
        GameObject* object = MakeObject();
        TransformOf(object)->set_eulerAngles(Vector3{0.0f, entry.start, 0.0f});
        TweenEngine::TurnTo(object, Table({{"rotation", Boxed(Vector3{0.0f, entry.to, 0.0f})},
                                           {"time", Boxed(1.0f)},
                                           {"ease", Text("linear")}}));
        TweenEngine* tween = StartedOn(object);
        EXPECT_NEAR(entry.start, Target(tween, 0).y, 1e-3f) << entry.to;
        EXPECT_NEAR(entry.end, Target(tween, 1).y, 1e-3f) << entry.to;
        TweenFrames(2);
        // The halfway facing tells the direction of travel, which the final facing alone could
        // not.
        EXPECT_LT(Apart(Quaternion::Euler(0.0f, entry.halfway, 0.0f), TransformOf(object)->get_rotation()), 0.05f)
            << entry.to;
        TweenFrames(3);
        EXPECT_LT(Apart(Quaternion::Euler(0.0f, entry.to, 0.0f), TransformOf(object)->get_rotation()), 0.05f)
            << entry.to;
        EXPECT_FALSE(Alive(tween)) << entry.to;
    }
}

TEST_F(ScaleRotationTweenTest, ARotationByCountsWholeTurnsAndARotationAddCountsDegrees)
{
    GameObject* turning = MakeObject("Turning");
    TweenEngine::TurnFactor(turning, Table({{"y", Boxed(1.0f)}, {"ease", Text("linear")}}));
    TweenEngine* tween = StartedOn(turning);
    // Rotations by an amount carry a fourth entry, the angles reached by the previous step.
    ASSERT_EQ(4u, tween->vectorTargets->Length());
    // One turn is 0 + 1 * 360, and it is not shortened to 0 as an absolute angle would be.
    EXPECT_TRUE(SameVector(Vector3{0.0f, 360.0f, 0.0f}, Target(tween, 1)));
    TweenFrames(2);
    // Start and end are the same facing, so only the half shows that the object turned at all.
    EXPECT_LT(Apart(Quaternion::Euler(0.0f, 180.0f, 0.0f), TransformOf(turning)->get_rotation()), 0.05f);
    TweenFrames(3);
    EXPECT_LT(Apart(Quaternion::get_identity(), TransformOf(turning)->get_rotation()), 0.05f);
    EXPECT_FALSE(Alive(tween));

    GameObject* adding = MakeObject("Adding");
    // A whole "amount" takes precedence over single components: the x of 5 is ignored, and 450
    // degrees stay 450.
    TweenEngine::TurnOffset(adding, Table({{"amount", Boxed(Vector3{0.0f, 0.0f, 450.0f})}, {"x", Boxed(5.0f)}}));
    EXPECT_TRUE(SameVector(Vector3{0.0f, 0.0f, 450.0f}, Target(StartedOn(adding), 1)));
}

TEST_F(ScaleRotationTweenTest, AScaleByOneComponentScalesThatAxisAlone)
{
    GameObject* object = MakeObject();
    TransformOf(object)->set_localScale(Vector3{1.5f, 2.0f, 3.0f});
    TweenEngine::ResizeFactor(object, Table({{"x", Boxed(2.0f)}}));
    // x becomes 1.5 * 2 = 3; the axes without a factor keep 2 and 3.
    EXPECT_TRUE(SameVector(Vector3{3.0f, 2.0f, 3.0f}, Target(StartedOn(object), 1)));
    TweenFrames(5);
    EXPECT_TRUE(SameVector(Vector3{3.0f, 2.0f, 3.0f}, TransformOf(object)->get_localScale()));

    GameObject* adding = MakeObject("Adding");
    TweenEngine::ResizeOffset(adding, Table({{"amount", Boxed(Vector3{1.0f, -0.5f, 0.0f})}}));
    // A new object has scale 1 on each axis, so the ends are 1 + 1, 1 - 0.5 and 1 + 0.
    EXPECT_TRUE(SameVector(Vector3{2.0f, 0.5f, 1.0f}, Target(StartedOn(adding), 1)));
    GameObject* marker = MakeObject("Marker");
    TransformOf(marker)->set_localScale(Vector3{4.0f, 4.0f, 4.0f});
    GameObject* toTransform = MakeObject("ToTransform");
    // A transform may stand in for the vector; its local scale is then the end.
    TweenEngine::ResizeTo(toTransform, Table({{"scale", TransformOf(marker)}}));
    EXPECT_TRUE(SameVector(Vector3{4.0f, 4.0f, 4.0f}, Target(StartedOn(toTransform), 1)));
}

// A curve that stops short of its end at 1 (e − r/1024): the last step writes the end itself.
TEST_F(ScaleRotationTweenTest, TheScaleAndTheRotationToAnglesEndExactlyOnTheirEnds)
{
    GameObject* scaled = MakeObject("Scaled");
    TweenEngine::ResizeTo(scaled, Table({{"scale", Boxed(Vector3{2.0f, 3.0f, 5.0f})}, {"ease", Text("ExpoOut")}}));
    GameObject* turned = MakeObject("Turned");
    TweenEngine::TurnTo(turned, Table({{"rotation", Boxed(Vector3{0.0f, 90.0f, 0.0f})}, {"ease", Text("ExpoOut")}}));
    // On x, from 1 to 2, the curve alone would stop at 2 - 1/1024, about 1.999. The exact
    // comparison after the fifth frame therefore passes only if the end itself is written.
    TweenFrames(4);
    EXPECT_FALSE(SameVector(Vector3{2.0f, 3.0f, 5.0f}, TransformOf(scaled)->get_localScale()));
    TweenFrame();
    EXPECT_TRUE(SameVector(Vector3{2.0f, 3.0f, 5.0f}, TransformOf(scaled)->get_localScale()));
    // The curve's own last value would leave it 0.09 degrees short.
    EXPECT_LT(Apart(Quaternion::Euler(Vector3{0.0f, 90.0f, 0.0f}), TransformOf(turned)->get_rotation()), 0.01f);
}

TEST_F(ScaleRotationTweenTest, ALookLockedToTheYAxisTurnsAboutYAlone)
{
    GameObject* object = MakeObject();
    TweenEngine::FaceTo(object, Table({{"look_target", Boxed(Vector3{5.0f, 5.0f, 5.0f})}, {"axis", Text("y")}}));
    TweenEngine* tween = StartedOn(object);
    // Exact, because the locked axes are copied from the start rather than computed.
    EXPECT_EQ(Target(tween, 0).x, Target(tween, 1).x);
    EXPECT_EQ(Target(tween, 0).z, Target(tween, 1).z);
    // From the origin, equal x and z offsets of 5 give a heading of 45 degrees.
    EXPECT_NEAR(45.0f, Target(tween, 1).y, 1e-3f);

    GameObject* free = MakeObject("Free");
    TweenEngine::FaceTo(free, Vector3{5.0f, 5.0f, 5.0f}, 1.0f);
    TweenEngine* unlocked = StartedOn(free);
    // The pitch is the arctangent of 5 over the square root of 50; upward is negative about x.
    EXPECT_NEAR(-35.264f, Target(unlocked, 1).x, 1e-2f); // pitched up, the short way from 0
}

// The parent faces along x; the child looks along the world's z, which in the parent is a quarter turn
// the other way.
TEST_F(ScaleRotationTweenTest, AChildsLocalLookRecordsAndWritesLocalAngles)
{
    GameObject* parent = MakeObject("Parent");
    TransformOf(parent)->set_eulerAngles(Vector3{0.0f, 90.0f, 0.0f});
    GameObject* child = MakeObject("Child");
    // With false the child keeps its local values, so its local angles are zero and it faces along
    // x with its parent.
    TransformOf(child)->SetParent(TransformOf(parent), false);
    TweenEngine::FaceTo(
        child,
        Table({{"look_target", Boxed(Vector3{0.0f, 0.0f, 10.0f})}, {"local", Boxed(true)}, {"ease", Text("linear")}}));
    TweenEngine* tween = StartedOn(child);
    EXPECT_TRUE(NearVector(Vector3{}, Target(tween, 0), 1e-3f));
    // World heading 0 under a parent at 90 is -90 in local angles.
    EXPECT_TRUE(NearVector(Vector3{0.0f, -90.0f, 0.0f}, Target(tween, 1), 1e-3f));
    TweenFrames(5);
    EXPECT_LT(Apart(Quaternion::Euler(0.0f, -90.0f, 0.0f), TransformOf(child)->get_localRotation()), 0.05f);
    EXPECT_LT(Apart(Quaternion::get_identity(), TransformOf(child)->get_rotation()), 0.05f);
}

TEST_F(ScaleRotationTweenTest, ALookWithoutATargetLogsAndGoesWithItsTargetsBuilt)
{
    // Opened before the tween starts, because the message is logged while the targets are being
    // built.
    LogCapture log;
    GameObject* object = MakeObject();
    TweenEngine::FaceTo(object, Table({{"time", Boxed(1.0f)}}));
    TweenEngine* tween = StartedOn(object);
    EXPECT_EQ(1u, Logged(log, Game::Keys::kTweenLookWithoutTargetText));
    ASSERT_NE(nullptr, tween->vectorTargets);
    // Disposing does not cut the preparation short: the end is still read, from an object that was
    // never turned, and so equals the start.
    EXPECT_TRUE(SameVector(Target(tween, 0), Target(tween, 1)));
    EXPECT_FALSE(Alive(tween));
    EXPECT_EQ(0, RegistryCount());
}
} // namespace scalerotationtweentests
