// The per-frame approach functions, called once a frame as a behaviour calls them: a position closes
// in monotonically and lands, angles take the shorter way, a property on its target stays, colours reach
// the children first unless told not to, the alpha shortcut, sound through the fake natives, a rigid
// body handed the move, and keys in capitals that these functions do not fold.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenTestSupport.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "Testing/LogCapture.h"

namespace propertyapproachtests
{
using Game::TweenEngine;
using tweentestsupport::NearVector;
using tweentestsupport::s_TweenFakes;
using tweentestsupport::SameVector;
using VantoEngine::Color;
using VantoEngine::GameObject;
using VantoEngine::Quaternion;
using VantoEngine::Vector3;

// Each test makes its own objects, advances the clock with TweenFrame before the first approach
// call, calls the function directly and reads the outcome back from the transform, the light or
// the fake natives' records. Tests of the path use a time of 1 and look at the values on the way;
// tests of the target use a time of 0, so that one call is enough. Exact comparisons mark values
// that must not be touched at all, tolerances mark values that are approached.
class PropertyApproachTest : public tweentestsupport::TweenEngineTest
{
protected:
    // Declaring Boxed here hides the base class's overloads of that name, so the using-declaration
    // below brings them back; tables in these tests mix colours with floats, vectors and booleans.
    static scriptrt::ManagedObject* Boxed(Color value) { return scriptrt::ValueBox(Color::StaticClass(), &value); }
    using TweenEngineTest::Boxed;

    // Gives the light rather than its object, since the tests read the colour; callers reach the
    // object through get_gameObject.
    VantoEngine::Light* LitObject(const char* name, GameObject* parent = nullptr)
    {
        GameObject* object = MakeObject(name);
        if (parent != nullptr)
            TransformOf(object)->SetParent(TransformOf(parent));
        auto* light = object->AddComponent<VantoEngine::Light>();
        // Opaque white is the known start: a channel that a call must leave alone can then be
        // compared with exactly 1.
        light->set_color(Color{1.0f, 1.0f, 1.0f, 1.0f});
        return light;
    }
};

TEST_F(PropertyApproachTest, APositionClosesInMonotonicallyAndLands)
{
    // Both objects start at the origin and get the same goal and time, one through a table and one
    // through plain arguments.
    GameObject* tabled = MakeObject("Table form");
    GameObject* positional = MakeObject("Positional form");
    const Vector3 goal{10.0f, -4.0f, 2.0f};
    // From the origin this starts at the square root of 120, about 10.95.
    float distance = Vector3::Distance(Position(tabled), goal);
    // Frames of 1/64 s, about the player's pace: some 85 of them bring the distance below 1e-4.
    for (int frame = 0; frame < 120; ++frame)
    {
        // One frame serves both calls, so the two forms work from the same clock and must agree
        // exactly, without a tolerance.
        TweenFrame(1.0 / 64.0);
        TweenEngine::TranslateApproach(tabled, Table({{"position", Boxed(goal)}, {"time", Boxed(1.0f)}}));
        TweenEngine::TranslateApproach(positional, goal, 1.0f);
        const float now = Vector3::Distance(Position(tabled), goal);
        // Strictly nearer until single precision cannot tell the step, never farther.
        EXPECT_TRUE(now < distance || (now == distance && now < 1e-4f))
            << frame << ": " << now << " after " << distance;
        distance = now;
        EXPECT_TRUE(SameVector(Position(tabled), Position(positional))) << frame;
    }
    EXPECT_TRUE(NearVector(goal, Position(tabled), 1e-4f));
}

TEST_F(PropertyApproachTest, AnglesTurnTheShorterWayAndNoRotationMeansTowardNone)
{
    GameObject* object = MakeObject();
    // From 350 to 10 is 20 degrees upward through 360, but 340 degrees downward.
    TransformOf(object)->set_eulerAngles(Vector3{0.0f, 350.0f, 0.0f});
    TweenFrame();
    TweenEngine::TurnApproach(object, Vector3{0.0f, 10.0f, 0.0f}, 1.0f);
    const float y = TransformOf(object)->get_eulerAngles().y;
    // A step the right way reads between 350 and 360, or below 10 once it has wrapped. A step the
    // wrong way would read a little under 350, say 340, and fail both halves of the condition.
    EXPECT_TRUE(y > 350.0f || y < 10.0f) << y << ": upward through 360, not down through 180";
    for (int frame = 0; frame < 12; ++frame)
    {
        TweenFrame();
        TweenEngine::TurnApproach(object, Vector3{0.0f, 10.0f, 0.0f}, 1.0f);
    }
    // Compared as rotations, because an Euler reading wraps: 370 and 10 degrees are the same
    // facing.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0.0f, 10.0f, 0.0f), TransformOf(object)->get_rotation()), 0.01f);

    for (int frame = 0; frame < 12; ++frame)
    {
        TweenFrame();
        // Text is neither angles nor a transform, so the target falls back to no rotation and the
        // object turns back from the 10 degrees reached above.
        TweenEngine::TurnApproach(object, Table({{"rotation", Text("up")}}));
    }
    EXPECT_LT(Quaternion::Angle(Quaternion::get_identity(), TransformOf(object)->get_rotation()), 0.01f);
}

TEST_F(PropertyApproachTest, APropertyOnItsTargetStaysAndKeysInCapitalsAreNotRead)
{
    GameObject* object = MakeObject();
    TransformOf(object)->set_localScale(Vector3{2.0f, 3.0f, 4.0f});
    TweenFrame();
    TweenEngine::ResizeApproach(object, Vector3{2.0f, 3.0f, 4.0f}, 1.0f);
    // Exact, so that a start equal to its target may not drift even by rounding.
    EXPECT_TRUE(SameVector(Vector3{2.0f, 3.0f, 4.0f}, TransformOf(object)->get_localScale()));
    // An unrecognised key leaves the target at the present value. The position therefore stays at
    // the origin instead of heading for x = 5, and the y scale below stays 3 instead of heading
    // for 9.
    TweenEngine::TranslateApproach(object, Table({{"POSITION", Boxed(Vector3{5.0f, 0.0f, 0.0f})}}));
    TweenEngine::ResizeApproach(object, Table({{"Y", Boxed(9.0f)}}));
    EXPECT_TRUE(SameVector(Vector3(), Position(object)));
    EXPECT_TRUE(SameVector(Vector3{2.0f, 3.0f, 4.0f}, TransformOf(object)->get_localScale()));
    // A time of 0 all but lands in one call.
    TweenEngine::ResizeApproach(object, Table({{"y", Boxed(9.0f)}, {"time", Boxed(0.0f)}}));
    EXPECT_NEAR(9.0f, TransformOf(object)->get_localScale().y, 1e-3f);
}

TEST_F(PropertyApproachTest, ColoursReachTheChildrenUnlessIncludeChildrenIsFalse)
{
    VantoEngine::Light* parent = LitObject("Parent");
    VantoEngine::Light* child = LitObject("Child", parent->get_gameObject());
    // A child without anything to colour: the walk through the children has to pass over it
    // without raising an error.
    GameObject* bare = MakeObject("Nothing to colour");
    TransformOf(bare)->SetParent(TransformOf(parent->get_gameObject()));
    TweenFrame();
    TweenEngine::TintApproach(parent->get_gameObject(),
                              Table({{"r", Boxed(0.0f)}, {"include_children", Boxed(false)}, {"time", Boxed(0.0f)}}));
    EXPECT_NEAR(0.0f, parent->get_color().r, 1e-3f);
    // Exactly 1, as the child must not be written at all when the flag is false.
    EXPECT_EQ(1.0f, child->get_color().r);
    // The positional form has no flag, so the children are included.
    TweenEngine::TintApproach(parent->get_gameObject(), Color{0.0f, 0.0f, 1.0f, 1.0f}, 0.0f);
    // Green shows that the child moved, from 1 to 0; its blue was already 1 and must only stay
    // there.
    EXPECT_NEAR(0.0f, child->get_color().g, 1e-3f);
    EXPECT_NEAR(1.0f, child->get_color().b, 1e-3f);
}

TEST_F(PropertyApproachTest, TheAlphaShortcutMovesTheAlphaAloneUnlessAWholeColourIsGiven)
{
    VantoEngine::Light* light = LitObject("Lit");
    TweenFrame();
    TweenEngine::AlphaApproach(light->get_gameObject(), 0.0f, 0.0f);
    EXPECT_NEAR(0.0f, light->get_color().a, 1e-3f);
    EXPECT_EQ(1.0f, light->get_color().r);
    // Alpha is 0 by now, and the two entries disagree about it: the colour asks for 1, "alpha" for
    // 0. Ending at 1 shows that the whole colour wins.
    TweenEngine::AlphaApproach(
        light->get_gameObject(),
        Table({{"alpha", Boxed(0.0f)}, {"color", Boxed(Color{0.5f, 0.5f, 0.5f, 1.0f})}, {"time", Boxed(0.0f)}}));
    EXPECT_NEAR(1.0f, light->get_color().a, 1e-3f);
    EXPECT_NEAR(0.5f, light->get_color().r, 1e-3f);
    // With neither an alpha nor a colour the call raises. Only the first 22 characters, the length
    // of the exception's name, are compared, so any message after it does not matter.
    EXPECT_EQ("NullReferenceException",
              gametestsupport::RaisedBy([&] { TweenEngine::AlphaApproach(light->get_gameObject(), Table({})); })
                  .substr(0, 22));
}

TEST_F(PropertyApproachTest, SoundMovesTowardItsTargetsAndWithoutASourceIsReported)
{
    GameObject* object = MakeObject();
    VantoEngine::AudioSource* source = AddAudioSource(object);
    TweenFrame();
    TweenEngine::SoundApproach(object, 0.0f, 2.0f, 1.0f);
    const float volume = s_TweenFakes.sounds[source].volume;
    const float pitch = s_TweenFakes.sounds[source].pitch;
    // Strict bounds on both sides show one partial step: volume has left 1 but not reached 0,
    // pitch has left 1 but not reached 2.
    EXPECT_LT(volume, 1.0f);
    EXPECT_GT(volume, 0.0f);
    EXPECT_GT(pitch, 1.0f);
    EXPECT_LT(pitch, 2.0f);

    // Opened only after the call with a source, so the count below belongs to the silent object.
    LogCapture log;
    TweenEngine::SoundApproach(MakeObject("Silent"), 0.0f, 2.0f, 1.0f);
    EXPECT_EQ(1u, Logged(log, Game::Keys::kTweenSoundWithoutSourceText));
}

TEST_F(PropertyApproachTest, WithARigidBodyTheTransformStaysAndTheBodyIsMoved)
{
    GameObject* object = MakeObject();
    AddRigidbody(object);
    TweenFrame();
    TweenEngine::TranslateApproach(object, Vector3{10.0f, 0.0f, 0.0f}, 1.0f);
    TweenEngine::TurnApproach(object, Vector3{0.0f, 90.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(SameVector(Vector3(), Position(object)));
    EXPECT_LT(Quaternion::Angle(Quaternion::get_identity(), TransformOf(object)->get_rotation()), 1e-3f);
    // An assertion rather than an expectation, because the lines below index the list. The moves
    // are recorded in call order: the translation first, then the turn.
    ASSERT_EQ(2u, s_TweenFakes.bodyMoves.size());
    EXPECT_GT(s_TweenFakes.bodyMoves[0].position.x, 0.0f);
    EXPECT_TRUE(s_TweenFakes.bodyMoves[1].isRotation);
}

TEST_F(PropertyApproachTest, FacingTheWayOfTravelTurnsTowardThePointAboutToBeReached)
{
    GameObject* object = MakeObject();
    // The same table is passed on every frame, so whatever the function writes into it is still
    // there on the next call.
    scriptrt::Hashtable* table = Table(
        {{"position", Boxed(Vector3{10.0f, 0.0f, 0.0f})}, {"face_direction", Boxed(true)}, {"time", Boxed(1.0f)}});
    for (int frame = 0; frame < 12; ++frame)
    {
        TweenFrame();
        TweenEngine::TranslateApproach(object, table);
    }
    // The caller did not put this entry in: the function stores the point to face in the table it
    // was handed.
    EXPECT_TRUE(table->Get(scriptrt::StringNew("look_target")) != nullptr);
    // Facing +x is a quarter turn about y.
    EXPECT_NEAR(90.0f, TransformOf(object)->get_eulerAngles().y, 1.0f);
}
} // namespace propertyapproachtests
