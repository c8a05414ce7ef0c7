#include <gtest/gtest.h>

#include <string>

#include "Runtime/ObjectUtility/ObjectBindingsTestSupport.h"

namespace
{
using namespace objbindtests;

using GetChildCall = ScriptingObject*(ScriptingObject*, int32_t);
using VectorGetter = void(ScriptingObject*, Vector3f*);
using VectorSetter = void(ScriptingObject*, const Vector3f*);
using QuaternionGetter = void(ScriptingObject*, Quaternionf*);
using LookAtCall = void(ScriptingObject*, const Vector3f*, const Vector3f*);
using DirectionCall = void(ScriptingObject*, const Vector3f*, Vector3f*);

class TransformBindingsTest : public ObjectBindingsTestBase
{
protected:
    static Vector3f Get(const char* name, Transform& transform)
    {
        Vector3f value;
        Native<VectorGetter>(name)(WrapperOf(transform), &value);
        return value;
    }
    static void Set(const char* name, Transform& transform, const Vector3f& value)
    {
        Native<VectorSetter>(name)(WrapperOf(transform), &value);
    }
};

TEST_F(TransformBindingsTest, GetChildAcceptsOnlyIndicesInsideTheChildList)
{
    Transform& parent = Make("Parent");
    Transform* children[3] = {&Make("A", &parent), &Make("B", &parent), &Make("C", &parent)};
    auto* getChild = Native<GetChildCall>("VantoEngine.Transform::GetChild");
    EXPECT_EQ(3, Native<int32_t(ScriptingObject*)>("VantoEngine.Transform::get_childCount")(WrapperOf(parent)));

    struct Case
    {
        int32_t index;
        Transform* expected;
    };
    const Case cases[] = {{-1, nullptr}, {0, children[0]}, {2, children[2]}, {3, nullptr}, {1000, nullptr}};
    for (const Case& c : cases)
    {
        ScriptingObject* result = nullptr;
        const std::string raised = Raised([&] { result = getChild(WrapperOf(parent), c.index); });
        if (c.expected == nullptr)
            EXPECT_EQ("VantoEngine.VantoException: Transform child out of bounds", raised) << c.index;
        else
            EXPECT_EQ(WrapperOf(c.expected), result) << c.index;
    }
}

TEST_F(TransformBindingsTest, SiblingOrderClampsToTheLastPlaceAndIgnoresRoots)
{
    Transform& parent = Make("Parent");
    Transform& a = Make("A", &parent);
    Transform& b = Make("B", &parent);
    Transform& c = Make("C", &parent);
    auto* setIndex = Native<void(ScriptingObject*, int32_t)>("VantoEngine.Transform::SetSiblingIndex");
    auto* getIndex = Native<int32_t(ScriptingObject*)>("VantoEngine.Transform::GetSiblingIndex");

    setIndex(WrapperOf(a), 1000);
    EXPECT_EQ(&a, &parent.GetChild(2));
    Native<void(ScriptingObject*)>("VantoEngine.Transform::SetAsFirstSibling")(WrapperOf(c));
    EXPECT_EQ(0, getIndex(WrapperOf(c)));
    Native<void(ScriptingObject*)>("VantoEngine.Transform::SetAsLastSibling")(WrapperOf(c));
    EXPECT_EQ(2, getIndex(WrapperOf(c)));
    EXPECT_EQ(&b, &parent.GetChild(0));
    // The block's list follows the children's order.
    EXPECT_EQ(b.GetNodeIndex(), parent.GetHierarchy()->nextIndices[parent.GetNodeIndex()]);

    setIndex(WrapperOf(parent), 5);
    EXPECT_EQ(0, getIndex(WrapperOf(parent)));
}

TEST_F(TransformBindingsTest, LookAtTurnsTheZAxisOntoTheTarget)
{
    Transform& eye = Make("Eye");
    eye.SetLocalPosition(Vector3f(1, 1, 1));
    const Quaternionf tilted(0.0f, 0.38268343f, 0.0f, 0.92387953f);
    eye.SetLocalRotation(tilted);
    auto* lookAt = Native<LookAtCall>("VantoEngine.Transform::INTERNAL_CALL_LookAt");
    auto* direction = Native<DirectionCall>("VantoEngine.Transform::INTERNAL_CALL_TransformDirection");
    const Vector3f up(0, 1, 0);
    const Vector3f forward(0, 0, 1);

    // At its own position nothing changes.
    const Vector3f own(1, 1, 1);
    lookAt(WrapperOf(eye), &own, &up);
    Quaternionf rotation;
    Native<QuaternionGetter>("VantoEngine.Transform::INTERNAL_get_rotation")(WrapperOf(eye), &rotation);
    EXPECT_FLOAT_EQ(tilted.y, rotation.y);
    EXPECT_FLOAT_EQ(tilted.w, rotation.w);

    struct Case
    {
        Vector3f target;
        Vector3f expectedForward;
    };
    const Case cases[] = {
        {Vector3f(1, 1, 5), Vector3f(0, 0, 1)},
        {Vector3f(-3, 1, 1), Vector3f(-1, 0, 0)},
        {Vector3f(1, 9, 1), Vector3f(0, 1, 0)},   // along up
        {Vector3f(1, -2, 1), Vector3f(0, -1, 0)}, // against up
    };
    for (const Case& c : cases)
    {
        lookAt(WrapperOf(eye), &c.target, &up);
        Vector3f turned;
        direction(WrapperOf(eye), &forward, &turned);
        ExpectNearVector(c.expectedForward, turned);
    }
}

TEST_F(TransformBindingsTest, ReparentingKeepsLocalOrWorldValuesAsAsked)
{
    Transform& parent = Make("Parent");
    parent.SetLocalPosition(Vector3f(10, 0, 0));
    Transform& local = Make("Local", &parent);
    Transform& world = Make("World", &parent);
    local.SetLocalPosition(Vector3f(1, 2, 3));
    world.SetLocalPosition(Vector3f(1, 2, 3));

    Native<void(ScriptingObject*, ScriptingObject*, bool)>("VantoEngine.Transform::SetParent")(WrapperOf(local),
                                                                                               nullptr, false);
    Native<void(ScriptingObject*, ScriptingObject*)>("VantoEngine.Transform::set_parentInternal")(WrapperOf(world),
                                                                                                  nullptr);
    EXPECT_EQ(nullptr, Native<ScriptingObject*(ScriptingObject*)>("VantoEngine.Transform::get_parentInternal")(
                           WrapperOf(local)));
    ExpectNearVector(Vector3f(1, 2, 3), Get("VantoEngine.Transform::INTERNAL_get_localPosition", local));
    ExpectNearVector(Vector3f(11, 2, 3), Get("VantoEngine.Transform::INTERNAL_get_position", world));

    Native<void(ScriptingObject*, ScriptingObject*)>("VantoEngine.Transform::set_parentInternal")(WrapperOf(world),
                                                                                                  WrapperOf(parent));
    EXPECT_EQ(WrapperOf(parent),
              Native<ScriptingObject*(ScriptingObject*)>("VantoEngine.Transform::get_root")(WrapperOf(world)));
    auto* isChildOf = Native<bool(ScriptingObject*, ScriptingObject*)>("VantoEngine.Transform::IsChildOf");
    EXPECT_TRUE(isChildOf(WrapperOf(world), WrapperOf(parent)));
    EXPECT_FALSE(isChildOf(WrapperOf(local), WrapperOf(parent)));
    EXPECT_EQ("System.NullReferenceException: ", Raised([&] { isChildOf(WrapperOf(world), nullptr); }));
}

TEST_F(TransformBindingsTest, PositionsTravelThroughOutStructures)
{
    Transform& parent = Make("Parent");
    parent.SetLocalPosition(Vector3f(0, 5, 0));
    parent.SetLocalScale(Vector3f(2, 2, 2));
    Transform& child = Make("Child", &parent);

    Set("VantoEngine.Transform::INTERNAL_set_position", child, Vector3f(4, 5, 0));
    ExpectNearVector(Vector3f(2, 0, 0), Get("VantoEngine.Transform::INTERNAL_get_localPosition", child));
    ExpectNearVector(Vector3f(2, 2, 2), Get("VantoEngine.Transform::INTERNAL_get_lossyScale", child));
    Set("VantoEngine.Transform::INTERNAL_set_localScale", child, Vector3f(3, 3, 3));
    ExpectNearVector(Vector3f(6, 6, 6), Get("VantoEngine.Transform::INTERNAL_get_lossyScale", child));

    Matrix4x4f matrix;
    Native<void(ScriptingObject*, Matrix4x4f*)>("VantoEngine.Transform::INTERNAL_get_localToWorldMatrix")(
        WrapperOf(child), &matrix);
    const Matrix4x4f expected = child.GetLocalToWorldMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected.m_Data[i], matrix.m_Data[i]) << i;

    const Vector3f point(1, 0, 0);
    Vector3f moved;
    Native<DirectionCall>("VantoEngine.Transform::INTERNAL_CALL_TransformPoint")(WrapperOf(child), &point, &moved);
    ExpectNearVector(Vector3f(10, 5, 0), moved);
    Vector3f back;
    Native<DirectionCall>("VantoEngine.Transform::INTERNAL_CALL_InverseTransformPoint")(WrapperOf(child), &moved,
                                                                                        &back);
    ExpectNearVector(point, back);
}

// One call for the world position before, the write and the world position after: under a moved and
// scaled parent, a world write and a local one each give what the three separate calls give.
TEST_F(TransformBindingsTest, APositionSetBetweenReadsGivesTheWorldPositionsOnEitherSideOfTheWrite)
{
    using BetweenReadsCall = void(ScriptingObject*, const Vector3f*, bool, Vector3f*, Vector3f*);
    auto* setBetweenReads = Native<BetweenReadsCall>("VantoEngine.Transform::INTERNAL_CALL_SetPositionBetweenReads");
    Transform& parent = Make("Parent");
    parent.SetLocalPosition(Vector3f(0, 5, 0));
    parent.SetLocalScale(Vector3f(2, 2, 2));
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition(Vector3f(1, 0, 0));

    struct Case
    {
        bool local;
        Vector3f value;
        Vector3f worldAfter;
        Vector3f localAfter;
    };
    const Case cases[] = {{false, Vector3f(4, 5, 0), Vector3f(4, 5, 0), Vector3f(2, 0, 0)},
                          {true, Vector3f(3, 1, 0), Vector3f(6, 7, 0), Vector3f(3, 1, 0)}};
    for (const Case& c : cases)
    {
        const Vector3f expectedBefore = child.GetPosition();
        Vector3f before;
        Vector3f after;
        setBetweenReads(WrapperOf(child), &c.value, c.local, &before, &after);
        ExpectNearVector(expectedBefore, before);
        ExpectNearVector(c.worldAfter, after);
        ExpectNearVector(c.localAfter, child.GetLocalPosition());
        EXPECT_EQ(child.GetPosition(), after) << c.local;
    }

    ScriptingObject* gone = WrapperOf(CreateGameObject("Gone", {"Transform"}).QueryTransform());
    DestroyGameObjectHierarchy(*static_cast<Transform*>(ScriptingObjectToNativePtr(gone))->GetGameObjectPtr());
    const Vector3f value(1, 1, 1);
    Vector3f before;
    Vector3f after;
    EXPECT_EQ("System.NullReferenceException: ",
              Raised([&] { setBetweenReads(gone, &value, false, &before, &after); }));
}

TEST_F(TransformBindingsTest, DetachChildrenFreesEveryChildInOrderKeepingTheWorldPose)
{
    Transform& parent = Make("Parent");
    parent.SetLocalPosition(Vector3f(0, 0, 7));
    Transform& a = Make("A", &parent);
    Transform& b = Make("B", &parent);
    b.SetLocalPosition(Vector3f(1, 0, 0));

    Native<void(ScriptingObject*)>("VantoEngine.Transform::DetachChildren")(WrapperOf(parent));
    EXPECT_EQ(0u, parent.GetChildrenCount());
    EXPECT_EQ(nullptr, a.GetParent());
    ExpectNearVector(Vector3f(1, 0, 7), b.GetPosition());

    ScriptingObject* found = Native<ScriptingObject*(ScriptingObject*, ICallString)>("VantoEngine.Transform::Find")(
        WrapperOf(a), Text(".."));
    EXPECT_EQ(nullptr, found);
}

TEST_F(TransformBindingsTest, HasChangedIsReadAndCleared)
{
    Transform& transform = Make("Moved");
    auto* get = Native<bool(ScriptingObject*)>("VantoEngine.Transform::get_hasChanged");
    auto* set = Native<void(ScriptingObject*, bool)>("VantoEngine.Transform::set_hasChanged");
    set(WrapperOf(transform), false);
    EXPECT_FALSE(get(WrapperOf(transform)));
    Set("VantoEngine.Transform::INTERNAL_set_localPosition", transform, Vector3f(0, 1, 0));
    EXPECT_TRUE(get(WrapperOf(transform)));
}

TEST_F(TransformBindingsTest, EveryNativeRaisesForADestroyedSelf)
{
    ScriptingObject* gone = WrapperOf(CreateGameObject("Gone", {"Transform"}).QueryTransform());
    DestroyGameObjectHierarchy(*static_cast<Transform*>(ScriptingObjectToNativePtr(gone))->GetGameObjectPtr());
    Vector3f value;
    EXPECT_EQ("System.NullReferenceException: ",
              Raised([&] { Native<VectorGetter>("VantoEngine.Transform::INTERNAL_get_position")(gone, &value); }));
    EXPECT_EQ("System.NullReferenceException: ",
              Raised([&] { Native<int32_t(ScriptingObject*)>("VantoEngine.Transform::get_childCount")(gone); }));
}
} // namespace
