// Shakes and punches from their entries to their last step: no amount leaves the object still, every
// shake ends exactly on its start, the punch curve's values and sign, punches that spring back to their
// start, and a local shake of a child that works in local coordinates throughout.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenTestSupport.h"
#include "Testing/LogCapture.h"

namespace shakepunchtweentests
{
using Game::TweenEngine;
using tweentestsupport::NearVector;
using tweentestsupport::SameVector;
using VantoEngine::GameObject;
using VantoEngine::Quaternion;
using VantoEngine::Vector3;

class ShakePunchTweenTest : public tweentestsupport::TweenFamilyTest
{
protected:
    // Where the object stands: world position, local scale and rotation.
    struct Pose
    {
        Vector3 position;
        Vector3 scale;
        Quaternion rotation;
    };
    static Pose PoseOf(GameObject* object)
    {
        VantoEngine::Transform* transform = TransformOf(object);
        return {transform->get_position(), transform->get_localScale(), transform->get_rotation()};
    }
    static ::testing::AssertionResult SamePose(const Pose& expected, const Pose& actual, float tolerance)
    {
        if (::testing::AssertionResult position = NearVector(expected.position, actual.position, tolerance); !position)
            return position << " (position)";
        if (::testing::AssertionResult scale = NearVector(expected.scale, actual.scale, tolerance); !scale)
            return scale << " (scale)";
        if (Quaternion::Angle(expected.rotation, actual.rotation) > tolerance * 100.0f)
            return ::testing::AssertionFailure()
                   << "the rotation moved by " << Quaternion::Angle(expected.rotation, actual.rotation);
        return ::testing::AssertionSuccess();
    }

    // An object away from the origin, turned and scaled, so that a step that writes the wrong value shows.
    GameObject* PlacedObject(const char* name = "Shaken")
    {
        GameObject* object = MakeObject(name);
        VantoEngine::Transform* transform = TransformOf(object);
        transform->set_position(Vector3{1.0f, 2.0f, 3.0f});
        transform->set_localScale(Vector3{2.0f, 2.0f, 2.0f});
        transform->set_eulerAngles(Vector3{0.0f, 30.0f, 0.0f});
        return object;
    }
};

using ShakeEntry = void (*)(GameObject*, scriptrt::Hashtable*);
struct ShakeEntryCase
{
    const char* name;
    ShakeEntry entry;
};
const ShakeEntryCase kShakePunchEntries[] = {
    {"shake position", &TweenEngine::JitterPosition}, {"shake scale", &TweenEngine::JitterScale},
    {"shake rotation", &TweenEngine::JitterRotation}, {"punch position", &TweenEngine::JoltPosition},
    {"punch rotation", &TweenEngine::JoltRotation},   {"punch scale", &TweenEngine::JoltScale},
};

TEST_F(ShakePunchTweenTest, WithoutAmountOrComponentsTheObjectStaysPutThroughout)
{
    for (const ShakeEntryCase& entry : kShakePunchEntries)
    {
        GameObject* object = PlacedObject();
        const Pose start = PoseOf(object);
        entry.entry(object, Table({{"time", Boxed(1.0f)}}));
        TweenEngine* tween = object->GetComponent<TweenEngine>();
        for (int frame = 0; frame < 6; ++frame)
        {
            TweenFrame();
            EXPECT_TRUE(SamePose(start, PoseOf(object), 1e-5f)) << entry.name << ", frame " << frame;
        }
        EXPECT_FALSE(Alive(tween)) << entry.name;
    }
}

TEST_F(ShakePunchTweenTest, EveryShakeAndPunchEndsOnItsStart)
{
    for (const ShakeEntryCase& entry : kShakePunchEntries)
    {
        GameObject* object = PlacedObject();
        const Pose start = PoseOf(object);
        // One axis: increments of a turn about several axes in self space need not add up to none.
        entry.entry(object, Table({{"amount", Boxed(Vector3{0.5f, 0.0f, 0.0f})}, {"time", Boxed(1.0f)}}));
        TweenEngine* tween = object->GetComponent<TweenEngine>();
        TweenFrames(2);
        EXPECT_FALSE(SamePose(start, PoseOf(object), 1e-4f)) << entry.name << ": it moves on the way";
        TweenFrames(3);
        EXPECT_FALSE(Alive(tween)) << entry.name;
        EXPECT_TRUE(SamePose(start, PoseOf(object), 1e-5f)) << entry.name;
    }
}

TEST_F(ShakePunchTweenTest, AShakeDrawsWithinItsShrinkingBoundAndStandsExactlyOnItsStartAtTheEnd)
{
    GameObject* object = PlacedObject();
    TweenEngine::JitterPosition(object, Table({{"amount", Boxed(Vector3{1.0f, 2.0f, 0.0f})}, {"time", Boxed(1.0f)}}));
    TweenEngine* tween = object->GetComponent<TweenEngine>();
    for (int frame = 0; frame < 4; ++frame)
    {
        TweenFrame();
        const float bound = 1.0f - 0.25f * static_cast<float>(frame);
        const Vector3 offset = Target(tween, 2);
        EXPECT_LE(std::fabs(offset.x), bound) << frame;
        EXPECT_LE(std::fabs(offset.y), 2.0f * bound) << frame;
        EXPECT_EQ(0.0f, offset.z) << frame;
    }
    TweenFrame();
    EXPECT_TRUE(SameVector(Vector3{1.0f, 2.0f, 3.0f}, Position(object)));
}

// Not a number would stay in the shake's offset even at no decay, and an infinite amount gives one there
// (infinity times 0); a punch's steps would move the object by them. Refused at the start: the object is
// never moved.
TEST_F(ShakePunchTweenTest, AnAmountThatIsNotFiniteIsReportedAndTheObjectNeverMoves)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (const ShakeEntryCase& entry : kShakePunchEntries)
        for (scriptrt::Hashtable* table :
             {Table({{"amount", Boxed(Vector3{nan, 0.0f, 0.0f})}, {"time", Boxed(1.0f)}}),
              Table({{"amount", Boxed(Vector3{0.0f, 0.0f, -infinity})}, {"time", Boxed(1.0f)}}),
              Table({{"y", Boxed(infinity)}, {"time", Boxed(1.0f)}})})
        {
            GameObject* object = PlacedObject();
            const Pose start = PoseOf(object);
            LogCapture log;
            entry.entry(object, table);
            TweenEngine* tween = object->GetComponent<TweenEngine>();
            for (int frame = 0; frame < 6; ++frame)
            {
                TweenFrame();
                EXPECT_TRUE(SamePose(start, PoseOf(object), 0.0f)) << entry.name << ", frame " << frame;
            }
            EXPECT_EQ(1u, Logged(log, Game::Keys::kTweenAmountNotFiniteText)) << entry.name;
            EXPECT_FALSE(Alive(tween)) << entry.name;
            EXPECT_EQ(0, RegistryCount()) << entry.name;
        }
}

TEST_F(ShakePunchTweenTest, ThePunchCurve)
{
    EXPECT_NEAR(0.6124f, TweenEngine::PunchCurve(1.0f, 0.05f), 1e-4f);
    EXPECT_NEAR(-0.6124f, TweenEngine::PunchCurve(-1.0f, 0.05f), 1e-4f);
    EXPECT_EQ(0.0f, TweenEngine::PunchCurve(3.0f, 0.0f));
    EXPECT_EQ(0.0f, TweenEngine::PunchCurve(3.0f, 1.0f));
    // Half the size every 0.1: a whole period on, the curve is an eighth of what it was.
    EXPECT_NEAR(TweenEngine::PunchCurve(1.0f, 0.05f) / 8.0f, TweenEngine::PunchCurve(1.0f, 0.35f), 1e-5f);
}

TEST_F(ShakePunchTweenTest, ANegativeAmountPunchesTheOtherWay)
{
    GameObject* forward = MakeObject("Forward");
    GameObject* backward = MakeObject("Backward");
    // A frame of 0.05 s puts the second step on the curve's first crest.
    TweenEngine::JoltPosition(forward, Table({{"x", Boxed(1.0f)}, {"time", Boxed(1.0f)}, {"space", Text("world")}}));
    TweenEngine::JoltPosition(backward, Table({{"x", Boxed(-1.0f)}, {"time", Boxed(1.0f)}, {"space", Text("world")}}));
    TweenFrame(0.05);
    TweenFrame(0.05);
    EXPECT_NEAR(0.6124f, X(forward), 1e-4f);
    EXPECT_NEAR(-0.6124f, X(backward), 1e-4f);
    EXPECT_EQ(0.0f, Position(forward).y) << "an axis without an amount does not move";
}

TEST_F(ShakePunchTweenTest, ALocalShakeOfAChildStartsAndEndsOnItsLocalPosition)
{
    GameObject* parent = MakeObject("Parent");
    TransformOf(parent)->set_position(Vector3{10.0f, 0.0f, 0.0f});
    TransformOf(parent)->set_eulerAngles(Vector3{0.0f, 90.0f, 0.0f});
    GameObject* child = MakeObject("Child");
    TransformOf(child)->SetParent(TransformOf(parent));
    TransformOf(child)->set_localPosition(Vector3{1.0f, 2.0f, 3.0f});
    TweenEngine::JitterPosition(
        child, Table({{"amount", Boxed(Vector3{0.5f, 0.5f, 0.5f})}, {"time", Boxed(1.0f)}, {"local", Boxed(true)}}));
    TweenEngine* tween = StartedOn(child);
    EXPECT_TRUE(SameVector(Vector3{1.0f, 2.0f, 3.0f}, Target(tween, 0)));
    TweenFrames(4);
    EXPECT_FALSE(Alive(tween));
    EXPECT_TRUE(NearVector(Vector3{1.0f, 2.0f, 3.0f}, TransformOf(child)->get_localPosition(), 1e-5f));
}
} // namespace shakepunchtweentests
