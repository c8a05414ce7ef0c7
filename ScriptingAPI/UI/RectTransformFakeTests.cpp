// Rect transforms over a fake native rect transform (anchors, pivot, size delta, anchored position and
// the size of the parent rectangle it is laid out in, plus a world pose and a hierarchy): the
// scripting side's corner, offset, edge and size arithmetic, the screen-point conversions, layout
// mirroring and swapping, the reapply event and the parent warning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace recttransformfaketests
{
using scriptingapifakes::s_FakeEngine;
using scriptrt::TypedArray;
using VantoEngine::Quaternion;
using VantoEngine::Rect;
using VantoEngine::RectTransform;
using VantoEngine::RectTransformUtility;
using VantoEngine::Transform;
using VantoEngine::Vector2;
using VantoEngine::Vector3;
using Edge = RectTransform::Edge;
using Axis = RectTransform::Axis;

// The state behind one transform handle, whose m_NativePtr points at it. The fake natives below
// read and change these fields, while tests also set them directly to arrange a case; a direct
// assignment leaves no entry in the write record.
struct RectTransformFake
{
    std::string name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    // The centre by default, so a rectangle of size (100, 50) starts at (-50, -25) unless a test
    // sets another pivot.
    Vector2 pivot{0.5f, 0.5f};
    // Independent of the parent link below: linking a parent does not change this fake's own
    // rectangle, and RectTransformFakeRect reads this size without looking at the parent.
    Vector2 parentSize; // the rectangle the anchors are relative to
    Vector3 localPosition;
    // World position, stored apart from localPosition. Neither follows the other or the parent, so
    // a test that needs both sets both.
    Vector3 position;
    Quaternion rotation = Quaternion::get_identity();
    Transform* parent = nullptr;
    // Room for four children per parent; AddChild fills the slots from the front without checking
    // the limit.
    Transform* children[4] = {};
    int32_t childCount = 0;
};

// Static storage: the managed references in it are roots of the collector.
RectTransformFake s_RectTransformFakes[6];
// Filled by the five Vector2 setters alone. Changes of the local position or the parent leave no
// entry, so tests can compare the whole list exactly.
std::vector<std::string> s_RectTransformFakeWrites; // "name.property", in order

// The handle must have been made over a fake: a dead handle has nothing to dereference here, so
// code under test has to sort it out before it reaches one of these natives.
RectTransformFake& RectTransformFakeOf(Transform* self)
{
    return *static_cast<RectTransformFake*>(self->m_NativePtr);
}

// The field is a template argument, so every property gets a plain function of its own whose
// address can be registered as an internal call, with no captured state.
template <Vector2 RectTransformFake::*Field> void RectTransformFakeGet(Transform* self, Vector2* out)
{
    *out = RectTransformFakeOf(self).*Field;
}
// The write is recorded even when the value equals the stored one, so the list shows the calls
// made and not the values changed.
template <Vector2 RectTransformFake::*Field, const char* kName>
void RectTransformFakeSet(Transform* self, const Vector2* value)
{
    RectTransformFakeOf(self).*Field = *value;
    s_RectTransformFakeWrites.push_back(RectTransformFakeOf(self).name + "." + kName);
}
// Named arrays with static storage, because a string literal cannot itself be a template argument.
constexpr char kRectTransformFakeAnchorMin[] = "anchorMin";
constexpr char kRectTransformFakeAnchorMax[] = "anchorMax";
constexpr char kRectTransformFakeAnchoredPosition[] = "anchoredPosition";
constexpr char kRectTransformFakeSizeDelta[] = "sizeDelta";
constexpr char kRectTransformFakePivot[] = "pivot";

// The native layout: the anchors span part of the parent rectangle, the size delta adds to it, and the
// rectangle lies around the pivot.
void RectTransformFakeRect(Transform* self, Rect* out)
{
    const RectTransformFake& fake = RectTransformFakeOf(self);
    // With a parent size of (400, 300), anchors (0, 0) to (1, 1) and no size delta the size is 400
    // x 300, and the central pivot puts the minimum corner at (-200, -150). Equal anchors leave
    // the size delta alone as the size. The anchored position plays no part, since the rectangle
    // is in the transform's own space.
    const Vector2 size = Vector2::Scale(fake.parentSize, fake.anchorMax - fake.anchorMin) + fake.sizeDelta;
    *out = Rect::New(-fake.pivot.x * size.x, -fake.pivot.y * size.y, size.x, size.y);
}
void RectTransformFakeGetLocalPosition(Transform* self, Vector3* out)
{
    *out = RectTransformFakeOf(self).localPosition;
}
void RectTransformFakeSetLocalPosition(Transform* self, const Vector3* value)
{
    RectTransformFakeOf(self).localPosition = *value;
}
void RectTransformFakeGetPosition(Transform* self, Vector3* out)
{
    *out = RectTransformFakeOf(self).position;
}
void RectTransformFakeGetRotation(Transform* self, Quaternion* out)
{
    *out = RectTransformFakeOf(self).rotation;
}
void RectTransformFakeTransformPoint(Transform* self, const Vector3* point, Vector3* out)
{
    // Rotates about the origin first and then moves; there is no scale. Unrotated at (10, 20, 5),
    // the local corner (-50, -25, 0) lands at (-40, -5, 5).
    const RectTransformFake& fake = RectTransformFakeOf(self);
    *out = fake.position + fake.rotation * *point;
}
void RectTransformFakeInverseTransformPoint(Transform* self, const Vector3* point, Vector3* out)
{
    // Undoes RectTransformFakeTransformPoint in the reverse order: the position comes off before
    // the rotation is turned back. Unrotated at (100, 50, 0), the world point (130, 60, 0) gives
    // (30, 10, 0).
    const RectTransformFake& fake = RectTransformFakeOf(self);
    // The conjugate equals the inverse for a unit quaternion only, so tests must store normalized
    // rotations.
    const Quaternion inverse{-fake.rotation.x, -fake.rotation.y, -fake.rotation.z, fake.rotation.w};
    *out = inverse * (*point - fake.position);
}
Transform* RectTransformFakeGetParent(Transform* self)
{
    return RectTransformFakeOf(self).parent;
}
// Stores the upward link alone; the child lists of the old and new parents stay as they were.
// AddChild is what links both ways.
void RectTransformFakeSetParent(Transform* self, Transform* parent)
{
    RectTransformFakeOf(self).parent = parent;
}
int32_t RectTransformFakeChildCount(Transform* self)
{
    return RectTransformFakeOf(self).childCount;
}
// The index is not checked and must lie below childCount; the slots after that are null.
Transform* RectTransformFakeGetChild(Transform* self, int32_t index)
{
    return RectTransformFakeOf(self).children[index];
}

// One "handler:driven" entry per handler run, in the order they ran.
std::vector<std::string> s_RectTransformFakeHeard;
// The first parameter is the object bound when the delegate is made, here a string. One function
// can therefore serve as several handlers that the record tells apart.
void RectTransformFakeReapply(scriptrt::ManagedObject* name, RectTransform* driven)
{
    s_RectTransformFakeHeard.push_back(scriptrt::StringToUTF8(static_cast<scriptrt::String*>(name)) + ":" +
                                       RectTransformFakeOf(driven).name);
}

// Connects the scripting side to the fakes above and hands them out from the fixed array. Tests
// act through the API handle, then check the fake's fields, the write record or the fake engine's
// logs.
class RectTransformFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        // The base setup goes first, so the natives and hooks below are installed on top of
        // whatever it prepares.
        ScriptingApiFakeTest::SetUp();
        // Taking the function as auto lets one helper accept all the signatures, but the cast to
        // void* erases them. The compiler cannot check that a fake matches the signature its name
        // is called with, so a change to either must be made to both.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        using Fake = RectTransformFake;
        add("VantoEngine.RectTransform::INTERNAL_get_rect", &RectTransformFakeRect);
        add("VantoEngine.RectTransform::INTERNAL_get_anchorMin", &RectTransformFakeGet<&Fake::anchorMin>);
        add("VantoEngine.RectTransform::INTERNAL_get_anchorMax", &RectTransformFakeGet<&Fake::anchorMax>);
        add("VantoEngine.RectTransform::INTERNAL_get_anchoredPosition", &RectTransformFakeGet<&Fake::anchoredPosition>);
        add("VantoEngine.RectTransform::INTERNAL_get_sizeDelta", &RectTransformFakeGet<&Fake::sizeDelta>);
        add("VantoEngine.RectTransform::INTERNAL_get_pivot", &RectTransformFakeGet<&Fake::pivot>);
        add("VantoEngine.RectTransform::INTERNAL_set_anchorMin",
            &RectTransformFakeSet<&Fake::anchorMin, kRectTransformFakeAnchorMin>);
        add("VantoEngine.RectTransform::INTERNAL_set_anchorMax",
            &RectTransformFakeSet<&Fake::anchorMax, kRectTransformFakeAnchorMax>);
        add("VantoEngine.RectTransform::INTERNAL_set_anchoredPosition",
            &RectTransformFakeSet<&Fake::anchoredPosition, kRectTransformFakeAnchoredPosition>);
        add("VantoEngine.RectTransform::INTERNAL_set_sizeDelta",
            &RectTransformFakeSet<&Fake::sizeDelta, kRectTransformFakeSizeDelta>);
        add("VantoEngine.RectTransform::INTERNAL_set_pivot",
            &RectTransformFakeSet<&Fake::pivot, kRectTransformFakePivot>);
        add("VantoEngine.Transform::INTERNAL_get_localPosition", &RectTransformFakeGetLocalPosition);
        add("VantoEngine.Transform::INTERNAL_set_localPosition", &RectTransformFakeSetLocalPosition);
        add("VantoEngine.Transform::INTERNAL_get_position", &RectTransformFakeGetPosition);
        add("VantoEngine.Transform::INTERNAL_get_rotation", &RectTransformFakeGetRotation);
        add("VantoEngine.Transform::INTERNAL_CALL_TransformPoint", &RectTransformFakeTransformPoint);
        add("VantoEngine.Transform::INTERNAL_CALL_InverseTransformPoint", &RectTransformFakeInverseTransformPoint);
        add("VantoEngine.Transform::get_parentInternal", &RectTransformFakeGetParent);
        add("VantoEngine.Transform::set_parentInternal", &RectTransformFakeSetParent);
        // Children are reached through these two hooks of the fake engine, while the parent goes
        // through the internal calls registered above.
        scriptingapifakes::s_FakeEngine.transformChildCount = &RectTransformFakeChildCount;
        scriptingapifakes::s_FakeEngine.transformGetChild = &RectTransformFakeGetChild;
        // The fakes have static storage and outlive a test, so values left from an earlier one are
        // wiped here.
        for (RectTransformFake& fake : s_RectTransformFakes)
            fake = RectTransformFake{};
        s_RectTransformFakeWrites.clear();
        s_RectTransformFakeHeard.clear();
        m_Used = 0;
    }
    void TearDown() override
    {
        // Drops the parent and child references before the base teardown; being collector roots,
        // they would otherwise keep those transforms reachable after the test.
        for (RectTransformFake& fake : s_RectTransformFakes)
            fake = RectTransformFake{};
        ScriptingApiFakeTest::TearDown();
    }
    // A live handle of `T` over the next fake, named for the call records.
    template <class T = RectTransform> T* Make(const char* name)
    {
        // Takes the next of six fakes and does not give it back until the next test, so one test
        // can make at most six live handles. The five rows of the inset test use five.
        RectTransformFake& fake = s_RectTransformFakes[m_Used++];
        fake.name = name;
        return Handle<T>(&fake);
    }
    static void AddChild(Transform* parent, Transform* child)
    {
        // Links both ways for a live child. A dead child has no fake to hold a parent, so it is
        // entered in the list only, which is how a test puts a dead entry among the children.
        RectTransformFake& fake = RectTransformFakeOf(parent);
        fake.children[fake.childCount++] = child;
        if (child->m_NativePtr != nullptr)
            RectTransformFakeOf(child).parent = parent;
    }

    size_t m_Used = 0;
};

// Compares with the float tolerance of EXPECT_FLOAT_EQ, a few units in the last place, as rotated
// or summed values need not be exact.
void RectTransformFakeExpectVector(Vector3 expected, Vector3 actual, const std::string& where)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << where;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << where;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << where;
}

TEST_F(RectTransformFakeTest, LocalCornersRunClockwiseFromTheLowerLeft)
{
    RectTransform* rect = Make("rect");
    RectTransformFakeOf(rect).sizeDelta = {100.0f, 50.0f}; // with pivot (0.5, 0.5): (-50, -25, 100, 50)
    // Two elements longer than needed, with marker values in 4 and 5 that must survive: the
    // methods fill the first four and leave a longer array's tail alone.
    TypedArray<Vector3>* corners = scriptrt::NewArray<Vector3>(6);
    (*corners)[4] = {7.0f, 7.0f, 7.0f};
    (*corners)[5] = {8.0f, 8.0f, 8.0f};
    rect->GetLocalCorners(corners);
    const Vector3 expected[] = {{-50.0f, -25.0f, 0.0f}, {-50.0f, 25.0f, 0.0f}, {50.0f, 25.0f, 0.0f},
                                {50.0f, -25.0f, 0.0f},  {7.0f, 7.0f, 7.0f},    {8.0f, 8.0f, 8.0f}};
    for (size_t i = 0; i < 6; ++i)
        RectTransformFakeExpectVector(expected[i], (*corners)[i], "corner " + std::to_string(i));
    EXPECT_TRUE(s_FakeEngine.logs.empty());

    // Without rotation the world corners are the local ones plus this position: (-50, -25, 0)
    // becomes (-40, -5, 5) and (50, 25, 0) becomes (60, 45, 5).
    RectTransformFakeOf(rect).position = {10.0f, 20.0f, 5.0f};
    rect->GetWorldCorners(corners);
    RectTransformFakeExpectVector({-40.0f, -5.0f, 5.0f}, (*corners)[0], "world corner 0");
    RectTransformFakeExpectVector({60.0f, 45.0f, 5.0f}, (*corners)[2], "world corner 2");
    RectTransformFakeExpectVector({7.0f, 7.0f, 7.0f}, (*corners)[4], "world corner 4");
}

// A short or null array logs one error, each method its own, and is left as it was.
TEST_F(RectTransformFakeTest, AShortCornerArrayLogsAnErrorAndStaysUntouched)
{
    RectTransform* rect = Make("rect");
    RectTransformFakeOf(rect).sizeDelta = {100.0f, 50.0f};
    TypedArray<Vector3>* three = scriptrt::NewArray<Vector3>(3);
    (*three)[0] = {1.0f, 2.0f, 3.0f};
    // The order of these four calls fixes the log indices used below: 0 and 2 come from
    // GetLocalCorners, 1 and 3 from GetWorldCorners.
    rect->GetLocalCorners(three);
    rect->GetWorldCorners(three);
    rect->GetLocalCorners(nullptr);
    rect->GetWorldCorners(nullptr);
    RectTransformFakeExpectVector({1.0f, 2.0f, 3.0f}, (*three)[0], "untouched");
    RectTransformFakeExpectVector({0.0f, 0.0f, 0.0f}, (*three)[2], "untouched");
    ASSERT_EQ(4u, s_FakeEngine.logs.size());
    for (const scriptingapifakes::FakeLogEntry& entry : s_FakeEngine.logs)
        EXPECT_EQ(0, entry.logType);
    // The text depends on the method and not on the cause: local and world differ, while a short
    // and a null array give GetLocalCorners the same message.
    EXPECT_NE(s_FakeEngine.logs[0].text, s_FakeEngine.logs[1].text);
    EXPECT_EQ(s_FakeEngine.logs[0].text, s_FakeEngine.logs[2].text);
}

TEST_F(RectTransformFakeTest, InsetAndSizeFromEachEdge)
{
    struct Row
    {
        Edge edge;
        float inset, size, pivot;
        // The anchor is expected in both anchorMin and anchorMax. From a minimum edge the anchored
        // position is inset + size * pivot: Left gives 5 + 20 * 0.25 = 10. From a maximum edge it
        // is -inset - size * (1 - pivot): Right gives -5 - 20 * 0.75 = -20, and Top with pivot 0
        // gives -0 - 100 * 1 = -100.
        float anchor, anchored;
    };
    const Row rows[] = {
        {Edge::Top, 10.0f, 40.0f, 0.5f, 1.0f, -30.0f},  {Edge::Bottom, 10.0f, 40.0f, 0.5f, 0.0f, 30.0f},
        {Edge::Left, 5.0f, 20.0f, 0.25f, 0.0f, 10.0f},  {Edge::Right, 5.0f, 20.0f, 0.25f, 1.0f, -20.0f},
        {Edge::Top, 0.0f, 100.0f, 0.0f, 1.0f, -100.0f},
    };
    for (const Row& row : rows)
    {
        RectTransform* rect = Make("rect");
        RectTransformFake& fake = RectTransformFakeOf(rect);
        // Starting values that differ from the expected results, so that both a missed write on
        // the edge's axis and a stray one on the other axis show up.
        fake.anchorMin = {0.3f, 0.3f};
        fake.anchorMax = {0.6f, 0.6f};
        fake.sizeDelta = {7.0f, 7.0f};
        fake.anchoredPosition = {9.0f, 9.0f};
        fake.pivot = {row.pivot, row.pivot};
        rect->SetInsetAndSizeFromEdge(row.edge, row.inset, row.size);
        // Top and Bottom work on y, which is item 1; Left and Right on x, item 0.
        const int32_t axis = row.edge == Edge::Top || row.edge == Edge::Bottom ? 1 : 0;
        const std::string where = "edge " + std::to_string(static_cast<int32_t>(row.edge));
        EXPECT_EQ(row.anchor, fake.anchorMin.get_Item(axis)) << where;
        EXPECT_EQ(row.anchor, fake.anchorMax.get_Item(axis)) << where;
        EXPECT_EQ(row.size, fake.sizeDelta.get_Item(axis)) << where;
        EXPECT_EQ(row.anchored, fake.anchoredPosition.get_Item(axis)) << where;
        // The other axis is kept.
        EXPECT_EQ(0.3f, fake.anchorMin.get_Item(1 - axis)) << where;
        EXPECT_EQ(0.6f, fake.anchorMax.get_Item(1 - axis)) << where;
        EXPECT_EQ(7.0f, fake.sizeDelta.get_Item(1 - axis)) << where;
        EXPECT_EQ(9.0f, fake.anchoredPosition.get_Item(1 - axis)) << where;
    }
}

// The size delta is the size less the anchors' share of the parent rectangle; without a live parent
// that is exactly a rect transform the share is nothing.
TEST_F(RectTransformFakeTest, SizeWithCurrentAnchorsAgainstTheParentRectangle)
{
    RectTransform* parent = Make("parent");
    // This is the size the parent itself is laid out in. The child's own parentSize stays zero, so
    // a correct result can only come from asking the parent for its rectangle.
    RectTransformFakeOf(parent).parentSize = {400.0f, 300.0f};
    RectTransformFakeOf(parent).anchorMax = {1.0f, 1.0f}; // its rect is 400 x 300
    RectTransform* rect = Make("rect");
    RectTransformFake& fake = RectTransformFakeOf(rect);
    // The anchors span half of the parent's width and none of its height.
    fake.anchorMin = {0.25f, 0.5f};
    fake.anchorMax = {0.75f, 0.5f};
    fake.sizeDelta = {1.0f, 2.0f};

    fake.parent = parent;
    // The anchors already supply 400 * 0.5 = 200 of the width, so the size delta becomes 200 - 200
    // = 0, and y keeps its 2.
    rect->SetSizeWithCurrentAnchors(Axis::Horizontal, 200.0f);
    EXPECT_EQ(0.0f, fake.sizeDelta.x);
    EXPECT_EQ(2.0f, fake.sizeDelta.y);
    rect->SetSizeWithCurrentAnchors(Axis::Vertical, 60.0f);
    EXPECT_EQ(60.0f, fake.sizeDelta.y); // no vertical span

    Transform* plain = Make<Transform>("plain");
    // A handle without a fake behind it, standing for a destroyed parent. It has the right type,
    // so this case tests liveness, where the plain transform tests the type.
    RectTransform* dead = Handle<RectTransform>();
    for (Transform* other : {static_cast<Transform*>(nullptr), plain, static_cast<Transform*>(dead)})
    {
        fake.parent = other;
        // Set again on every pass, or the 200 left by the previous parent would satisfy the check
        // without a write.
        fake.sizeDelta = {1.0f, 2.0f};
        rect->SetSizeWithCurrentAnchors(Axis::Horizontal, 200.0f);
        // With no usable parent the share is 0 * 0.5 = 0, so the size delta is the full 200.
        EXPECT_EQ(200.0f, fake.sizeDelta.x);
    }
}

// Moving one corner keeps the other where it was.
TEST_F(RectTransformFakeTest, OffsetsMoveOneCornerAndKeepTheOther)
{
    RectTransform* rect = Make("rect");
    RectTransformFake& fake = RectTransformFakeOf(rect);
    // Assigns the fields directly, so the write record holds nothing but what the offset setters
    // do. It gives a lower left of (10 - 100 * 0.25, 20 - 40 * 0.75) = (-15, -10) and an upper
    // right of (85, 30).
    const auto reset = [&]
    {
        fake.anchoredPosition = {10.0f, 20.0f};
        fake.sizeDelta = {100.0f, 40.0f};
        fake.pivot = {0.25f, 0.75f};
    };
    // The two corners are worked out here from the stored fields, independently of the API's
    // arithmetic. They are relative to the anchors, which is why the anchors do not appear.
    const auto lowerLeft = [&] { return fake.anchoredPosition - Vector2::Scale(fake.sizeDelta, fake.pivot); };
    const auto upperRight = [&]
    { return fake.anchoredPosition + Vector2::Scale(fake.sizeDelta, Vector2::get_one() - fake.pivot); };

    reset();
    const Vector2 keptMax = upperRight();
    // The size grows to (85 + 30, 30 + 20) = (115, 50), and the anchored position must follow to
    // (-30 + 115 * 0.25, -20 + 50 * 0.75) = (-1.25, 17.5). Changing the size alone would move both
    // corners, because it grows around the pivot.
    rect->set_offsetMin({-30.0f, -20.0f});
    EXPECT_FLOAT_EQ(-30.0f, lowerLeft().x);
    EXPECT_FLOAT_EQ(-20.0f, lowerLeft().y);
    EXPECT_FLOAT_EQ(keptMax.x, upperRight().x);
    EXPECT_FLOAT_EQ(keptMax.y, upperRight().y);

    reset();
    const Vector2 keptMin = lowerLeft();
    // From the lower left (-15, -10) the size becomes (135, 60) and the anchored position (18.75,
    // 35).
    rect->set_offsetMax({120.0f, 50.0f});
    EXPECT_FLOAT_EQ(120.0f, upperRight().x);
    EXPECT_FLOAT_EQ(50.0f, upperRight().y);
    EXPECT_FLOAT_EQ(keptMin.x, lowerLeft().x);
    EXPECT_FLOAT_EQ(keptMin.y, lowerLeft().y);
    // Each writes the size delta before the anchored position.
    EXPECT_EQ((std::vector<std::string>{"rect.sizeDelta", "rect.anchoredPosition", "rect.sizeDelta",
                                        "rect.anchoredPosition"}),
              s_RectTransformFakeWrites);
}

TEST_F(RectTransformFakeTest, AnchoredPositionAndDepthKeepsTheLocalXAndY)
{
    RectTransform* rect = Make("rect");
    RectTransformFakeOf(rect).localPosition = {7.0f, 8.0f, 9.0f};
    // The x and y go to the anchored position and the z to the local position. The fake does not
    // derive one from the other, so the local 7 and 8 show that just z was replaced.
    rect->SetAnchoredPositionAndDepth({3.0f, 4.0f, 5.0f});
    EXPECT_EQ(3.0f, RectTransformFakeOf(rect).anchoredPosition.x);
    EXPECT_EQ(4.0f, RectTransformFakeOf(rect).anchoredPosition.y);
    RectTransformFakeExpectVector({7.0f, 8.0f, 5.0f}, RectTransformFakeOf(rect).localPosition, "local");
}

TEST_F(RectTransformFakeTest, ScreenPointsMeetTheRectanglesPlane)
{
    RectTransform* rect = Make("rect");
    RectTransformFakeOf(rect).position = {100.0f, 50.0f, 0.0f};
    // Non-zero to start with, so that the zero written by a failed conversion further down can be
    // told from an output left alone.
    Vector2 local{9.0f, 9.0f};
    // Without a camera the ray starts at (130, 60, -100) and runs along +z. It meets the plane z =
    // 0 at (130, 60, 0), which is (30, 10) from the rectangle's position.
    EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {130.0f, 60.0f}, nullptr, &local));
    EXPECT_FLOAT_EQ(30.0f, local.x);
    EXPECT_FLOAT_EQ(10.0f, local.y);

    // Turned 90 degrees about y: the ray runs along the plane.
    RectTransformFakeOf(rect).rotation = {0.0f, 0.707106769f, 0.0f, 0.707106769f};
    Vector3 world{9.0f, 9.0f, 9.0f};
    // The plane's normal now points along x, at right angles to the ray's direction, so there is
    // no single meeting point: the call returns false and zeroes the output.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, {130.0f, 60.0f}, nullptr, &world));
    RectTransformFakeExpectVector({0.0f, 0.0f, 0.0f}, world, "world");
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {130.0f, 60.0f}, nullptr, &local));
    EXPECT_EQ(0.0f, local.x);
    EXPECT_EQ(0.0f, local.y);

    // Behind the ray's start (it starts at z -100).
    RectTransformFakeOf(rect).rotation = Quaternion::get_identity();
    RectTransformFakeOf(rect).position = {0.0f, 0.0f, -150.0f};
    // The plane z = -150 lies 50 behind the start at z = -100, and a hit at a negative distance
    // does not count.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, {1.0f, 1.0f}, nullptr, &world));

    const VantoEngine::Ray ray = RectTransformUtility::ScreenPointToRay(nullptr, {3.0f, 4.0f});
    RectTransformFakeExpectVector({3.0f, 4.0f, -100.0f}, ray.m_Origin, "ray origin");
    RectTransformFakeExpectVector({0.0f, 0.0f, 1.0f}, ray.m_Direction, "ray direction");
    // Without a camera the world x and y are the screen point and z is dropped.
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(nullptr, {5.0f, 6.0f, 7.0f});
    EXPECT_EQ(5.0f, screen.x);
    EXPECT_EQ(6.0f, screen.y);
}

TEST_F(RectTransformFakeTest, MirroringOnAnAxis)
{
    RectTransform* rect = Make("rect");
    RectTransformFake& fake = RectTransformFakeOf(rect);
    fake.pivot = {0.2f, 0.4f};
    fake.anchorMin = {0.1f, 0.2f};
    fake.anchorMax = {0.3f, 0.8f};
    fake.anchoredPosition = {15.0f, 25.0f};

    // The third argument keeps the positioning: the pivot is mirrored, 1 - 0.2 = 0.8, and the
    // anchors and anchored position are not even written.
    RectTransformUtility::MirrorLayoutOnAxis(rect, 0, true, false);
    EXPECT_FLOAT_EQ(0.8f, fake.pivot.x);
    EXPECT_EQ(std::vector<std::string>{"rect.pivot"}, s_RectTransformFakeWrites); // nothing else

    // Mirrors the pivot back to 0.2, and now the rest too. The anchors trade places as they flip,
    // min = 1 - 0.3 = 0.7 and max = 1 - 0.1 = 0.9, which keeps min below max. The anchored x
    // changes sign, and y is untouched because the axis is 0.
    RectTransformUtility::MirrorLayoutOnAxis(rect, 0, false, false);
    EXPECT_FLOAT_EQ(0.2f, fake.pivot.x);
    EXPECT_FLOAT_EQ(0.7f, fake.anchorMin.x);
    EXPECT_FLOAT_EQ(0.9f, fake.anchorMax.x);
    EXPECT_EQ(-15.0f, fake.anchoredPosition.x);
    EXPECT_EQ(0.2f, fake.anchorMin.y);
    EXPECT_EQ(0.8f, fake.anchorMax.y);
    EXPECT_EQ(25.0f, fake.anchoredPosition.y);

    s_RectTransformFakeWrites.clear();
    RectTransformUtility::MirrorLayoutOnAxis(nullptr, 0, false, true);
    // A null and a dead rectangle are both ignored, even with recursion asked for.
    RectTransformUtility::MirrorLayoutOnAxis(Handle<RectTransform>(), 0, false, true); // dead
    EXPECT_TRUE(s_RectTransformFakeWrites.empty());
}

// Children first, never keeping their positioning; children that are not rect transforms are skipped.
TEST_F(RectTransformFakeTest, RecursiveLayoutChangesReachRectTransformChildrenFirst)
{
    RectTransform* parent = Make("parent");
    RectTransform* child = Make("child");
    Transform* plain = Make<Transform>("plain");
    RectTransform* grandchild = Make("grandchild");
    // Three kinds of child under one parent: a live rect transform with a child of its own, a
    // plain transform and a dead handle. The last two must be passed over without ending the walk.
    AddChild(parent, child);
    AddChild(parent, plain);
    AddChild(parent, Handle<RectTransform>()); // dead
    AddChild(child, grandchild);

    // The keep-positioning flag holds for the rectangle named in the call. Its descendants also
    // get their anchored position and anchors mirrored, so the parent has one write where each
    // descendant has four.
    RectTransformUtility::MirrorLayoutOnAxis(parent, 1, true, true);
    EXPECT_EQ((std::vector<std::string>{"grandchild.pivot", "grandchild.anchoredPosition", "grandchild.anchorMin",
                                        "grandchild.anchorMax", "child.pivot", "child.anchoredPosition",
                                        "child.anchorMin", "child.anchorMax", "parent.pivot"}),
              s_RectTransformFakeWrites);

    s_RectTransformFakeWrites.clear();
    RectTransformFakeOf(child).sizeDelta = {10.0f, 20.0f};
    RectTransformFakeOf(child).anchorMax = {0.25f, 1.0f};
    // Swapping also exchanges the size delta, even where the positioning is kept, so the parent
    // has two writes here. For the child (10, 20) becomes (20, 10) and the anchor maximum (0.25,
    // 1) becomes (1, 0.25).
    RectTransformUtility::SwapLayoutAxes(parent, true, true);
    EXPECT_EQ((std::vector<std::string>{"grandchild.pivot", "grandchild.sizeDelta", "grandchild.anchoredPosition",
                                        "grandchild.anchorMin", "grandchild.anchorMax", "child.pivot",
                                        "child.sizeDelta", "child.anchoredPosition", "child.anchorMin",
                                        "child.anchorMax", "parent.pivot", "parent.sizeDelta"}),
              s_RectTransformFakeWrites);
    EXPECT_EQ(20.0f, RectTransformFakeOf(child).sizeDelta.x);
    EXPECT_EQ(0.25f, RectTransformFakeOf(child).anchorMax.y);
}

TEST_F(RectTransformFakeTest, ReapplyDrivenPropertiesReachesItsSubscribersInOrder)
{
    RectTransform* driven = Make("driven");
    // Raising the event with no subscriber must be harmless, so this comes before the first add.
    RectTransform::SendReapplyDrivenProperties(driven); // none: nothing happens
    using Reapply = RectTransform::ReapplyDrivenProperties;
    auto* first = static_cast<Reapply*>(scriptrt::DelegateFromFunction<&RectTransformFakeReapply>(
        Reapply::StaticClass(), scriptrt::StringNew("first")));
    auto* second = static_cast<Reapply*>(scriptrt::DelegateFromFunction<&RectTransformFakeReapply>(
        Reapply::StaticClass(), scriptrt::StringNew("second")));
    // The event is static and shared by the whole program, so the test removes both handlers again
    // before it ends.
    RectTransform::add_reapplyDrivenProperties(first);
    RectTransform::add_reapplyDrivenProperties(second);
    RectTransform::SendReapplyDrivenProperties(driven);
    RectTransform::remove_reapplyDrivenProperties(first);
    RectTransform::SendReapplyDrivenProperties(driven);
    RectTransform::remove_reapplyDrivenProperties(second);
    RectTransform::SendReapplyDrivenProperties(driven);
    // The first send reaches both handlers, the second just the one left, and the third, with none
    // left, adds nothing.
    EXPECT_EQ((std::vector<std::string>{"first:driven", "second:driven", "second:driven"}), s_RectTransformFakeHeard);
}

// Setting the parent property of a rect transform warns (with the transform as context) and still sets it;
// a plain transform's does not warn.
TEST_F(RectTransformFakeTest, TheParentPropertyOfARectTransformWarns)
{
    RectTransform* rect = Make("rect");
    Transform* plain = Make<Transform>("plain");
    RectTransform* parent = Make("parent");
    // The plain transform goes first, while the log is still empty. Its parent is a rect
    // transform, so this also shows that the warning depends on the child's type and not the
    // parent's.
    plain->set_parent(parent);
    EXPECT_TRUE(s_FakeEngine.logs.empty());
    rect->set_parent(parent);
    ASSERT_EQ(1u, s_FakeEngine.logs.size());
    // Type 2 is the warning, as opposed to the 0 of the corner array errors.
    EXPECT_EQ(2, s_FakeEngine.logs[0].logType);
    EXPECT_EQ(rect, s_FakeEngine.logs[0].context);
    EXPECT_NE(std::string::npos, s_FakeEngine.logs[0].text.find("RectTransform"));
    // The warning does not stop the assignment: the link is checked in the fake and then read back
    // through the API.
    EXPECT_EQ(parent, RectTransformFakeOf(rect).parent);
    EXPECT_EQ(parent, rect->get_parent());
}
} // namespace recttransformfaketests
