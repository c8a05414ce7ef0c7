/*
 * Exercises world evaluation, inverse conversion, reparenting and the world setters through
 * Transform objects. Small hierarchies are checked against numbers worked out by hand, and random
 * trees against their matrices, round trips or values captured beforehand. The fixture creates the
 * nodes with chosen or random local values. Each random test has a fixed seed, so repeated runs of
 * the same build see the same trees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Runtime/Objects/TransformWorld.h"

namespace
{
constexpr float kPi = 3.14159265358979323846f;
constexpr float kTolerance = 1e-4f;

// The axis is passed on as given, so callers supply one of unit length.
Quaternionf AboutAxis(const Vector3f& axis, float degrees)
{
    return AxisAngleToQuaternion(axis, degrees * kPi / 180.0f);
}

// The tolerance is absolute and applies to each component. The random tests pass a wider one,
// because rounding errors grow with depth and scale.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = kTolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

bool AllFinite(const Matrix4x4f& m)
{
    for (float value : m.m_Data)
    {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

class TransformWorldTest : public TransformTestBase
{
protected:
    Transform& MakeTRS(const char* name, Transform* parent, const Vector3f& t, const Quaternionf& q, const Vector3f& s)
    {
        Transform& transform = Make(name, parent);
        transform.SetLocalTRS(t, q, s);
        return transform;
    }

    // Random local values; scales may be negative and non-uniform but stay away from zero.
    void RandomizeLocal(Transform& transform, std::mt19937& random)
    {
        // Magnitudes start at 0.3, far above the 1e-9 limit under which a scale is inverted as 1,
        // so the inverse functions give true inverses for these nodes.
        std::uniform_real_distribution<float> position(-5.0f, 5.0f);
        std::uniform_real_distribution<float> magnitude(0.3f, 2.5f);
        std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
        std::bernoulli_distribution negative(0.3);
        // Three draws close to zero give no usable direction; the y axis then takes their place.
        const Vector3f axis =
            NormalizeSafe(Vector3f(position(random), position(random), position(random)), Vector3f::yAxis);
        // C++ leaves the evaluation order of these arguments open, so the same seed can give other
        // values when built with another compiler.
        const Vector3f scale((negative(random) ? -1.0f : 1.0f) * magnitude(random),
                             (negative(random) ? -1.0f : 1.0f) * magnitude(random),
                             (negative(random) ? -1.0f : 1.0f) * magnitude(random));
        transform.SetLocalTRS(Vector3f(position(random), position(random), position(random)),
                              AboutAxis(axis, angle(random)), scale);
    }

    std::vector<Transform*> MakeRandomTree(const char* prefix, int count, std::mt19937& random)
    {
        std::vector<Transform*> nodes;
        for (int i = 0; i < count; ++i)
        {
            // A parent is drawn from the nodes made so far, so node 0 is the only root, no loop
            // can form, and the shape ranges from a flat fan to a single chain.
            Transform* parent =
                nodes.empty() ? nullptr : nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(random)];
            Transform& node = Make(Numbered(prefix, i).c_str(), parent);
            RandomizeLocal(node, random);
            nodes.push_back(&node);
        }
        return nodes;
    }
};

TEST_F(TransformWorldTest, LoneTransformWorldEqualsLocal)
{
    const Vector3f t(1, 2, 3);
    const Quaternionf q = AboutAxis(Vector3f::zAxis, 30.0f);
    const Vector3f s(2, 3, 4);
    Transform& lone = MakeTRS("Lone", nullptr, t, q, s);
    // With no parent to climb to, each world value must match what was stored.
    ExpectNear(t, lone.GetPosition());
    EXPECT_TRUE(CompareApproximately(q, lone.GetRotation()));
    Matrix4x4f expected;
    expected.SetTRS(t, q, s);
    EXPECT_TRUE(CompareApproximately(expected, lone.GetLocalToWorldMatrix()));
    EXPECT_EQ(ComputeLocalTransformType(s), lone.GetTransformType());
}

TEST_F(TransformWorldTest, CombinedTransformTypes)
{
    const Quaternionf identity = Quaternionf::identity();
    // The two mirrors use different axes on purpose: the flag counts reflections and not axes, and
    // flipping x and then y amounts to a half turn about z.
    Transform& mirror1 = MakeTRS("Mirror1", nullptr, Vector3f::zero, identity, Vector3f(-1, 1, 1));
    Transform& mirror2 = MakeTRS("Mirror2", &mirror1, Vector3f::zero, identity, Vector3f(1, -1, 1));
    Transform& underOne = MakeTRS("UnderOne", &mirror1, Vector3f::zero, identity, Vector3f(1, 1, 1));
    Transform& underTwo = MakeTRS("UnderTwo", &mirror2, Vector3f::zero, identity, Vector3f(1, 1, 1));
    Transform& uniform = MakeTRS("Uniform", nullptr, Vector3f::zero, identity, Vector3f(2, 2, 2));
    Transform& stretched = MakeTRS("Stretched", &uniform, Vector3f::zero, identity, Vector3f(1, 3, 1));

    // One mirrored ancestor leaves the flag set, and two cancel it.
    EXPECT_NE(0u, underOne.GetTransformType() & kOddNegativeScaleTransform);
    EXPECT_EQ(0u, underTwo.GetTransformType() & kOddNegativeScaleTransform);
    // Exact equality also proves that the uniform flag inherited from the parent's scale of 2 has
    // been removed.
    EXPECT_EQ(static_cast<uint32_t>(kNonUniformScaleTransform), stretched.GetTransformType());
}

TEST_F(TransformWorldTest, ZeroParentScaleKeepsInversesFinite)
{
    Transform& parent = MakeTRS("Flat", nullptr, Vector3f(1, 0, 0), Quaternionf::identity(), Vector3f(0, 2, 2));
    Transform& child = MakeTRS("Child", &parent, Vector3f(0, 1, 0), Quaternionf::identity(), Vector3f(1, 1, 1));

    // Taking off the translation gives (2, 4, 6), which is then divided by (1, 2, 2).
    const Vector3f local = parent.InverseTransformPoint(Vector3f(3, 4, 6));
    ExpectNear(Vector3f(2, 2, 3), local); // x divided by 1 instead of 0
    const Matrix4x4f worldToLocal = child.GetWorldToLocalMatrix();
    EXPECT_TRUE(AllFinite(worldToLocal));
    // The child contributes 1 and the flat parent a substituted 1, so the entry is 1 where a plain
    // reciprocal would be infinite.
    EXPECT_NEAR(1.0f, worldToLocal.Get(0, 0), kTolerance);
    EXPECT_TRUE(std::isfinite(child.InverseTransformPoint(Vector3f(5, 5, 5)).x));
}

TEST_F(TransformWorldTest, MirroredParentFlipsDirectionsAndRotations)
{
    Transform& parent = MakeTRS("Mirror", nullptr, Vector3f::zero, Quaternionf::identity(), Vector3f(-1, 1, 1));
    Transform& plain = MakeTRS("Plain", &parent, Vector3f::zero, Quaternionf::identity(), Vector3f::one);
    ExpectNear(Vector3f(-1, 0, 0), plain.TransformDirection(Vector3f(1, 0, 0)));
    // The node's own mirror does not flip its directions.
    ExpectNear(Vector3f(1, 0, 0), parent.TransformDirection(Vector3f(1, 0, 0)));

    Transform& child = MakeTRS("Child", &parent, Vector3f::zero, AboutAxis(Vector3f::yAxis, 40.0f), Vector3f::one);
    // The mirror on x reverses a turn about y, so the child's local 40 degrees appear as -40 in
    // the world.
    EXPECT_TRUE(CompareRotationApproximately(AboutAxis(Vector3f::yAxis, -40.0f), child.GetRotation()));
    const Vector3f direction(0.3f, -0.2f, 0.9f);
    // The round trip holds only if both directions treat the parent's mirror alike and both leave
    // out the child's own scale.
    ExpectNear(direction, child.InverseTransformDirection(child.TransformDirection(direction)));
}

TEST_F(TransformWorldTest, WorldScaleKeepsShearFromANonUniformParent)
{
    Transform& parent = MakeTRS("Wide", nullptr, Vector3f::zero, Quaternionf::identity(), Vector3f(2, 1, 1));
    Transform& child = MakeTRS("Turned", &parent, Vector3f::zero, AboutAxis(Vector3f::zAxis, 45.0f), Vector3f::one);
    // The result is transpose(R) * diag(2, 1, 1) * R for a turn of 45 degrees. Its x and y
    // diagonal entries are (2 + 1) / 2 = 1.5 and the off-diagonal ones are (2 - 1) / 2 = 0.5 in
    // size, so fabs keeps the check free of the sign convention.
    const Matrix3x3f scale = child.GetWorldScale();
    EXPECT_NEAR(0.5f, std::fabs(scale.Get(0, 1)), kTolerance);
    EXPECT_NEAR(0.5f, std::fabs(scale.Get(1, 0)), kTolerance);
    ExpectNear(Vector3f(1.5f, 1.5f, 1.0f), child.GetLossyScale());
}

TEST_F(TransformWorldTest, EvaluationsAgreeWithTheMatricesOverRandomTrees)
{
    std::mt19937 random(99);
    for (int tree = 0; tree < 8; ++tree)
    {
        const std::vector<Transform*> nodes = MakeRandomTree((Numbered("W", tree) + "_").c_str(), 12, random);
        for (Transform* node : nodes)
        {
            // The matrix serves as the reference for positions and points. Rotation is not
            // compared with it, because a matrix with shear holds more than a rotation.
            const Matrix4x4f localToWorld = node->GetLocalToWorldMatrix();
            const Vector3f point(0.7f, -1.3f, 2.1f);
            ExpectNear(localToWorld.GetPosition(), node->GetPosition(), 1e-3f);
            ExpectNear(localToWorld.MultiplyPoint3(point), node->TransformPoint(point), 1e-3f);
            ExpectNear(point, node->InverseTransformPoint(node->TransformPoint(point)), 1e-3f);
            ExpectNear(point, node->GetWorldToLocalMatrix().MultiplyPoint3(localToWorld.MultiplyPoint3(point)), 1e-3f);

            Vector3f position;
            Quaternionf rotation;
            // The combined climb repeats the arithmetic of the two separate getters, so a much
            // tighter tolerance is enough here.
            node->GetPositionAndRotation(position, rotation);
            ExpectNear(node->GetPosition(), position, 1e-5f);
            EXPECT_TRUE(CompareApproximately(node->GetRotation(), rotation, 1e-5f));
        }
    }
}

TEST_F(TransformWorldTest, ReparentingKeepsTheWorldPoseOrTheLocalValues)
{
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round)
    {
        const std::string prefix = Numbered("P", round) + "_";
        const std::vector<Transform*> a = MakeRandomTree((prefix + "a").c_str(), 6, random);
        const std::vector<Transform*> b = MakeRandomTree((prefix + "b").c_str(), 6, random);
        std::vector<Transform*> all = a;
        all.insert(all.end(), b.begin(), b.end());
        Transform& moving = *all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)];
        Transform* parent = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)];
        // A parent inside the moved subtree would close a loop. It is replaced, with even odds, by
        // no parent or by the root of the tree that the moving node is not in.
        if (parent->IsChildOf(moving))
            parent = std::bernoulli_distribution(0.5)(random) ? nullptr : (moving.IsChildOf(*a[0]) ? b[0] : a[0]);
        // Such a round would move nothing, so it is skipped.
        if (parent == moving.GetParent())
            continue;
        const bool keepWorld = std::bernoulli_distribution(0.5)(random);

        // Both sets of values must be read before SetParent, which rewrites one or the other.
        Vector3f worldPosition;
        Quaternionf worldRotation;
        moving.GetPositionAndRotation(worldPosition, worldRotation);
        const Vector3f localPosition = moving.GetLocalPosition();
        const Quaternionf localRotation = moving.GetLocalRotation();
        const Vector3f localScale = moving.GetLocalScale();
        ASSERT_TRUE(moving.SetParent(parent, keepWorld ? kWorldPositionStays : kLocalPositionStays));

        SCOPED_TRACE(Numbered("round ", round));
        // The world pose is recomputed through the new parents and matches only within a
        // tolerance. World scale is not checked, since a local scale cannot reproduce shear.
        if (keepWorld)
        {
            ExpectNear(worldPosition, moving.GetPosition(), 2e-3f);
            EXPECT_TRUE(CompareRotationApproximately(worldRotation, moving.GetRotation(), 1e-3f));
        }
        else
        {
            // Here the local values must not be touched at all, so they are compared exactly.
            EXPECT_EQ(localPosition, moving.GetLocalPosition());
            EXPECT_EQ(localRotation, moving.GetLocalRotation());
            EXPECT_EQ(localScale, moving.GetLocalScale());
        }
    }
}

TEST_F(TransformWorldTest, WorldSettersLandOnTheGivenValues)
{
    std::mt19937 random(3);
    const std::vector<Transform*> nodes = MakeRandomTree("S", 8, random);
    // The last node made always has a parent and no children, so the setters have to convert
    // through at least one randomly scaled and rotated ancestor.
    Transform& node = *nodes.back();
    const Vector3f target(4, -2, 1);
    const Quaternionf rotation = AboutAxis(Normalize(Vector3f(1, 2, 3)), 70.0f);
    node.SetPositionAndRotation(target, rotation);
    ExpectNear(target, node.GetPosition(), 1e-3f);
    EXPECT_TRUE(CompareRotationApproximately(rotation, node.GetRotation(), 1e-3f));

    // From here each setter is used alone, starting from the pose the previous one left.
    node.SetPosition(Vector3f(1, 1, 1));
    ExpectNear(Vector3f(1, 1, 1), node.GetPosition(), 1e-3f);
    node.SetRotation(Quaternionf::identity());
    EXPECT_TRUE(CompareRotationApproximately(Quaternionf::identity(), node.GetRotation(), 1e-3f));

    const Vector3f localPoint(0.5f, 0, 0);
    // The given local point, and not the node's origin, has to land on the target. The node's
    // random scale still applies, so the offset between the two is not simply 0.5.
    node.Translate(Vector3f(9, 9, 9), localPoint);
    ExpectNear(Vector3f(9, 9, 9), node.TransformPoint(localPoint), 1e-3f);
}
} // namespace
