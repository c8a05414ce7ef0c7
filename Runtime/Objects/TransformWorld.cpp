/*
 * Evaluates world-space values of a slot by walking parentIndices until -1 and folding in each
 * level's stored translation, rotation and scale. The forward functions climb from the slot to the
 * root, while the inverse ones for points, rotations and directions must undo the root first and
 * therefore collect the path before applying it. Nothing is cached, so a call costs time in
 * proportion to the depth and sees the local values as they are at that moment.
 * CalculateLocalTRSForNewParent is the one function here that writes to the hierarchy: it turns a
 * world pose into local values with the same inverse steps and marks the subtree as changed.
 */
#include "Runtime/Objects/TransformWorld.h"

#include <cmath>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Objects/TransformHierarchy.h"

namespace
{
constexpr float kMinimumScale = 1e-9f;

// copysign reads the sign bit, so even a zero scale gives 1 or -1 and Mirror never wipes out a
// quaternion component.
Vector3f Signs(const Vector3f& s)
{
    return Vector3f(std::copysign(1.0f, s.x), std::copysign(1.0f, s.y), std::copysign(1.0f, s.z));
}

// Gives the rotation S * R(q) * S, where S is the diagonal matrix of the signs. With sign (-1, 1,
// 1), x is kept while y and z are negated, so a turn of 40 degrees about y becomes one of -40.
// Applying it twice with the same signs restores q, which is why the forward and the inverse
// functions share it.
Quaternionf Mirror(const Quaternionf& q, const Vector3f& sign)
{
    return Quaternionf(q.x * sign.y * sign.z, q.y * sign.x * sign.z, q.z * sign.x * sign.y, q.w);
}

// Negates components without using the size of the scale, so the vector keeps its length.
Vector3f Flip(const Vector3f& v, const Vector3f& s)
{
    return Vector3f(s.x < 0.0f ? -v.x : v.x, s.y < 0.0f ? -v.y : v.y, s.z < 0.0f ? -v.z : v.z);
}

// Dividing by the 1 returned for a tiny scale leaves that component as it was. Other values pass
// through with their sign, so a mirrored axis is still undone.
float SafeScale(float s)
{
    return std::fabs(s) < kMinimumScale ? 1.0f : s;
}

Vector3f InverseScaleStep(const Vector3f& p, const Vector3f& s)
{
    return Vector3f(p.x / SafeScale(s.x), p.y / SafeScale(s.y), p.z / SafeScale(s.z));
}

// Visits `slot` and its ancestors root first, as the inverse transforms apply the levels. The path is
// kept in temporary memory rather than on the call stack: a hierarchy can be any number of levels deep.
template <class Visit> void ForEachLevelFromRoot(const TransformHierarchy& hierarchy, int32_t slot, Visit visit)
{
    dynamic_array<int32_t> path(kMemTempAlloc);
    // A slot of -1 leaves the path empty, and visit is then not called at all.
    for (int32_t level = slot; level != -1; level = hierarchy.parentIndices[level])
        path.push_back(level);
    // The index is unsigned, so it is tested before the decrement; an empty path ends here instead
    // of wrapping round.
    for (size_t i = path.size(); i-- > 0;)
        visit(path[i]);
}

Matrix3x3f RotationAndScale(const TransformTRS& trs)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(trs.q, m);
    m.Scale(trs.s);
    return m;
}

// The inverse of Translate(t) * Rotate(q) * Scale(s): Scale(1/s') * Rotate(q)^T * Translate(-t).
Matrix4x4f InverseLevelMatrix(const TransformTRS& trs)
{
    Matrix4x4f m;
    m.SetTRInverse(trs.t, trs.q);
    const float inverse[3] = {1.0f / SafeScale(trs.s.x), 1.0f / SafeScale(trs.s.y), 1.0f / SafeScale(trs.s.z)};
    // The inverse scale is the leftmost factor of the product, so it multiplies whole rows,
    // including the translation in column 3.
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 4; ++column)
            m.Get(row, column) *= inverse[row];
    }
    return m;
}
} // namespace

Vector3f GetWorldPosition(const TransformHierarchy& hierarchy, int32_t slot)
{
    // A root's world position is its local one, copied whole: assembled from the loop's three scalars,
    // the returned vector goes through the stack and stalls its reader.
    if (hierarchy.parentIndices[slot] == -1)
        return hierarchy.localTransforms[slot].t;
    Vector3f p = hierarchy.localTransforms[slot].t;
    for (int32_t a = hierarchy.parentIndices[slot]; a != -1; a = hierarchy.parentIndices[a])
    {
        const TransformTRS& trs = hierarchy.localTransforms[a];
        // The value so far is in the space of level a, so it is scaled, rotated and then moved. A
        // child at (0, 1, 0) under an unrotated parent at (1, 0, 0) with scale 2 comes out at (1,
        // 2, 0).
        p = trs.t + RotateVectorByQuat(trs.q, Scale(trs.s, p));
    }
    return p;
}

Quaternionf GetWorldRotation(const TransformHierarchy& hierarchy, int32_t slot)
{
    Quaternionf q = hierarchy.localTransforms[slot].q;
    for (int32_t a = hierarchy.parentIndices[slot]; a != -1; a = hierarchy.parentIndices[a])
    {
        const TransformTRS& trs = hierarchy.localTransforms[a];
        // An ancestor's negative scale mirrors the rotation gathered below it, before the
        // ancestor's own rotation is put in front. The slot's own scale never enters, because the
        // climb starts at its parent.
        q = trs.q * Mirror(q, Signs(trs.s));
    }
    return q;
}

// Runs the steps of GetWorldPosition and GetWorldRotation in a single climb, so a caller that
// needs both walks the parents once.
void GetWorldPositionAndRotation(const TransformHierarchy& hierarchy, int32_t slot, Vector3f& position,
                                 Quaternionf& rotation)
{
    Vector3f p = hierarchy.localTransforms[slot].t;
    Quaternionf q = hierarchy.localTransforms[slot].q;
    for (int32_t a = hierarchy.parentIndices[slot]; a != -1; a = hierarchy.parentIndices[a])
    {
        const TransformTRS& trs = hierarchy.localTransforms[a];
        p = trs.t + RotateVectorByQuat(trs.q, Scale(trs.s, p));
        q = trs.q * Mirror(q, Signs(trs.s));
    }
    position = p;
    rotation = q;
}

void GetLocalToWorldMatrix(const TransformHierarchy& hierarchy, int32_t slot, Matrix4x4f& out)
{
    const TransformTRS& own = hierarchy.localTransforms[slot];
    out.SetTRS(own.t, own.q, own.s);
    for (int32_t a = hierarchy.parentIndices[slot]; a != -1; a = hierarchy.parentIndices[a])
    {
        const TransformTRS& trs = hierarchy.localTransforms[a];
        Matrix4x4f level;
        level.SetTRS(trs.t, trs.q, trs.s);
        // The product is written to out, so its right-hand operand has to be a separate copy.
        const Matrix4x4f below = out;
        MultiplyMatrices3x4(level, below, out);
    }
}

void GetWorldToLocalMatrix(const TransformHierarchy& hierarchy, int32_t slot, Matrix4x4f& out)
{
    out = InverseLevelMatrix(hierarchy.localTransforms[slot]);
    for (int32_t a = hierarchy.parentIndices[slot]; a != -1; a = hierarchy.parentIndices[a])
    {
        const Matrix4x4f above = out;
        // The inverse of a product reverses its factors, so each ancestor goes on the right. This
        // lets the function climb from the slot without collecting the path.
        MultiplyMatrices3x4(above, InverseLevelMatrix(hierarchy.localTransforms[a]), out);
    }
}

Matrix3x3f GetWorldRotationAndScale(const TransformHierarchy& hierarchy, int32_t slot)
{
    Matrix3x3f m = RotationAndScale(hierarchy.localTransforms[slot]);
    for (int32_t a = hierarchy.parentIndices[slot]; a != -1; a = hierarchy.parentIndices[a])
    {
        // The ancestor must be the left factor, hence the product is formed in level and then
        // moved back to m.
        Matrix3x3f level = RotationAndScale(hierarchy.localTransforms[a]);
        level *= m;
        m = level;
    }
    return m;
}

// Multiplies the transposed world rotation, which is its inverse, by the rotation-scale product.
// Off-diagonal entries appear when a rotated slot sits under a non-uniform scale.
Matrix3x3f GetWorldScale(const TransformHierarchy& hierarchy, int32_t slot)
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(GetWorldRotation(hierarchy, slot), inverseRotation);
    inverseRotation.Transpose();
    inverseRotation *= GetWorldRotationAndScale(hierarchy, slot);
    return inverseRotation;
}

Vector3f TransformPointInHierarchy(const TransformHierarchy& hierarchy, int32_t slot, const Vector3f& point)
{
    Vector3f p = point;
    // The point is given in the slot's own space, so the climb starts at the slot itself and not
    // at its parent.
    for (int32_t a = slot; a != -1; a = hierarchy.parentIndices[a])
    {
        const TransformTRS& trs = hierarchy.localTransforms[a];
        p = trs.t + RotateVectorByQuat(trs.q, Scale(trs.s, p));
    }
    return p;
}

Vector3f TransformDirectionInHierarchy(const TransformHierarchy& hierarchy, int32_t slot, const Vector3f& direction)
{
    // Only the slot's rotation is applied here; its own negative scale does not flip the
    // direction, whereas those of its ancestors do.
    Vector3f d = RotateVectorByQuat(hierarchy.localTransforms[slot].q, direction);
    for (int32_t a = hierarchy.parentIndices[slot]; a != -1; a = hierarchy.parentIndices[a])
    {
        const TransformTRS& trs = hierarchy.localTransforms[a];
        d = RotateVectorByQuat(trs.q, Flip(d, trs.s));
    }
    return d;
}

uint32_t GetCombinedTransformType(const TransformHierarchy& hierarchy, int32_t slot)
{
    uint32_t type = hierarchy.localTransformTypes[slot];
    for (int32_t a = hierarchy.parentIndices[slot]; a != -1; a = hierarchy.parentIndices[a])
    {
        const uint32_t level = hierarchy.localTransformTypes[a];
        // The mirror flag is combined by XOR and the other flags by OR. A mirrored slot under a
        // mirrored parent gives 1 ^ 1 = 0, as two reflections make no reflection.
        type = (type | (level & ~kOddNegativeScaleTransform)) ^ (level & kOddNegativeScaleTransform);
    }
    // One non-uniform level makes the whole chain non-uniform, so the two flags are never returned
    // together.
    if ((type & kNonUniformScaleTransform) != 0)
        type &= ~kUniformScaleTransform;
    return type;
}

Vector3f InverseTransformPointRecursive(const TransformHierarchy& hierarchy, int32_t slot, const Vector3f& point)
{
    Vector3f p = point;
    ForEachLevelFromRoot(hierarchy, slot,
                         [&](int32_t level)
                         {
                             const TransformTRS& trs = hierarchy.localTransforms[level];
                             // Undoes translation, rotation and scale in the opposite order to the
                             // forward step. The conjugate is the inverse only for a unit
                             // quaternion, so stored rotations have to be normalized.
                             p = InverseScaleStep(RotateVectorByQuat(Conjugate(trs.q), p - trs.t), trs.s);
                         });
    return p;
}

Quaternionf InverseTransformRotationRecursive(const TransformHierarchy& hierarchy, int32_t slot,
                                              const Quaternionf& rotation)
{
    Quaternionf q = rotation;
    ForEachLevelFromRoot(hierarchy, slot,
                         [&](int32_t level)
                         {
                             const TransformTRS& trs = hierarchy.localTransforms[level];
                             // Reverses the step in GetWorldRotation. The slot's own signs are
                             // applied as well, so the result is what a child of the slot would
                             // store as its local rotation.
                             q = Mirror(Conjugate(trs.q) * q, Signs(trs.s));
                         });
    return q;
}

Vector3f InverseTransformDirectionRecursive(const TransformHierarchy& hierarchy, int32_t slot,
                                            const Vector3f& direction, bool isAncestor)
{
    Vector3f d = direction;
    ForEachLevelFromRoot(hierarchy, slot,
                         [&](int32_t level)
                         {
                             const TransformTRS& trs = hierarchy.localTransforms[level];
                             const Vector3f rotated = RotateVectorByQuat(Conjugate(trs.q), d);
                             // With isAncestor false the slot's own mirror is left out, which
                             // makes this the inverse of TransformDirectionInHierarchy.
                             d = (level != slot || isAncestor) ? Flip(rotated, trs.s) : rotated;
                         });
    return d;
}

void WorldToLocalPose(const TransformHierarchy& hierarchy, int32_t parentSlot, Vector3f& position,
                      Quaternionf& rotation)
{
    ForEachLevelFromRoot(hierarchy, parentSlot,
                         [&](int32_t level)
                         {
                             const TransformTRS& trs = hierarchy.localTransforms[level];
                             const Quaternionf inverse = Conjugate(trs.q);
                             position = InverseScaleStep(RotateVectorByQuat(inverse, position - trs.t), trs.s);
                             rotation = Mirror(inverse * rotation, Signs(trs.s));
                         });
}

Quaternionf NormalizeStoredRotation(const Quaternionf& rotation)
{
    const float d = SqrMagnitude(rotation);
    // A NaN component makes the comparison false, so it also ends as the identity.
    return d > 1e-30f ? rotation / std::sqrt(d) : Quaternionf::identity();
}

// The parent is read from the hierarchy, so the slot must already be linked to its new parent, and
// the world values must have been taken before that.
bool CalculateLocalTRSForNewParent(TransformHierarchy& hierarchy, int32_t slot, const Vector3f& position,
                                   const Quaternionf& rotation, const Matrix3x3f& worldRotationAndScale)
{
    const int32_t parent = hierarchy.parentIndices[slot];
    Vector3f localPosition = position;
    Quaternionf localRotation = rotation;
    if (parent != -1)
        WorldToLocalPose(hierarchy, parent, localPosition, localRotation);
    localRotation = NormalizeStoredRotation(localRotation);

    TransformTRS& trs = hierarchy.localTransforms[slot];
    const bool positionChanged = trs.t != localPosition;
    const bool rotationChanged = trs.q != localRotation;
    trs.t = localPosition;
    trs.q = localRotation;
    if (positionChanged || rotationChanged)
    {
        // Turning a slot also moves its descendants, so the translation bit is set even when only
        // the rotation changed.
        uint32_t kinds = 1u << kTransformChangeTranslation;
        if (rotationChanged)
            kinds |= 1u << kTransformChangeRotation;
        MarkSubtreeChanged(hierarchy, slot, kinds);
    }

    // With world = parent * R * S, the local scale is S = transpose(R) * inverse(parent) * world.
    // An unrotated slot of world scale 3 under a parent of scale 2 gets 1.5.
    Matrix3x3f local = worldRotationAndScale;
    if (parent != -1)
    {
        Matrix3x3f inverseParent = GetWorldRotationAndScale(hierarchy, parent);
        // A parent with a zero scale has no inverse; the local scale is then kept.
        if (!inverseParent.Invert())
            return positionChanged || rotationChanged;
        inverseParent *= worldRotationAndScale;
        local = inverseParent;
    }
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(localRotation, inverseRotation);
    inverseRotation.Transpose();
    inverseRotation *= local;
    // Only the diagonal fits into a local scale; any shear in the other entries is dropped.
    const Vector3f scale(inverseRotation.Get(0, 0), inverseRotation.Get(1, 1), inverseRotation.Get(2, 2));
    const bool scaleChanged = trs.s != scale;
    if (scaleChanged)
    {
        trs.s = scale;
        // GetCombinedTransformType reads the stored type and not the scale, so the two must change
        // together.
        hierarchy.localTransformTypes[slot] = ComputeLocalTransformType(scale);
        MarkSubtreeChanged(hierarchy, slot,
                           (1u << kTransformChangeTranslation) | (1u << kTransformChangeRotation) |
                               (1u << kTransformChangeScale));
    }
    return positionChanged || rotationChanged || scaleChanged;
}
