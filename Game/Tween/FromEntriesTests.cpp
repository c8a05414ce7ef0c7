// The from-entries and the fixed destinations: the start state set in the same frame and the tween back
// to where the object was, a face-from about one axis or without a target it can face, a destination
// transform read at the call, the start values that cause no jump, and the path that ends where the
// object stood.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenTestSupport.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace fromentriestests
{
using Game::TweenEngine;
using tweentestsupport::NearVector;
using tweentestsupport::SameVector;
using VantoEngine::GameObject;
using VantoEngine::Quaternion;
using VantoEngine::Vector3;

// Checks both ends of a from-entry: the state written during the call itself, read before any
// frame runs, and the state the launched tween leaves when its time is over. Each test places an
// object, calls an entry of TweenEngine, and then reads the transform or the arguments kept by the
// tween component. That component is gone once the tween ends, so whatever is read from it must be
// read before the closing frames. One test uses TranslateTo instead, to show when a destination
// transform is read.
class FromEntriesTest : public tweentestsupport::TweenFamilyTest
{
protected:
    // Comparing rotations by the angle between them avoids a false difference when one rotation is
    // written as two sets of Euler angles.
    static float Apart(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }
    // Returns the array the running tween holds, not the one the caller passed. The cast relies on
    // the path entry storing 3-vectors, which it does even when given transforms. The object must
    // still have its tween.
    static scriptrt::TypedArray<Vector3>* PathOf(GameObject* object)
    {
        return static_cast<scriptrt::TypedArray<Vector3>*>(
            object->GetComponent<TweenEngine>()->arguments->Get(scriptrt::StringNew("path")));
    }
};

TEST_F(FromEntriesTest, EachFromEntryPutsTheStartAtOnceAndEndsWhereTheObjectWas)
{
    struct Case
    {
        const char* name;
        std::function<void(GameObject*)> start;
        std::function<Vector3(GameObject*)> read;
        Vector3 startValue;
    };
    const std::vector<Case> cases = {
        {"translate",
         [](GameObject* o) {
             TweenEngine::TranslateFrom(o, Vector3{4.0f, 0.0f, 0.0f}, 1.0f);
         },
         [](GameObject* o) { return o->get_transform()->get_position(); }, Vector3{4.0f, 0.0f, 0.0f}},
        {"resize",
         [](GameObject* o) {
             TweenEngine::ResizeFrom(o, Vector3{3.0f, 3.0f, 3.0f}, 1.0f);
         },
         [](GameObject* o) { return o->get_transform()->get_localScale(); }, Vector3{3.0f, 3.0f, 3.0f}},
        {"turn",
         [](GameObject* o) {
             TweenEngine::TurnFrom(o, Vector3{0.0f, 90.0f, 0.0f}, 1.0f);
         },
         [](GameObject* o) { return o->get_transform()->get_eulerAngles(); }, Vector3{0.0f, 90.0f, 0.0f}},
    };
    for (const Case& entry : cases)
    {
        GameObject* object = MakeObject();
        TransformOf(object)->set_position(Vector3{1.0f, 0.0f, 0.0f});
        // Read before the entry starts, since the call overwrites the property at once; this is
        // also the value the tween must come back to.
        const Vector3 before = entry.read(object);
        entry.start(object);
        EXPECT_TRUE(NearVector(entry.startValue, entry.read(object), 1e-4f)) << entry.name << ": at once";
        // Fetched while the tween runs, so that its end can be checked on the pointer afterwards.
        TweenEngine* tween = object->GetComponent<TweenEngine>();
        TweenFrames(6);
        EXPECT_FALSE(Alive(tween)) << entry.name;
        EXPECT_TRUE(NearVector(before, entry.read(object), 1e-4f)) << entry.name;
    }
}

TEST_F(FromEntriesTest, AFaceFromAboutOneAxisTurnsThatAxisAloneAndRotatesBack)
{
    GameObject* object = MakeObject();
    TransformOf(object)->set_eulerAngles(Vector3{10.0f, 0.0f, 0.0f});
    // Looking at a point to the right and above would also pitch the object up by 45 degrees. With
    // "axis" set to y only the turned 90 is kept, and x and z return to their earlier 10 and 0.
    TweenEngine::FaceFrom(object, Table({{"look_target", Boxed(Vector3{5.0f, 5.0f, 0.0f})}, {"axis", Text("y")}}));
    const Vector3 turned = TransformOf(object)->get_eulerAngles();
    EXPECT_NEAR(10.0f, turned.x, 1e-3f);
    EXPECT_NEAR(90.0f, turned.y, 1e-3f);
    EXPECT_NEAR(0.0f, turned.z, 1e-3f);
    // A face-from has no tween type of its own: it stores the earlier angles under "rotation" and
    // launches a rotate.
    EXPECT_EQ("rotate", gametestsupport::Utf8(object->GetComponent<TweenEngine>()->type));
    TweenFrames(6);
    EXPECT_LT(Apart(Quaternion::Euler(10.0f, 0.0f, 0.0f), TransformOf(object)->get_rotation()), 0.01f);

    // A target it cannot face, an object, turns nothing and rotates to where it stands.
    GameObject* still = MakeObject("Still");
    // The look target's class must be exactly Transform or Vector3. A GameObject is neither and
    // its transform is not looked up, so LookAt is skipped, yet the rotate is launched all the
    // same.
    TweenEngine::FaceFrom(still, Table({{"look_target", MakeObject("Not a transform")}}));
    EXPECT_LT(Apart(Quaternion::get_identity(), TransformOf(still)->get_rotation()), 1e-3f);
    // The first object's tween has ended, so the one left is the tween of Still.
    EXPECT_EQ(1, RegistryCount());
}

TEST_F(FromEntriesTest, ADestinationTransformIsReadAtTheCall)
{
    GameObject* object = MakeObject();
    GameObject* marker = MakeObject("Marker");
    TransformOf(marker)->set_position(Vector3{2.0f, 0.0f, 0.0f});
    // The delay keeps the tween waiting while the marker moves on to 9, so a destination read only
    // when the movement starts would end there and not at 2.
    TweenEngine::TranslateTo(object, Table({{"position", TransformOf(marker)}, {"delay", Boxed(0.5f)}}));
    TransformOf(marker)->set_position(Vector3{9.0f, 0.0f, 0.0f});
    TweenFrames(10);
    EXPECT_TRUE(SameVector(Vector3{2.0f, 0.0f, 0.0f}, Position(object)));
}

TEST_F(FromEntriesTest, StartValuesOfAnotherKindCauseNoJumpAndASingleComponentMovesThatAxis)
{
    GameObject* object = MakeObject();
    TransformOf(object)->set_position(Vector3{1.0f, 2.0f, 3.0f});
    const VantoEngine::Vector2 flat{7.0f, 7.0f};
    // A Vector2 is neither a transform nor a 3-vector, so the start falls back to the present
    // position. As "position" is in the table, the single "x" is not consulted either, and the
    // object stays at 1 and does not jump to 9 or 7.
    TweenEngine::TranslateFrom(
        object,
        Table({{"position", scriptrt::ValueBox(VantoEngine::Vector2::StaticClass(), &flat)}, {"x", Boxed(9.0f)}}));
    EXPECT_TRUE(SameVector(Vector3{1.0f, 2.0f, 3.0f}, Position(object)));
    TweenEngine::Stop(object);

    GameObject* lifted = MakeObject("Lifted");
    // Without "position" the single components count: y = 5 is laid over the present position of
    // 0, 0, 0, and x and z stay.
    TweenEngine::TranslateFrom(lifted, Table({{"y", Boxed(5.0f)}}));
    EXPECT_TRUE(SameVector(Vector3{0.0f, 5.0f, 0.0f}, Position(lifted)));
}

TEST_F(FromEntriesTest, APathFromEndsWhereTheObjectStoodUnlessItEndsThereAlready)
{
    GameObject* object = MakeObject();
    TransformOf(object)->set_position(Vector3{1.0f, 0.0f, 0.0f});
    scriptrt::TypedArray<Vector3>* given = Points({{5.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 0.0f}});
    // The last point, 5, 5, 0, is not where the object stands, so a longer array is built with 1,
    // 0, 0 added as its third point. The object is then put on the first point.
    TweenEngine::TranslateFrom(object, Table({{"path", given}}));
    EXPECT_TRUE(SameVector(Vector3{5.0f, 0.0f, 0.0f}, Position(object)));
    // Must be fetched before the frames below, which end the tween.
    scriptrt::TypedArray<Vector3>* path = PathOf(object);
    ASSERT_EQ(3u, path->Length());
    EXPECT_TRUE(SameVector(Vector3{1.0f, 0.0f, 0.0f}, (*path)[2]));
    EXPECT_EQ(2u, given->Length()) << "the caller's array stays as it was";
    TweenFrames(6);
    EXPECT_TRUE(NearVector(Vector3{1.0f, 0.0f, 0.0f}, Position(object), 1e-4f));

    GameObject* home = MakeObject("Home");
    // Home stands at the origin, where this path already ends, so no point is added and the length
    // stays 2.
    TweenEngine::TranslateFrom(home, Table({{"path", Points({{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}})}}));
    EXPECT_EQ(2u, PathOf(home)->Length());
}

TEST_F(FromEntriesTest, ALocalTurnFromATransformTakesItsWorldAnglesAsLocalOnes)
{
    GameObject* parent = MakeObject("Parent");
    TransformOf(parent)->set_eulerAngles(Vector3{0.0f, 45.0f, 0.0f});
    GameObject* child = MakeObject("Child");
    TransformOf(child)->SetParent(TransformOf(parent));
    GameObject* model = MakeObject("Model");
    TransformOf(model)->set_eulerAngles(Vector3{0.0f, 30.0f, 0.0f});
    // The model's world angles are read whatever "local" says; the flag only decides how they are
    // written to the child. The 30 degrees become its local angle, and the parent's 45 add up to
    // 75 in the world.
    TweenEngine::TurnFrom(child, Table({{"rotation", TransformOf(model)}, {"local", Boxed(true)}}));
    EXPECT_NEAR(30.0f, TransformOf(child)->get_localEulerAngles().y, 1e-3f);
    EXPECT_NEAR(75.0f, TransformOf(child)->get_eulerAngles().y, 1e-3f);
}
} // namespace fromentriestests
