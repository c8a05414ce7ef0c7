/*
 * Follows transform values from serialized bytes into the slot of the block and back, then covers
 * Euler orders and path lookup. A load is imitated by hand: ReadObjectFromVector fills the object,
 * and AwakeFromLoad brings the values to the slot, which is where the getters are checked. The
 * lookup tests share one small tree and compare relative paths, absolute paths and computed paths
 * on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
class TransformTest : public TransformTestBase
{
protected:
    // Builds the stream a transform reads when the game object link is left out: rotation,
    // position, scale, in that order, 40 bytes in all.
    static dynamic_array<uint8_t> TenFloats(const Quaternionf& q, const Vector3f& t, const Vector3f& s)
    {
        const float values[10] = {q.x, q.y, q.z, q.w, t.x, t.y, t.z, s.x, s.y, s.z};
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.resize_uninitialized(sizeof(values));
        std::memcpy(bytes.data(), values, sizeof(values));
        return bytes;
    }
};

TEST_F(TransformTest, LoadedValuesAreRepairedBeforeTheyReachTheSlot)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A rotation of zero length or with a NaN is replaced as a whole by the identity, and one of
    // length 2 is normalized. In positions and scales only the non-finite component becomes 0:
    // (inf, 1, -inf) turns into (0, 1, 0).
    const struct
    {
        Quaternionf rotation;
        Vector3f position;
        Vector3f scale;
        Quaternionf expectedRotation;
        Vector3f expectedPosition;
        Vector3f expectedScale;
    } cases[] = {
        {Quaternionf(0, 0, 0, 0), Vector3f(1, 2, 3), Vector3f(1, 1, 1), Quaternionf(0, 0, 0, 1), Vector3f(1, 2, 3),
         Vector3f(1, 1, 1)},
        {Quaternionf(0, 0, 0, 2), Vector3f(0, 0, 0), Vector3f(1, 1, 1), Quaternionf(0, 0, 0, 1), Vector3f(0, 0, 0),
         Vector3f(1, 1, 1)},
        {Quaternionf(0, 0, 0, 1), Vector3f(inf, 1, -inf), Vector3f(nan, 2, 2), Quaternionf(0, 0, 0, 1),
         Vector3f(0, 1, 0), Vector3f(0, 2, 2)},
        {Quaternionf(nan, 0, 0, 1), Vector3f(0, 0, 0), Vector3f(1, 1, 1), Quaternionf(0, 0, 0, 1), Vector3f(0, 0, 0),
         Vector3f(1, 1, 1)},
    };
    Transform& transform = Make("Loaded");
    for (const auto& c : cases)
    {
        ReadObjectFromVector(transform, TenFloats(c.rotation, c.position, c.scale),
                             TransferFlags::IgnoreGameObjectLink);
        // Stands between reading and awaking, as the values have to be repaired before they are
        // handed to the slot.
        transform.CheckConsistency();
        transform.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(c.expectedRotation, transform.GetLocalRotation());
        EXPECT_EQ(c.expectedPosition, transform.GetLocalPosition());
        EXPECT_EQ(c.expectedScale, transform.GetLocalScale());
    }
}

TEST_F(TransformTest, WritingTakesTheCurrentSlotValues)
{
    Transform& source = Make("Source");
    Transform& target = Make("Target");
    // Sets the slot directly, so the write below has to fetch its values from there and not from
    // what was last loaded.
    source.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 1, 0, 0), Vector3f(4, 5, 6));

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(source, bytes, TransferFlags::IgnoreGameObjectLink);
    ASSERT_EQ(10u * sizeof(float), bytes.size());
    float values[10];
    std::memcpy(values, bytes.data(), sizeof(values));
    // Index 1 is the y of the rotation, 4 the x of the position and 9 the z of the scale, so one
    // value of each group is checked.
    EXPECT_EQ(1.0f, values[1]);
    EXPECT_EQ(1.0f, values[4]);
    EXPECT_EQ(6.0f, values[9]);

    ReadObjectFromVector(target, bytes, TransferFlags::IgnoreGameObjectLink);
    target.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(source.GetLocalPosition(), target.GetLocalPosition());
    EXPECT_EQ(source.GetLocalRotation(), target.GetLocalRotation());
    EXPECT_EQ(source.GetLocalScale(), target.GetLocalScale());
}

TEST_F(TransformTest, TreeBuiltOnAwakeTakesTheSerializedCopies)
{
    Transform& root = Make("Root");
    Transform& child = Make("Child");
    // Sets only the links. With both blocks detached as well, the tree is in the state loading
    // leaves it in before the first awake.
    ASSERT_TRUE(child.SetParent(&root, kLinksOnly));
    root.DetachHierarchy();
    child.DetachHierarchy();
    ReadObjectFromVector(child, TenFloats(Quaternionf::identity(), Vector3f(0, 7, 0), Vector3f(2, 2, 2)),
                         TransferFlags::IgnoreGameObjectLink);

    // Awaking the child alone must build the block for the whole tree, the root included, hence
    // the capacity of 2.
    child.AwakeFromLoad(kDidLoadFromDisk);
    ASSERT_NE(nullptr, root.GetHierarchy());
    EXPECT_EQ(root.GetHierarchy(), child.GetHierarchy());
    EXPECT_EQ(2u, root.GetHierarchy()->capacity);
    EXPECT_EQ(Vector3f(0, 7, 0), child.GetLocalPosition());
    EXPECT_EQ(static_cast<uint32_t>(kUniformScaleTransform), child.GetTransformType());
    // A freshly built slot counts as changed, although no setter was called.
    EXPECT_TRUE(child.GetHasChanged());
}

TEST_F(TransformTest, EulerAnglesApplyTheOrdersFirstAxisFirst)
{
    const Quaternionf x = AxisAngleToQuaternion(Vector3f::xAxis, 3.14159265f / 2);
    const Quaternionf y = AxisAngleToQuaternion(Vector3f::yAxis, 3.14159265f / 2);
    const Quaternionf z = AxisAngleToQuaternion(Vector3f::zAxis, 3.14159265f / 2);
    // A quaternion product applies its right factor first, so z * y * x turns about x, then y,
    // then z. With 90 degrees on each axis the six products are six different rotations, so a
    // mixed-up order cannot pass unnoticed.
    const struct
    {
        int order;
        Quaternionf expected;
    } cases[] = {
        {0, z * y * x}, {1, y * z * x}, {2, x * z * y}, {3, z * x * y}, {4, y * x * z}, {5, x * y * z},
    };
    Transform& transform = Make("Euler");
    for (const auto& c : cases)
    {
        transform.SetLocalEulerAngles(Vector3f(90, 90, 90), c.order);
        EXPECT_TRUE(CompareRotationApproximately(c.expected, transform.GetLocalRotation(), 1e-5f)) << c.order;
    }
}

class TransformFindTest : public TransformTest
{
protected:
    // Builds FindRoot -> {A -> {B}, C} and a second root, FindOther, which has no children.
    void SetUp() override
    {
        TransformTest::SetUp();
        m_Root = &Make("FindRoot");
        m_A = &Make("A", m_Root);
        m_B = &Make("B", m_A);
        m_C = &Make("C", m_Root);
        m_Other = &Make("FindOther");
    }

    Transform* m_Root = nullptr;
    Transform* m_A = nullptr;
    Transform* m_B = nullptr;
    Transform* m_C = nullptr;
    Transform* m_Other = nullptr;
};

TEST_F(TransformFindTest, RelativePaths)
{
    // Names must match whole: "AB" finds neither A nor B. ".." steps to the parent and fails on a
    // root. An empty part between two slashes restarts the search at the roots, so "A//FindOther"
    // succeeds from any tree, while "A//B" fails because B is not a root.
    const struct
    {
        Transform* from;
        const char* path;
        Transform* expected;
    } cases[] = {
        {m_Root, "", m_Root},      {m_Root, "A/B", m_B},
        {m_Root, "A/X", nullptr},  {m_Root, "AB", nullptr},
        {m_Root, "..", nullptr},   {m_B, "..", m_A},
        {m_A, "../C", m_C},        {m_B, "../../C", m_C},
        {m_Root, ".A", nullptr},   {m_Root, "A//FindOther", m_Other},
        {m_Root, "A//B", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.from->Find(c.path)) << c.path;
}

TEST_F(TransformFindTest, ActiveOnlyWhenAskedAndForAbsolutePaths)
{
    m_A->GetGameObject().SetActive(false);
    // A relative search ignores the active state unless the second argument asks for it;
    // FindGameObjectByPath passes over inactive objects without being asked.
    EXPECT_EQ(m_A, m_Root->Find("A"));
    EXPECT_EQ(nullptr, m_Root->Find("A", true));
    EXPECT_EQ(nullptr, FindGameObjectByPath("FindRoot/A"));
    m_A->GetGameObject().SetActive(true);

    EXPECT_EQ(m_B, FindGameObjectByPath("/FindRoot/A/B"));
    // Without a leading slash the path may start at a node below a root. With one its first name
    // must be a root, which is why "/A/B" finds nothing.
    EXPECT_EQ(m_B, FindGameObjectByPath("A/B"));
    EXPECT_EQ(nullptr, FindGameObjectByPath("/A/B"));
    EXPECT_EQ(m_Root, FindGameObjectByPath("/FindRoot"));
    EXPECT_EQ(nullptr, FindGameObjectByPath("/"));
}

TEST_F(TransformFindTest, DeepNestingGivesUp)
{
    std::string path;
    // Each round goes down to A and back up, two steps that end where they began. 900 rounds and
    // the final C are 1801 steps and still resolve.
    for (int i = 0; i < 900; ++i)
        path += "A/../";
    EXPECT_EQ(m_C, m_Root->Find((path + "C").c_str()));
    // Adds to the same string, giving 1100 rounds or 2201 steps. The path would still lead to C,
    // but the search gives up on its length and returns null.
    for (int i = 0; i < 200; ++i)
        path += "A/../";
    EXPECT_EQ(nullptr, m_Root->Find((path + "C").c_str()));
}

TEST_F(TransformFindTest, PathsBetweenTransforms)
{
    // The given ancestor's name is left out, so the path from a transform to itself is empty.
    // FindOther is no ancestor of B, so the walk goes up to the top and the root's name is
    // included.
    EXPECT_EQ("", CalculateTransformPath(*m_B, m_B));
    EXPECT_EQ("A/B", CalculateTransformPath(*m_B, m_Root));
    EXPECT_EQ("B", CalculateTransformPath(*m_B, m_A));
    EXPECT_EQ("FindRoot/A/B", CalculateTransformPath(*m_B, m_Other));
}
} // namespace
