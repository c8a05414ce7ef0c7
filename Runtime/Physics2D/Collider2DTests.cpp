/*
 * Checks box colliders and their shared base against a live 2D world: shape geometry, choice of
 * body, when shapes are rebuilt or kept, and stored data. Tests mostly change one thing through
 * the public interface and then look at the resulting shapes, comparing shape pointers to tell a
 * kept shape from a rebuilt one. The storage tests at the end work on colliders without a game
 * object, which hold values but never build shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"
#include "Runtime/Physics2D/TestData/Physics2DWorldTestSupport.h"

namespace
{
using physics2dtests::Physics2DWorldTest;

class Collider2DTest : public Physics2DWorldTest
{
protected:
    // Reads the first shape without a check, so the collider must have one, and the cast holds
    // only for colliders that build polygons.
    static const b2PolygonShape& Polygon(const Collider2D& collider)
    {
        return static_cast<const b2PolygonShape&>(*collider.GetShapes()[0]->GetShape());
    }

    // Whether the polygon has a vertex at p (within 1e-4), in its body's frame.
    static bool HasVertex(const b2PolygonShape& polygon, const Vector2f& p)
    {
        for (int32_t i = 0; i < polygon.m_Count; ++i)
            if (CompareApproximately(FromSolver(polygon.m_Vertices[i]), p, 1e-4f))
                return true;
        return false;
    }
};

// The half size is (1, 0.5) and the offset 0.5, so local x runs from -0.5 to 1.5. The child's
// scale of 3 makes that -1.5 to 4.5, while y stays at -0.5 to 0.5.
TEST_F(Collider2DTest, AScaledBoxWithAnOffsetHasItsCornersInTheBodysFrame)
{
    GameObject& body = MakeObject("body");
    AddBody(body);
    GameObject& child = MakeObject("box", Vector3f::zero, body.QueryTransform(), Vector3f(3, 1, 1));
    BoxCollider2D& box = AddBox(child, Vector2f(2, 1));
    box.SetOffset(Vector2f(0.5f, 0));

    Vector2f corners[4];
    box.ComputeCorners(box.GetShapeMatrix(), corners);
    const Vector2f expected[4] = {{-1.5f, -0.5f}, {4.5f, -0.5f}, {4.5f, 0.5f}, {-1.5f, 0.5f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(CompareApproximately(expected[i], corners[i], 1e-5f)) << i;
    ASSERT_EQ(1u, box.GetShapes().size());
    const b2PolygonShape& polygon = Polygon(box);
    ASSERT_EQ(4, polygon.m_Count);
    // Vertices are looked up by position, so the test doesn't depend on the order in which the
    // solver keeps them.
    for (const Vector2f& corner : expected)
        EXPECT_TRUE(HasVertex(polygon, corner)) << corner.x << ", " << corner.y;
    EXPECT_EQ(body.QueryComponentByType(&TypeOf::Rigidbody2D), box.GetAttachedRigidbody(false));
    EXPECT_EQ(&box, box.GetShapes()[0]->m_UserData);
}

// The body's z turn is removed from the matrix, its tilt and the child's placement are kept.
TEST_F(Collider2DTest, TheShapeMatrixRemovesOnlyTheBodysTwist)
{
    GameObject& bodyObject = MakeObject("body", Vector3f(10, 20, 0));
    bodyObject.QueryTransform()->SetRotation(TurnAboutZ(0.7f));
    AddBody(bodyObject);
    GameObject& child = MakeObject("box", Vector3f(2, 0, 0), bodyObject.QueryTransform());
    BoxCollider2D& box = AddBox(child, Vector2f(1, 1));
    // The child's world position is the body's plus its local (2, 0) turned by 0.7. Taking off the
    // body's position and turn leaves the translation (2, 0) and no rotation.
    const Matrix4x4f& m = box.GetShapeMatrix();
    EXPECT_NEAR(2.0f, m.Get(0, 3), 1e-4f);
    EXPECT_NEAR(0.0f, m.Get(1, 3), 1e-4f);
    EXPECT_NEAR(1.0f, m.Get(0, 0), 1e-5f);
    EXPECT_NEAR(0.0f, m.Get(1, 0), 1e-5f);
}

TEST_F(Collider2DTest, TheSameSizeOrOffsetAgainKeepsTheShapes)
{
    BoxCollider2D& box = MakeBox("box", Vector3f::zero, Vector2f(2, 1));
    const b2BodyShape* shape = box.GetShapes()[0];
    // The step of 0.000005 is half the threshold. The setter returns before storing, so the size
    // below is still exactly (2, 1).
    box.SetSize(Vector2f(2.000005f, 1.0f));
    box.SetOffset(Vector2f(0.000005f, 0.0f));
    ASSERT_EQ(1u, box.GetShapes().size());
    EXPECT_EQ(shape, box.GetShapes()[0]) << "no rebuild";
    EXPECT_EQ(Vector2f(2, 1), box.GetSize());
    EXPECT_EQ(Vector2f::zero, box.GetOffset());
    box.SetSize(Vector2f(3, 1));
    ASSERT_EQ(1u, box.GetShapes().size());
    // A width of 3 and a height of 1 put the upper right corner at (1.5, 0.5).
    EXPECT_TRUE(HasVertex(Polygon(box), Vector2f(1.5f, 0.5f))) << "rebuilt with the new size";
}

TEST_F(Collider2DTest, SizesAreHeldAtTheirSmallestAndACollapsedBoxHasNoShape)
{
    struct Case
    {
        Vector2f set;
        Vector2f stored;
        bool hasShape;
    };
    // In the first case all corners lie within 0.0001 and weld into one point. In the second the
    // height of 0.001 is below the weld distance of 0.0025, which leaves two points; 0.01 is above
    // it. The size is stored either way.
    const Case cases[] = {
        {{-3.0f, 0.0f}, {0.0001f, 0.0001f}, false},
        {{5.0f, 0.001f}, {5.0f, 0.001f}, false},
        {{5.0f, 0.01f}, {5.0f, 0.01f}, true},
        {{2.0f, 3.0f}, {2.0f, 3.0f}, true},
    };
    // One box goes through all cases in turn, so the third also shows that a collapsed box gets
    // its shape back.
    BoxCollider2D& box = MakeBox("box", Vector3f::zero);
    for (const Case& test : cases)
    {
        box.SetSize(test.set);
        EXPECT_EQ(test.stored, box.GetSize()) << test.set.x << ", " << test.set.y;
        EXPECT_EQ(test.hasShape, !box.GetShapes().empty()) << test.set.x << ", " << test.set.y;
    }
}

TEST_F(Collider2DTest, AColliderAttachesToTheNearestLiveBodyUpItsHierarchyElseToTheGround)
{
    GameObject& top = MakeObject("top");
    GameObject& middle = MakeObject("middle", Vector3f::zero, top.QueryTransform());
    GameObject& leaf = MakeObject("leaf", Vector3f::zero, middle.QueryTransform());
    BoxCollider2D& box = AddBox(leaf);
    EXPECT_EQ(GetGroundBody(), box.GetShapesBody());
    // With search on, the whole chain of parents is looked through, and none has a rigid body yet.
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody(true));

    Rigidbody2D& topBody = AddBody(top);
    EXPECT_EQ(topBody.GetBody(), box.GetShapesBody()) << "a body appearing above takes the collider";
    Rigidbody2D& middleBody = AddBody(middle);
    EXPECT_EQ(middleBody.GetBody(), box.GetShapesBody()) << "the nearest one";
    EXPECT_EQ(&middleBody, box.GetAttachedRigidbody(false));

    // The leaf isn't touched itself: it becomes inactive through its parent and drops its shapes.
    middle.Deactivate(kNormalDeactivate);
    EXPECT_TRUE(box.GetShapes().empty()) << "inactive below its parent";
    middle.Activate();
    EXPECT_EQ(middleBody.GetBody(), box.GetShapesBody());
    // The middle object stays active but has no rigid body any more, so the search goes past it to
    // the top.
    DestroyObjectWithChecks(&middleBody);
    EXPECT_EQ(topBody.GetBody(), box.GetShapesBody()) << "the body going hands the collider up";
    DestroyObjectWithChecks(&topBody);
    EXPECT_EQ(GetGroundBody(), box.GetShapesBody());
}

TEST_F(Collider2DTest, MovingWithTheBodyKeepsTheShapesAndMovingAgainstItRebuilds)
{
    GameObject& bodyObject = MakeObject("body");
    AddBody(bodyObject);
    GameObject& child = MakeObject("box", Vector3f(1, 0, 0), bodyObject.QueryTransform());
    BoxCollider2D& box = AddBox(child);
    const b2BodyShape* shape = box.GetShapes()[0];
    // The child moves to (6, 5) in the world, but relative to the body it is still at (1, 0), so
    // the matrix doesn't change.
    bodyObject.QueryTransform()->SetPosition(Vector3f(5, 5, 0));
    EXPECT_EQ(shape, box.GetShapes()[0]) << "the same collider-to-body matrix";
    child.QueryTransform()->SetLocalPosition(Vector3f(2, 0, 0));
    ASSERT_EQ(1u, box.GetShapes().size());
    // The new local x of 2 plus half the width of 1 gives 2.5.
    EXPECT_TRUE(HasVertex(Polygon(box), Vector2f(2.5f, 0.5f))) << "rebuilt at its new place on the body";

    BoxCollider2D& loose = MakeBox("loose", Vector3f::zero);
    loose.GetGameObject().QueryTransform()->SetPosition(Vector3f(3, 0, 0));
    EXPECT_TRUE(HasVertex(Polygon(loose), Vector2f(3.5f, 0.5f))) << "on the ground its matrix is its world matrix";
}

TEST_F(Collider2DTest, ABoxCollapsedByScaleTriesAgainWhenItsScaleChanges)
{
    // The scale shrinks the width to 0.0001, so the left and right corners weld and two points are
    // left.
    GameObject& gameObject = MakeObject("flat", Vector3f::zero, nullptr, Vector3f(0.0001f, 1, 1));
    BoxCollider2D& box = AddBox(gameObject);
    EXPECT_TRUE(box.GetShapes().empty()) << "its corners weld";
    // The failed build recorded neither matrix nor body scale, so this change shows up as a
    // difference and the build is tried again. The width becomes 2, with corners at x -1 and 1.
    gameObject.QueryTransform()->SetLocalScale(Vector3f(2, 1, 1));
    ASSERT_EQ(1u, box.GetShapes().size());
    EXPECT_TRUE(HasVertex(Polygon(box), Vector2f(1, 0.5f)));
}

TEST_F(Collider2DTest, ANewParentMovesTheColliderToItsBodyAndTheBodyToItsDepth)
{
    GameObject& holder = MakeObject("holder");
    Rigidbody2D& holderBody = AddBody(holder);
    BoxCollider2D& box = MakeBox("box", Vector3f(2, 0, 0));
    GameObject& loose = MakeObject("loose");
    Rigidbody2D& looseBody = AddBody(loose);
    EXPECT_EQ(GetGroundBody(), box.GetShapesBody());
    // The box has no rigid body of its own, so the new parent's takes it over; without a parent it
    // returns to the ground.
    ASSERT_TRUE(box.GetGameObject().QueryTransform()->SetParent(holder.QueryTransform()));
    EXPECT_EQ(holderBody.GetBody(), box.GetShapesBody());
    ASSERT_TRUE(box.GetGameObject().QueryTransform()->SetParent(nullptr));
    EXPECT_EQ(GetGroundBody(), box.GetShapesBody());

    // A root's body is listed at depth 0. Below the holder it must appear at depth 1 and also be
    // gone from its old list.
    EXPECT_TRUE(m_Manager->IsInDepthList(looseBody, 0));
    ASSERT_TRUE(loose.QueryTransform()->SetParent(holder.QueryTransform()));
    EXPECT_TRUE(m_Manager->IsInDepthList(looseBody, 1));
    EXPECT_FALSE(m_Manager->IsInDepthList(looseBody, 0));
}

TEST_F(Collider2DTest, DisablingDropsTheShapesAndEnablingMakesThemAgain)
{
    BoxCollider2D& box = MakeBox("box", Vector3f::zero);
    box.SetEnabled(false);
    EXPECT_TRUE(box.GetShapes().empty());
    // The box was the only collider on the ground body, so the body's list must now be empty.
    EXPECT_EQ(nullptr, GetGroundBody()->GetShapeList());
    // Dropping the shapes resets the stored matrix to the exact identity, hence the tolerance of
    // zero.
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, box.GetShapeMatrix(), 0.0f));
    box.SetEnabled(true);
    EXPECT_EQ(1u, box.GetShapes().size());
    box.SetIsTrigger(true);
    // Changing the trigger flag rebuilds, so the shape is fetched again rather than kept from
    // before.
    EXPECT_TRUE(box.GetShapes()[0]->IsSensor());
}

TEST_F(Collider2DTest, WithoutAnyMaterialFrictionIsPointFourAndBouncinessZero)
{
    BoxCollider2D& box = MakeBox("box", Vector3f::zero);
    // Starting from -1 shows that both values are really written, the zero bounciness included.
    float friction = -1.0f;
    float bounciness = -1.0f;
    box.GetFrictionAndBounciness(friction, bounciness);
    EXPECT_FLOAT_EQ(0.4f, friction);
    EXPECT_FLOAT_EQ(0.0f, bounciness);
    // The shape must carry the same value as the rule, since it is filled in when the shape is
    // attached.
    EXPECT_FLOAT_EQ(0.4f, box.GetShapes()[0]->m_Friction);
}

TEST_F(Collider2DTest, APolygonMessageFitsTheBoxToThePathsBounds)
{
    BoxCollider2D& box = MakeBox("box", Vector3f::zero);
    // The bounds run over both paths: x from -1 to 2 and y from 0 to 3, where the 3 comes from the
    // second path alone. That gives the centre (0.5, 1.5) and the size (3, 3).
    dynamic_array<Vector2f> paths[2] = {dynamic_array<Vector2f>(kMemTest), dynamic_array<Vector2f>(kMemTest)};
    paths[0].push_back(Vector2f(-1, 0));
    paths[0].push_back(Vector2f(2, 1));
    paths[1].push_back(Vector2f(0, 3));
    const Polygon2DPaths message{paths, 2};
    box.GetGameObject().SendMessageAny(kOnSetPolygon2D, MessageData(&message, &TypeOf::Polygon2D));
    EXPECT_EQ(Vector2f(0.5f, 1.5f), box.GetOffset());
    EXPECT_EQ(Vector2f(3, 3), box.GetSize());
    // The path pointer is valid but the count is 0, so no point is visited and the box stays as it
    // was.
    const Polygon2DPaths empty{paths, 0};
    box.GetGameObject().SendMessageAny(kOnSetPolygon2D, MessageData(&empty, &TypeOf::Polygon2D));
    EXPECT_EQ(Vector2f(3, 3), box.GetSize()) << "nothing to fit to";
}

// Stored values are found by what they hold and replaced in the bytes, as a damaged file would carry them.
TEST_F(Collider2DTest, AStoredBoxReadsBackAndConsistencyRepairsWhatIsOutOfRange)
{
    // Attached to no game object, as a load reads them.
    auto& stored =
        *static_cast<BoxCollider2D*>(Object::Produce(&TypeOf::BoxCollider2D, 0, kMemTest, kCreateObjectDefault));
    auto& read =
        *static_cast<BoxCollider2D*>(Object::Produce(&TypeOf::BoxCollider2D, 0, kMemTest, kCreateObjectDefault));
    // The values 11 to 14 all differ, so each can be found by its bytes further down. Without a
    // game object the setters store them and build nothing.
    stored.SetSize(Vector2f(13, 14));
    stored.SetOffset(Vector2f(11, 12));
    stored.SetIsTrigger(true);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(stored);
    ReadObjectBytes(read, bytes);
    EXPECT_EQ(Vector2f(13, 14), read.GetSize());
    EXPECT_EQ(Vector2f(11, 12), read.GetOffset());
    EXPECT_TRUE(read.GetIsTrigger());
    EXPECT_EQ(1.0f, read.GetDensity());

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float density, offsetX, sizeX, sizeY;
        float repairedDensity;
        Vector2f repairedOffset, repairedSize;
    };
    // A bad offset component resets the whole offset, so the stored 12 is lost in the first and
    // third cases but kept in the second. A non-finite size component resets both sides to 1,
    // while a size of 0 is only raised to the minimum. Infinity is treated like NaN.
    const Case cases[] = {
        {2e6f, kNaN, 0.0f, 2.0f, Collider2D::kMaximumDensity, {0, 0}, {0.0001f, 2.0f}},
        {-1.0f, 3.0f, kNaN, 2.0f, 0.0f, {3, 12}, {1, 1}},
        {5.0f,
         std::numeric_limits<float>::infinity(),
         std::numeric_limits<float>::infinity(),
         2.0f,
         5.0f,
         {0, 0},
         {1, 1}},
    };
    // Replaces the first match only and tells whether there was one. It tries every byte position,
    // so it needs no knowledge of the layout, and comparing bytes avoids float comparison.
    auto replace = [](dynamic_array<uint8_t>& data, float from, float to)
    {
        for (size_t i = 0; i + 4 <= data.size(); ++i)
            if (std::memcmp(&data[i], &from, 4) == 0)
            {
                std::memcpy(&data[i], &to, 4);
                return true;
            }
        return false;
    };
    for (const Case& test : cases)
    {
        dynamic_array<uint8_t> damaged(kMemTest);
        // Starts from the intact bytes each time, so damage from one case doesn't reach the next.
        damaged.assign(bytes.begin(), bytes.end());
        // The density is the value meant by 1.0; the offset and size were set to other numbers, so
        // they can't be taken for it.
        ASSERT_TRUE(replace(damaged, 1.0f, test.density));
        ASSERT_TRUE(replace(damaged, 11.0f, test.offsetX));
        ASSERT_TRUE(replace(damaged, 13.0f, test.sizeX));
        ASSERT_TRUE(replace(damaged, 14.0f, test.sizeY));
        ReadObjectBytes(read, damaged);
        // Reading alone takes the values as stored; the repair is a separate step and has to be
        // called.
        read.CheckConsistency();
        EXPECT_EQ(test.repairedDensity, read.GetDensity());
        EXPECT_EQ(test.repairedOffset, read.GetOffset()) << test.offsetX;
        EXPECT_EQ(test.repairedSize, read.GetSize()) << test.sizeX;
    }
    DestroyAndFreeObject(&stored);
    DestroyAndFreeObject(&read);
}

// A box stored at version 1 named its offset "m_Center": the same bytes under a tree of that layout.
TEST_F(Collider2DTest, AVersionOneBoxReadsItsCentreAsTheOffset)
{
    auto& stored =
        *static_cast<BoxCollider2D*>(Object::Produce(&TypeOf::BoxCollider2D, 0, kMemTest, kCreateObjectDefault));
    stored.SetSize(Vector2f(3, 4));
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    const TypeTreeIterator offset = TypeTreeIterator(&tree, 0).FindByPath("m_Offset");
    ASSERT_FALSE(offset.IsNull());
    // The root node's version is what the reader's version check looks at; 1 sends the box down
    // its old-layout branch.
    tree.GetNodes()[0].m_Version = 1;
    dynamic_array<char>& strings = tree.GetStringBuffer();
    // The new name goes at the end of the string buffer, so its offset is the buffer's size before
    // anything is appended.
    tree.GetNodes()[offset.GetPosition()].m_NameStrOffset = static_cast<uint32_t>(strings.size());
    for (const char c : std::string("m_Center"))
        strings.push_back(c);
    // Names in the buffer are zero-terminated, so the lookup below needs this to find where the
    // name ends.
    strings.push_back('\0');
    ASSERT_FALSE(TypeTreeIterator(&tree, 0).FindByPath("m_Center").IsNull());

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // The second centre has one NaN component and must come back as zero in both, although its y
    // is valid.
    for (const Vector2f centre : {Vector2f(2.5f, -1.0f), Vector2f(kNaN, 1.0f)})
    {
        stored.SetOffset(centre);
        auto& read =
            *static_cast<BoxCollider2D*>(Object::Produce(&TypeOf::BoxCollider2D, 0, kMemTest, kCreateObjectDefault));
        // Starts away from zero, so a zero offset afterwards can only come from the read and not
        // from the default.
        read.SetOffset(Vector2f(7, 7));
        // The bytes are written in the current layout. Only a name and the version differ in the
        // tree, so it still describes them correctly.
        ASSERT_TRUE(SafeReadObjectBytes(tree, WriteObjectBytes(stored), read));
        EXPECT_EQ(std::isfinite(centre.x) ? centre : Vector2f::zero, read.GetOffset()) << centre.x;
        EXPECT_EQ(Vector2f(3, 4), read.GetSize());
        DestroyAndFreeObject(&read);
    }
    DestroyAndFreeObject(&stored);
}
} // namespace
