// The transform through the API against the engine's natives: relative moves and turns, looking at a
// target and walking the children.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Objects/GameObject.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"

namespace transformapitests
{
using scriptingapitests::Raised;
using scriptrt::StringNew;
using VantoEngine::Quaternion;
using VantoEngine::Space;
using VantoEngine::Transform;
using VantoEngine::Vector3;

// An absolute bound, compared with each vector component on its own and with the dot product of
// two rotations.
constexpr float kTransformTolerance = 1e-4f;

void ExpectNear(Vector3 expected, Vector3 actual)
{
    EXPECT_NEAR(expected.x, actual.x, kTransformTolerance);
    EXPECT_NEAR(expected.y, actual.y, kTransformTolerance);
    EXPECT_NEAR(expected.z, actual.z, kTransformTolerance);
}

// Equal as rotations: q and -q turn alike.
void ExpectSameRotation(Quaternion expected, Quaternion actual)
{
    // For unit quaternions the dot product is the cosine of half the angle between the two turns,
    // so this bound is looser than the one on vectors: 0.9999 corresponds to a half angle of about
    // 0.8 degrees, and rotations up to roughly 1.6 degrees apart still pass.
    EXPECT_NEAR(1.0f, std::fabs(Quaternion::Dot(expected, actual)), kTransformTolerance)
        << expected.x << " " << expected.y << " " << expected.z << " " << expected.w << " vs " << actual.x << " "
        << actual.y << " " << actual.z << " " << actual.w;
}

class TransformApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    TransformApiTest() : ScriptingApiEngineTest("TransformApiTests.dll") {}

    // The transform of a new game object, destroyed after the test.
    Transform* Make(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(StringNew(name));
        // Track is handed the engine's own object, so the API object's native pointer is cast to
        // ::GameObject, the global class and not the VantoEngine one.
        Track(*static_cast<::GameObject*>(made->GetNativePtr()));
        return made->get_transform();
    }

    // A parent turned and moved so that its own axes are not the world's.
    Transform* MakeTurnedChild()
    {
        Transform* parent = Make("Parent");
        parent->set_position(Vector3{1.0f, 2.0f, 3.0f});
        parent->set_rotation(Quaternion::Euler(10.0f, 70.0f, -25.0f));
        Transform* child = Make("Child");
        child->SetParent(parent, false);
        // Set after parenting, so that it counts from the turned parent's axes and the child's
        // local and world rotations differ.
        child->set_localRotation(Quaternion::Euler(30.0f, -40.0f, 15.0f));
        return child;
    }
};

TEST_F(TransformApiTest, RotateInOwnAxesMultipliesOnTheRightOfTheLocalRotation)
{
    Transform* child = MakeTurnedChild();
    const Quaternion before = child->get_localRotation();
    child->Rotate(Vector3{20.0f, 5.0f, -60.0f}, Space::Self);
    // Both sides are local rotations, so the parent's turn plays no part: a turn about the own
    // axes is the old local rotation times the new turn.
    ExpectSameRotation(before * Quaternion::Euler(20.0f, 5.0f, -60.0f), child->get_localRotation());

    // The child has already turned once, so the second check needs a fresh baseline.
    const Quaternion again = child->get_localRotation();
    child->Rotate(7.0f, 8.0f, 9.0f); // the short forms turn in own axes
    ExpectSameRotation(again * Quaternion::Euler(7.0f, 8.0f, 9.0f), child->get_localRotation());
}

TEST_F(TransformApiTest, RotateInWorldAxesMultipliesOnTheLeftOfTheRotation)
{
    Transform* child = MakeTurnedChild();
    const Quaternion before = child->get_rotation();
    child->Rotate(Vector3{20.0f, 5.0f, -60.0f}, Space::World);
    // Compared in world space, because under a turned parent the same turn is no plain product on
    // the local rotation.
    ExpectSameRotation(Quaternion::Euler(20.0f, 5.0f, -60.0f) * before, child->get_rotation());

    // A space value that is neither is taken as world axes.
    const Quaternion again = child->get_rotation();
    child->Rotate(0.0f, 90.0f, 0.0f, static_cast<Space>(7));
    ExpectSameRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f) * again, child->get_rotation());
}

TEST_F(TransformApiTest, TranslateMovesAlongWorldAxesOrTheTransformsOwnDirections)
{
    Transform* child = MakeTurnedChild();
    const Vector3 step{1.0f, -2.0f, 0.5f};

    const Vector3 start = child->get_position();
    child->Translate(step, Space::World);
    ExpectNear(start + step, child->get_position());

    // Moving does not turn the child, so this one world-space vector serves both own-axes checks
    // below.
    const Vector3 own = child->TransformDirection(step);
    EXPECT_GT(Vector3::Distance(own, step), 0.5f); // the fixture's axes really differ from the world's
    const Vector3 middle = child->get_position();
    child->Translate(step, Space::Self);
    ExpectNear(middle + own, child->get_position());

    // A space value that is neither is taken as own axes.
    const Vector3 last = child->get_position();
    // Rotate takes the same 7 as world axes. The two fallbacks are opposite, so code that reads
    // the enum cannot share one default between them.
    child->Translate(step, static_cast<Space>(7));
    ExpectNear(last + own, child->get_position());
}

TEST_F(TransformApiTest, DirectionsAndEulerAnglesFollowTheRotation)
{
    Transform* transform = Make("Turned");
    transform->set_eulerAngles(Vector3{0.0f, 90.0f, 0.0f});
    // A quarter turn about y carries z onto x, and x onto minus z; y is the axis and stays put.
    ExpectNear(Vector3{1.0f, 0.0f, 0.0f}, transform->get_forward());
    ExpectNear(Vector3{0.0f, 0.0f, -1.0f}, transform->get_right());
    ExpectNear(Vector3{0.0f, 1.0f, 0.0f}, transform->get_up());
    ExpectNear(Vector3{0.0f, 90.0f, 0.0f}, transform->get_eulerAngles());

    // The vector has length 3, yet the forward read back has length 1: only the direction counts.
    // Facing minus z is a half turn about y, and with no parent the local angles are the world
    // ones.
    transform->set_forward(Vector3{0.0f, 0.0f, -3.0f});
    ExpectNear(Vector3{0.0f, 0.0f, -1.0f}, transform->get_forward());
    ExpectNear(Vector3{0.0f, 180.0f, 0.0f}, transform->get_localEulerAngles());

    transform->set_localScale(Vector3{2.0f, 3.0f, 4.0f});
    ExpectNear(Vector3{2.0f, 3.0f, 4.0f}, transform->get_lossyScale());
    // Directions ignore scale. The half turn takes (0, 0, 1) to (0, 0, -1), and the factor 4
    // outside the call gives -4; had the z scale of 4 been applied as well, the result would be
    // -16.
    ExpectNear(Vector3{0.0f, 0.0f, -4.0f}, transform->TransformDirection(0.0f, 0.0f, 1.0f) * 4.0f);
    // Points do take the scale: (1, 1, 1) becomes (2, 3, 4), then (-2, 3, -4) after the half turn,
    // before the position is added. The inverse has to undo all three steps.
    ExpectNear(Vector3{1.0f, 1.0f, 1.0f},
               transform->InverseTransformPoint(transform->TransformPoint(1.0f, 1.0f, 1.0f)));
    const VantoEngine::Matrix4x4 toWorld = transform->get_localToWorldMatrix();
    // The matrix and the point call must agree on the order of scale, turn and move.
    ExpectNear(transform->TransformPoint(Vector3{1.0f, 2.0f, 3.0f}), toWorld.MultiplyPoint(Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(TransformApiTest, LookAtATransformUsesTheWorldUpAndADeadTargetChangesNothing)
{
    Transform* looker = Make("Looker");
    Transform* target = Make("Target");
    target->set_position(Vector3{5.0f, 0.0f, 0.0f});
    looker->LookAt(target);
    ExpectNear(Vector3{1.0f, 0.0f, 0.0f}, looker->get_forward());
    ExpectNear(Vector3{0.0f, 1.0f, 0.0f}, looker->get_up());

    const Quaternion before = looker->get_rotation();
    // Moved before it is destroyed, so that a look which still followed the target would swing the
    // looker from x to minus z and fail the last check.
    target->set_position(Vector3{0.0f, 0.0f, -5.0f});
    VantoEngine::Object::DestroyImmediate(target->get_gameObject());
    looker->LookAt(target);
    // A null target is ignored like a destroyed one, and the up vector passed with it must not
    // roll the looker either.
    looker->LookAt(nullptr, Vector3{0.0f, 0.0f, 1.0f});
    ExpectSameRotation(before, looker->get_rotation());
}

TEST_F(TransformApiTest, EnumeratingWalksTheChildrenAndReadsTheCountAtEveryStep)
{
    Transform* parent = Make("Parent");
    Transform::ChildEnumerator* empty = parent->GetEnumerator();
    EXPECT_FALSE(empty->MoveNext());

    Transform* first = Make("First");
    first->set_parent(parent);
    // A new enumerator starts at index -1, so the first MoveNext lands on child 0.
    Transform::ChildEnumerator* children = parent->GetEnumerator();
    ASSERT_TRUE(children->MoveNext());
    EXPECT_EQ(first, children->get_Current());
    Transform* second = Make("Second"); // added during the walk: still reached
    second->SetParent(parent);
    ASSERT_TRUE(children->MoveNext());
    EXPECT_EQ(second, children->get_Current());
    EXPECT_FALSE(children->MoveNext());
    EXPECT_NE("nothing raised", Raised([&] { children->get_Current(); })); // past the end: the engine reports it

    // Reset only puts the index back to -1, which lets the same enumerator walk the children
    // again, now both of them from the start.
    children->Reset();
    std::vector<scriptrt::ManagedObject*> walked;
    while (children->MoveNext())
        walked.push_back(children->get_Current());
    // Children come in the order they were attached, which is also why the second one has sibling
    // index 1 below.
    EXPECT_EQ((std::vector<scriptrt::ManagedObject*>{first, second}), walked);
    EXPECT_EQ(parent, first->get_parent());
    EXPECT_EQ(second, parent->FindChild(StringNew("Second")));
    EXPECT_EQ(1, second->GetSiblingIndex());
    second->SetAsFirstSibling();
    EXPECT_EQ(second, parent->GetChild(0));
    EXPECT_TRUE(first->IsChildOf(parent));
    // The parent has no parent of its own, so it is the root.
    EXPECT_EQ(parent, first->get_root());
    parent->DetachChildren();
    EXPECT_EQ(0, parent->get_childCount());
}

TEST_F(TransformApiTest, AnEnumeratorWithoutATransformRaisesTheNullReferenceError)
{
    Transform::ChildEnumerator* orphan = Transform::ChildEnumerator::New(nullptr);
    // A missing transform is an error and not an empty walk: MoveNext must raise where it could
    // have returned false. The check looks for the exception's name inside the raised text.
    EXPECT_NE(std::string::npos, Raised([&] { orphan->MoveNext(); }).find("NullReferenceException"));
    EXPECT_NE(std::string::npos, Raised([&] { orphan->get_Current(); }).find("NullReferenceException"));
}
} // namespace transformapitests
