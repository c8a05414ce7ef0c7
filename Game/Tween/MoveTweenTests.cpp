// Position tweens from their entries to their last step: moves to a point or a transform, moves by an
// offset, moves along a path with its control points, closed paths and look-ahead, durations from a
// speed, and the paths that cannot be followed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Tween/PathSpline.h"
#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenTestSupport.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace movetweentests
{
using Game::TweenEngine;
using tweentestsupport::NearVector;
using tweentestsupport::SameVector;
using VantoEngine::GameObject;
using VantoEngine::Vector3;

// Plays position tweens frame by frame and compares their targets, poses, look targets and log
// output with worked values. A test fills an argument table, hands it to a translate call, takes
// the tween with StartedOn once its start has run, and then advances frames. The indexes used on
// the targets follow the layouts that the preparation functions write, so a changed layout breaks
// these tests. A default frame covers a quarter of the default duration, so four frames after the
// start reach the end. A finished tween is gone, which is why its fields are read only while it
// lives.
class MoveTweenTest : public tweentestsupport::TweenFamilyTest
{
protected:
    // Copies the entries out of the tween's array, so the result is a snapshot that later steps do
    // not change. The tween must have started, because its preparation is what creates the array.
    static std::vector<Vector3> Targets(const TweenEngine* tween)
    {
        std::vector<Vector3> targets;
        for (size_t i = 0; i < tween->vectorTargets->Length(); ++i)
            targets.push_back((*tween->vectorTargets)[i]);
        return targets;
    }
    // Reads the look target back from the tween's own argument table, where face_direction and the
    // path step store it. The entry must be there and hold a boxed Vector3, since neither is
    // checked before the cast.
    static Vector3 LookTarget(const TweenEngine* tween)
    {
        return *static_cast<Vector3*>(scriptrt::ObjectUnbox(tween->arguments->Get(scriptrt::StringNew("look_target"))));
    }
};

// A curve that stops short of its end at 1 (e − r/1024): the last step writes the end itself.
TEST_F(MoveTweenTest, EachMoveToEndsExactlyOnItsTarget)
{
    GameObject* toPoint = MakeObject("ToPoint");
    TweenEngine::TranslateTo(
        toPoint,
        Table({{"position", Boxed(Vector3{3.0f, -1.5f, 7.0f})}, {"time", Boxed(1.0f)}, {"ease", Text("ExpoOut")}}));
    // The marker has no parent, so its position serves as a plain world target here and is used
    // again for the local move below.
    GameObject* marker = MakeObject("Marker");
    TransformOf(marker)->set_position(Vector3{-2.0f, 5.0f, 1.0f});
    GameObject* toTransform = MakeObject("ToTransform");
    TweenEngine::TranslateTo(toTransform, Table({{"position", TransformOf(marker)}, {"ease", Text("ExpoOut")}}));
    // Only y is named, so x and z keep their start values: the preparation copies the start into
    // the end entry before it reads the arguments, and (1, 1, 1) becomes (1, 6, 1).
    GameObject* toComponent = MakeObject("ToComponent");
    TransformOf(toComponent)->set_position(Vector3{1.0f, 1.0f, 1.0f});
    TweenEngine::TranslateTo(toComponent, Table({{"y", Boxed(6.0f)}, {"ease", Text("ExpoOut")}}));
    // A local move to a transform mixes the local start with the target's world position.
    GameObject* parent = MakeObject("Parent");
    TransformOf(parent)->set_position(Vector3{10.0f, 0.0f, 0.0f});
    GameObject* child = MakeObject("Child");
    TransformOf(child)->SetParent(TransformOf(parent), false);
    TweenEngine::TranslateTo(child, Table({{"position", TransformOf(marker)}, {"local", Boxed(true)}}));
    // The child's local start is the origin although it stands at (10, 0, 0) in the world. The
    // marker's world position is then taken unchanged as the local end, so the child finishes at
    // (8, 5, 1) in the world.
    TweenEngine* local = StartedOn(child);
    EXPECT_TRUE(SameVector(Vector3{}, Targets(local)[0]));
    EXPECT_TRUE(SameVector(Vector3{-2.0f, 5.0f, 1.0f}, Targets(local)[1]));

    TweenFrames(5);
    EXPECT_TRUE(SameVector(Vector3{3.0f, -1.5f, 7.0f}, Position(toPoint)));
    EXPECT_TRUE(SameVector(Vector3{-2.0f, 5.0f, 1.0f}, Position(toTransform)));
    EXPECT_TRUE(SameVector(Vector3{1.0f, 6.0f, 1.0f}, Position(toComponent)));
    EXPECT_TRUE(SameVector(Vector3{-2.0f, 5.0f, 1.0f}, TransformOf(child)->get_localPosition()));
    // Every tween of this test has ended by now, and none may stay behind in the registry.
    EXPECT_EQ(0, RegistryCount());
}

// Each step records the world position before it and after it, without a rigid body too: for a world
// move and a local one under a moved and scaled parent, up to the step that lands on the end.
TEST_F(MoveTweenTest, EachStepOfAMoveToRecordsTheWorldPositionBeforeAndAfterIt)
{
    // The offset and the scale make local and world values differ, so a pose recorded in the wrong
    // space shows up. The local move ends at local (4, 2, 0), which is (18, 4, 0) in the world.
    GameObject* parent = MakeObject("Parent");
    TransformOf(parent)->set_position(Vector3{10.0f, 0.0f, 0.0f});
    TransformOf(parent)->set_localScale(Vector3{2.0f, 2.0f, 2.0f});
    struct Case
    {
        const char* name;
        bool local;
    };
    const Case cases[] = {{"World", false}, {"Local", true}};
    std::vector<GameObject*> children;
    for (const Case& c : cases)
    {
        GameObject* child = MakeObject(c.name);
        TransformOf(child)->SetParent(TransformOf(parent), false);
        TweenEngine::TranslateTo(
            child,
            Table({{"position", Boxed(Vector3{4.0f, 2.0f, 0.0f})}, {"time", Boxed(0.05f)}, {"local", Boxed(c.local)}}));
        children.push_back(child);
    }
    // Cases, children and tweens share one index, so all three lists have to be filled in the same
    // order.
    std::vector<TweenEngine*> tweens;
    for (GameObject* child : children)
        tweens.push_back(StartedOn(child));
    for (int frame = 0; frame < 5; ++frame)
    {
        // The positions are taken before the frame runs, as the step overwrites them and they
        // could not be recovered for the comparison with poseBefore.
        std::vector<Vector3> before;
        for (GameObject* child : children)
            before.push_back(Position(child));
        TweenFrame();
        for (size_t i = 0; i < children.size(); ++i)
        {
            // A tween that ended in an earlier frame has no poses left to read. The two checks
            // after the loop cover where its object came to rest.
            if (!Alive(tweens[i]))
                continue;
            EXPECT_TRUE(SameVector(before[i], tweens[i]->poseBefore)) << cases[i].name << " " << frame;
            EXPECT_TRUE(SameVector(Position(children[i]), tweens[i]->poseAfter)) << cases[i].name << " " << frame;
        }
    }
    EXPECT_TRUE(SameVector(Vector3{4.0f, 2.0f, 0.0f}, Position(children[0])));
    EXPECT_TRUE(SameVector(Vector3{4.0f, 2.0f, 0.0f}, TransformOf(children[1])->get_localPosition()));
}

// The mere presence of a position entry decides: a boxed Vector2 is not usable as the end, yet it
// still keeps the x entry from being read. The end therefore stays equal to the start.
TEST_F(MoveTweenTest, APositionOfAnotherKindKeepsTheStartAndHidesTheComponents)
{
    GameObject* object = MakeObject();
    TransformOf(object)->set_position(Vector3{1.0f, 2.0f, 3.0f});
    const VantoEngine::Vector2 flat{9.0f, 9.0f};
    TweenEngine::TranslateTo(
        object,
        Table({{"position", scriptrt::ValueBox(VantoEngine::Vector2::StaticClass(), &flat)}, {"x", Boxed(9.0f)}}));
    TweenEngine* tween = StartedOn(object);
    EXPECT_TRUE(SameVector(Vector3{1.0f, 2.0f, 3.0f}, Targets(tween)[1]));
    TweenFrames(3);
    EXPECT_TRUE(Alive(tween)); // it runs its second without moving
    EXPECT_TRUE(SameVector(Vector3{1.0f, 2.0f, 3.0f}, Position(object)));

    // With a usable position the x entry is passed over as well, so the end has x 4 and not 9.
    GameObject* other = MakeObject("Other");
    TweenEngine::TranslateTo(other, Table({{"position", Boxed(Vector3{4.0f, 4.0f, 4.0f})}, {"x", Boxed(9.0f)}}));
    EXPECT_TRUE(SameVector(Vector3{4.0f, 4.0f, 4.0f}, Targets(StartedOn(other))[1]));
}

// The amount is added to the start, (1, 1, 1) + (4, 8, -2) = (5, 9, -1), and the x entry of 100
// plays no part. Under the linear ease the first frame after the start adds a quarter of the
// amount, (1, 2, -0.5).
TEST_F(MoveTweenTest, AMoveByTakesTheAmountOverTheComponentsAndMovesByWhatEachStepGains)
{
    GameObject* object = MakeObject();
    TransformOf(object)->set_position(Vector3{1.0f, 1.0f, 1.0f});
    TweenEngine::TranslateOffset(object, Table({{"amount", Boxed(Vector3{4.0f, 8.0f, -2.0f})},
                                                {"x", Boxed(100.0f)},
                                                {"space", Text("world")},
                                                {"ease", Text("linear")}}));
    TweenEngine* tween = StartedOn(object);
    const std::vector<Vector3> targets = Targets(tween);
    // The five entries include the value reached by the previous step and the starting angles,
    // which a move by an offset needs and a move to a point does not.
    ASSERT_EQ(5u, targets.size());
    EXPECT_TRUE(SameVector(Vector3{5.0f, 9.0f, -1.0f}, targets[1]));
    TweenFrame();
    EXPECT_TRUE(SameVector(Vector3{2.0f, 3.0f, 0.5f}, Position(object))); // a quarter of the way
    TweenFrames(3);
    EXPECT_TRUE(SameVector(Vector3{5.0f, 9.0f, -1.0f}, Position(object)));

    // TranslateFactor adds its components too: z goes from 0 to 2, where a multiplication would
    // have left it at 0. Components that are not named add nothing.
    GameObject* byComponents = MakeObject("Components");
    TweenEngine::TranslateFactor(byComponents, Table({{"z", Boxed(2.0f)}, {"space", Text("world")}}));
    EXPECT_TRUE(SameVector(Vector3{0.0f, 0.0f, 2.0f}, Targets(StartedOn(byComponents))[1]));
}

// While a look target turns the object, a move in self space keeps to the line it started on.
TEST_F(MoveTweenTest, AMoveByInSelfSpaceIgnoresTheTurnTowardsItsLookTarget)
{
    // No space entry is given, so the move runs in self space. The look target lies off to the
    // side, so a move that followed the current rotation would drift away from the z axis.
    GameObject* object = MakeObject();
    TweenEngine::TranslateOffset(object, Table({{"amount", Boxed(Vector3{0.0f, 0.0f, 8.0f})},
                                                {"look_target", Boxed(Vector3{20.0f, 0.0f, 0.0f})},
                                                {"ease", Text("linear")}}));
    TweenFrames(6);
    EXPECT_TRUE(NearVector(Vector3{0.0f, 0.0f, 8.0f}, Position(object), 1e-4f));
    EXPECT_GT(TransformOf(object)->get_eulerAngles().y, 10.0f); // it did turn
}

TEST_F(MoveTweenTest, AMoveFacingItsDirectionLooksAtItsEnd)
{
    // The end lies straight behind an object that faces along positive z, so facing it means a
    // turn of 180 degrees about y. The margin of 5 degrees accepts a turn that is not quite
    // complete.
    GameObject* object = MakeObject();
    TweenEngine::TranslateTo(object,
                             Table({{"position", Boxed(Vector3{0.0f, 0.0f, -6.0f})}, {"face_direction", Boxed(true)}}));
    TweenEngine* tween = StartedOn(object);
    EXPECT_TRUE(SameVector(Vector3{0.0f, 0.0f, -6.0f}, LookTarget(tween)));
    TweenFrames(4);
    EXPECT_NEAR(180.0f, TransformOf(object)->get_eulerAngles().y, 5.0f);
}

// One start position and the control point count it must lead to: the three path points, two
// made-up ends, and one more when the object's own position is put in front.
struct PathControlCase
{
    const char* name;
    Vector3 start;
    bool fromCurrentFalse;
    size_t controlPoints;
};

TEST_F(MoveTweenTest, APathStartingAwayFromTheObjectGainsTheObjectsPositionUnlessFromCurrentIsFalse)
{
    // A start only 1e-6 from the first point counts as equal to it, so nothing is added and the
    // count stays 3 + 2 = 5. The start at x = -4 gives 6, unless from_current is false.
    const PathControlCase cases[] = {
        {"on the path", {0.0f, 0.0f, 0.0f}, false, 5},
        {"within the equality", {0.0f, 1e-6f, 0.0f}, false, 5},
        {"away", {-4.0f, 0.0f, 0.0f}, false, 6},
        {"away, not from current", {-4.0f, 0.0f, 0.0f}, true, 5},
    };
    for (const PathControlCase& entry : cases)
    {
        GameObject* object = MakeObject(entry.name);
        TransformOf(object)->set_position(entry.start);
        scriptrt::Hashtable* table = Table(
            {{"path", Points({{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 0.0f}})}, {"ease", Text("linear")}});
        if (entry.fromCurrentFalse)
            table->Add(scriptrt::StringNew("from_current"), Boxed(false));
        TweenEngine::TranslateTo(object, table);
        TweenEngine* tween = StartedOn(object);
        const std::vector<Vector3> targets = Targets(tween);
        ASSERT_EQ(entry.controlPoints, targets.size()) << entry.name;
        // Entry 0 is the made-up end, so the curve really begins at entry 1: the object's position
        // if it was added, otherwise the first point of the path.
        EXPECT_TRUE(SameVector(entry.controlPoints == 6 ? entry.start : Vector3{}, targets[1])) << entry.name;
        ASSERT_NE(nullptr, tween->pathSpline) << entry.name;
        EXPECT_NE(tween->vectorTargets, tween->pathSpline->points) << entry.name; // its own copy
        // Whatever the start, the object must finish on the last given point and not on the
        // made-up one after it.
        TweenFrames(5);
        EXPECT_TRUE(SameVector(Vector3{4.0f, 4.0f, 0.0f}, Position(object))) << entry.name;
    }
}

// The transforms are read when the move starts, after its delay: a point that moves meanwhile is
// followed where it stands then.
TEST_F(MoveTweenTest, ATransformPathIsFollowedThroughTheWorldPositionsItsTransformsHaveAtTheStart)
{
    // The object starts at the origin, where the first point stands too, so no position is added.
    // The four entries are a made-up end, the two points and another made-up end, which puts the
    // moved point at index 2.
    auto* path = scriptrt::NewArray<VantoEngine::Transform*>(2);
    const Vector3 positions[] = {{0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 0.0f}};
    for (size_t i = 0; i < 2; ++i)
    {
        (*path)[i] = TransformOf(MakeObject("Point"));
        (*path)[i]->set_position(positions[i]);
    }
    GameObject* object = MakeObject();
    TweenEngine::TranslateTo(object, Table({{"path", path}, {"delay", Boxed(0.5f)}, {"ease", Text("linear")}}));
    (*path)[1]->set_position(Vector3{8.0f, 4.0f, 0.0f});
    TweenFrames(3); // the wait, then the start and the first step
    TweenEngine* tween = object->GetComponent<TweenEngine>();
    ASSERT_TRUE(tween->isRunning);
    EXPECT_TRUE(SameVector(Vector3{8.0f, 4.0f, 0.0f}, Target(tween, 2)));
    TweenFrames(5);
    EXPECT_TRUE(SameVector(Vector3{8.0f, 4.0f, 0.0f}, Position(object)));
}

// The object's position at the origin is put in front, so the first and last inner points coincide
// and the ends wrap: entry 0 is the point before the last, entry 5 the one after the first.
// Mirrored ends would be (-4, 0, 0) and (-4, -4, 0) instead.
TEST_F(MoveTweenTest, APathEndingWhereTheMoveBeginsIsClosed)
{
    GameObject* object = MakeObject();
    TweenEngine::TranslateTo(object,
                             Table({{"path", Points({{4.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}})}}));
    const std::vector<Vector3> targets = Targets(StartedOn(object));
    ASSERT_EQ(6u, targets.size());
    EXPECT_TRUE(SameVector(Vector3{4.0f, 4.0f, 0.0f}, targets[0]));
    EXPECT_TRUE(SameVector(Vector3{4.0f, 0.0f, 0.0f}, targets[5]));
}

// Collinear points at equal spacing make a straight curve, whose measured length is exact to floats:
// the control points run from -2.5 to 7.5, so speed 2 gives 5 seconds.
TEST_F(MoveTweenTest, ASpeedSetsTheDurationFromTheMeasuredCurveOrTheDistance)
{
    GameObject* alongPath = MakeObject("Path");
    TweenEngine::TranslateTo(alongPath,
                             Table({{"path", Points({{0.0f, 0.0f, 0.0f}, {2.5f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}})},
                                    {"speed", Boxed(2.0f)}}));
    // The 5 units between the given points alone would give 2.5 seconds; the made-up ends add 2.5
    // units on each side.
    EXPECT_NEAR(5.0f, StartedOn(alongPath)->duration, 1e-4f);

    // The distance from the origin is the square root of 36 + 64, which is 10, and at speed 2 that
    // takes 5 seconds.
    GameObject* toPoint = MakeObject("Point");
    TweenEngine::TranslateTo(toPoint, Table({{"position", Boxed(Vector3{0.0f, 6.0f, 8.0f})}, {"speed", Boxed(2.0f)}}));
    EXPECT_EQ(5.0f, StartedOn(toPoint)->duration);
    // No way to go at speed 0, and a negative speed, arrive at once rather than end on the start or never.
    GameObject* standing = MakeObject("Standing");
    TweenEngine::TranslateTo(standing, Table({{"position", Boxed(Vector3{})}, {"speed", Boxed(0.0f)}}));
    GameObject* backwards = MakeObject("Backwards");
    TweenEngine::TranslateTo(backwards,
                             Table({{"position", Boxed(Vector3{0.0f, 6.0f, 8.0f})}, {"speed", Boxed(-2.0f)}}));
    // The components are fetched before the frames run, because afterwards the objects no longer
    // have them.
    TweenEngine* standingTween = standing->GetComponent<TweenEngine>();
    TweenEngine* backwardsTween = backwards->GetComponent<TweenEngine>();
    TweenFrames(2);
    EXPECT_FALSE(Alive(standingTween));
    EXPECT_FALSE(Alive(backwardsTween));
    EXPECT_TRUE(SameVector(Vector3{0.0f, 6.0f, 8.0f}, Position(backwards)));
}

TEST_F(MoveTweenTest, APathStepLooksAheadAlongThePathAndHoldsAnOvershootingCurveAtTheEnds)
{
    // One array can serve several moves, since the preparation copies a vector path before it
    // builds anything from it.
    scriptrt::TypedArray<Vector3>* path = Points({{0.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, {8.0f, 8.0f, 0.0f}});
    GameObject* object = MakeObject();
    TweenEngine::TranslateTo(object, Table({{"path", path}, {"ease", Text("linear")}}));
    TweenEngine* tween = StartedOn(object);
    const float lookAhead = 0.1f * Game::kTweenDefaults.lookAhead; // of the percentage, 0 at the first step
    EXPECT_TRUE(SameVector(tween->pathSpline->PointAt(lookAhead), LookTarget(tween)));
    GameObject* farAhead = MakeObject("FarAhead");
    // An entry of 1 looks ahead by 0.1 of the curve, so look_ahead is scaled by a tenth before it
    // is added to the percentage.
    TweenEngine::TranslateTo(farAhead, Table({{"path", path}, {"ease", Text("linear")}, {"look_ahead", Boxed(1.0f)}}));
    TweenEngine* ahead = StartedOn(farAhead);
    EXPECT_TRUE(SameVector(ahead->pathSpline->PointAt(0.1f), LookTarget(ahead)));

    // BackOut passes 1 before it settles: the path move stands on its last point meanwhile, a move to a
    // point goes beyond it.
    GameObject* overshooting = MakeObject("Overshooting");
    TweenEngine::TranslateTo(overshooting, Table({{"path", path}, {"ease", Text("BackOut")}}));
    GameObject* beyond = MakeObject("Beyond");
    TweenEngine::TranslateTo(beyond,
                             Table({{"position", Boxed(Vector3{8.0f, 0.0f, 0.0f})}, {"ease", Text("BackOut")}}));
    TweenFrames(4); // the last of them applies 0.75
    EXPECT_TRUE(SameVector(Vector3{8.0f, 8.0f, 0.0f}, Position(overshooting)));
    EXPECT_GT(Position(beyond).x, 8.0f);
    // The point looked at is held at the end of the curve as well, so it coincides with the
    // object's last position.
    EXPECT_TRUE(SameVector(Vector3{8.0f, 8.0f, 0.0f}, LookTarget(overshooting->GetComponent<TweenEngine>())));
}

TEST_F(MoveTweenTest, APathOfOnePointLogsAndGoesAndPathsOfOtherKindsEndTheStart)
{
    {
        // The capture lives only in this block, so its count is not mixed with the errors provoked
        // below.
        LogCapture log;
        GameObject* single = MakeObject("Single");
        TweenEngine::TranslateTo(single, Table({{"path", Points({{1.0f, 0.0f, 0.0f}})}}));
        // Preparation carries on after it has asked for the tween's disposal, so the targets are
        // still built and can be read here. The tween is gone after the next frame.
        TweenEngine* tween = StartedOn(single);
        EXPECT_EQ(1u, Logged(log, Game::Keys::kTweenPathOfOnePointText));
        EXPECT_EQ(4u, tween->vectorTargets->Length()); // built from that point and the object
        TweenFrame();
        EXPECT_FALSE(Alive(tween));
        EXPECT_EQ(0, RegistryCount());
    }

    // Each path fails at a different place: a null or a single point is not an array of a known
    // kind, an array without points fails when its first element is read, and a null transform
    // fails when its position is wanted.
    const struct
    {
        const char* name;
        scriptrt::ManagedObject* path;
        const char* error;
    } cases[] = {
        {"nothing", nullptr, "InvalidCastException"},
        {"a point", Boxed(Vector3{}), "InvalidCastException"},
        {"no points", Points({}), "IndexOutOfRangeException"},
        {"an empty slot", scriptrt::NewArray<VantoEngine::Transform*>(2), "NullReferenceException"},
    };
    for (const auto& entry : cases)
    {
        // A fresh capture for each case keeps an error logged by one from satisfying the check of
        // the next.
        LogCapture errors;
        GameObject* object = MakeObject(entry.name);
        TweenEngine::TranslateTo(object, Table({{"path", entry.path}}));
        TweenEngine* failed = StartedOn(object);
        // The error ends the start before the tween is marked as running or given a step function,
        // so later frames have nothing to apply.
        EXPECT_FALSE(failed->isRunning) << entry.name;
        EXPECT_EQ(nullptr, failed->applyFunction) << entry.name;
        bool named = false;
        // The error name is searched for inside the text, as a message may hold more than the
        // name.
        for (const LogCapture::Message& message : errors.Messages())
            named = named || message.text.find(entry.error) != std::string::npos;
        EXPECT_TRUE(named) << entry.name;
    }
}
} // namespace movetweentests
