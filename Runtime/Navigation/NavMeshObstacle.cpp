/*
 * Holds an obstacle's shape settings and works out when its cut in the navigation mesh is out of
 * date. Transform messages and the setters that affect the cut leave bits in m_ChangeFlags;
 * UpdateCarveState reads them later, compares the transform with the last snapshot and raises
 * m_CarveVersion when a new cut is due. TakeSnapshot clears the bits, so a change too small to
 * count stays pending and is measured again from the same snapshot.
 */
#include "Runtime/Navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Navigation/Carving/CarveShape.h"
#include "Runtime/Navigation/Crowd/dtObstacleShapes.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// Floor for both distances in UpdateCarveState; with a threshold of 0, rounding noise in the
// transform would otherwise count as a move.
constexpr float kMinMoveThreshold = 1e-5f;
} // namespace

NavMeshObstacle::NavMeshObstacle(MemLabelIdentifier label) : Behaviour(label)
{
    Reset();
}

const TypeRecord* NavMeshObstacle::GetType() const
{
    return &TypeOf::NavMeshObstacle;
}

void NavMeshObstacle::Reset()
{
    Behaviour::Reset();
    m_Shape = kBox;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = Vector3f(0.5f, 0.5f, 0.5f);
    m_Carve = false;
    m_CarveOnlyStationary = true;
    m_MoveThreshold = 0.1f;
    m_TimeToStationary = 0.5f;
    m_ChangeFlags |= kRecompute;
}

void NavMeshObstacle::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (m_Shape != kCapsule && m_Shape != kBox)
        m_Shape = kBox;
    for (float* value : {&m_Size.x, &m_Size.y, &m_Size.z, &m_MoveThreshold, &m_TimeToStationary})
    {
        // The negated test also catches NaN, which fails every comparison: -2 and NaN both become
        // 0, 0.3 stays.
        if (!(*value > 0.0f))
            *value = 0.0f;
    }
}

template <class TransferFunction> void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    int shape = m_Shape;
    transfer.Transfer(shape, "m_Shape");
    m_Shape = shape;
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Carve, "m_Carve");
    transfer.Transfer(m_CarveOnlyStationary, "m_CarveOnlyStationary");
    transfer.Align();
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_TimeToStationary, "m_TimeToStationary");
}

VANTO_IMPLEMENT_TRANSFERS(NavMeshObstacle);

void NavMeshObstacle::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    // Loading writes the fields directly, past the clamping setters, so they are brought into
    // range here.
    CheckConsistency();
    m_ChangeFlags |= kRecompute;
}

void NavMeshObstacle::SetShape(int32_t shape)
{
    m_Shape = shape;
    CheckConsistency();
    m_ChangeFlags |= kRecompute;
}

void NavMeshObstacle::SetCenter(const Vector3f& center)
{
    m_Center = center;
    m_ChangeFlags |= kRecompute;
}

void NavMeshObstacle::SetSize(const Vector3f& size)
{
    m_Size = size;
    CheckConsistency();
    m_ChangeFlags |= kRecompute;
}

void NavMeshObstacle::SetCarving(bool carve)
{
    m_Carve = carve;
    m_ChangeFlags |= kRecompute;
}

void NavMeshObstacle::SetCarveOnlyStationary(bool onlyStationary)
{
    m_CarveOnlyStationary = onlyStationary;
    m_ChangeFlags |= kRecompute;
}

// Raises no change flag, because the threshold is not part of the shape; UpdateCarveState reads
// the new value at its next call.
void NavMeshObstacle::SetMoveThreshold(float threshold)
{
    m_MoveThreshold = threshold;
    CheckConsistency();
}

void NavMeshObstacle::SetTimeToStationary(float seconds)
{
    m_TimeToStationary = seconds;
    CheckConsistency();
}

// Without a navigation manager an obstacle stays off every list.
void NavMeshObstacle::AddToManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr)
        return;
    // Forces the next update to take a fresh snapshot, as the old one may date from before the
    // obstacle left the list.
    m_ChangeFlags |= kRecompute;
    manager->RegisterObstacle(*this, m_ManagerIndex);
}

void NavMeshObstacle::RemoveFromManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (manager != nullptr)
        manager->UnregisterObstacle(m_ManagerIndex);
}

const Transform& NavMeshObstacle::GetTransform() const
{
    // Needs a game object with a Transform; the pointer is dereferenced unchecked, so the setters
    // stay clear of this call.
    return *GetGameObject().QueryTransform();
}

Vector3f NavMeshObstacle::GetScaledSize() const
{
    const Vector3f scale = Abs(GetTransform().GetLossyScale());
    if (m_Shape == kBox)
        return Vector3f(scale.x * m_Size.x, scale.y * m_Size.y, scale.z * m_Size.z);
    // With scale (2, 3, -4) and size x 0.5 the radius is max(2, 4) * 0.5 = 2. It fills both x and
    // z, so m_Size.z has no effect on a capsule.
    const float radius = std::max(scale.x, scale.z) * m_Size.x;
    return Vector3f(radius, scale.y * m_Size.y, radius);
}

void NavMeshObstacle::GetWorldFrame(Vector3f& outCenter, Vector3f outAxes[3]) const
{
    // The centre goes through the full transform, scale included, while the axes come from the
    // rotation alone and keep unit length. Scale reaches the shape's size through GetScaledSize.
    const Transform& transform = GetTransform();
    outCenter = transform.TransformPoint(m_Center);
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(transform.GetRotation(), rotation);
    for (int axis = 0; axis < 3; ++axis)
        outAxes[axis] = rotation.GetColumn(axis);
}

void NavMeshObstacle::ComputeCarveShape(CarveShape& outShape) const
{
    outShape.kind = m_Shape;
    outShape.extents = GetScaledSize();
    GetWorldFrame(outShape.position, outShape.axes);
    Vector3f half;
    if (m_Shape == kBox)
        BoxExtents(outShape.extents.GetPtr(), outShape.axes[0].GetPtr(), outShape.axes[1].GetPtr(),
                   outShape.axes[2].GetPtr(), half.GetPtr());
    else
        CapsuleExtents(outShape.extents.GetPtr(), outShape.axes[1].GetPtr(), half.GetPtr());
    outShape.bounds = MinMaxAABB(outShape.position - half, outShape.position + half);
}

// The change flags gather what happened since the last snapshot, so a slow drift adds up to a move.
bool NavMeshObstacle::HasMovedMoreThan(float distance) const
{
    if (m_ChangeFlags == 0)
        return false;
    if ((m_ChangeFlags & kRecompute) != 0)
        return true;
    const Transform& transform = GetTransform();
    const float limit = distance * distance;
    // Distances are compared squared. Each kind of change is held against the limit alone, so a
    // move and a turn that both stay under it do not add up.
    if ((m_ChangeFlags & kMoved) != 0 && SqrMagnitude(transform.GetPosition() - m_LastPosition) > limit)
        return true;
    // A turn moves the shape's far points by the angle times its extent.
    if ((m_ChangeFlags & kTurned) != 0)
    {
        // A quaternion and its negative are the same rotation, hence the absolute value. Rounding
        // can push the dot product just over 1, where acos would return NaN.
        const float cosine = std::min(std::fabs(Dot(m_LastRotation, transform.GetRotation())), 1.0f);
        const float angle = 2.0f * std::acos(cosine);
        if (angle * angle * m_LastExtent * SqrMagnitude(m_LastScale) > limit)
            return true;
    }
    if ((m_ChangeFlags & kRescaled) != 0 &&
        m_LastExtent * SqrMagnitude(transform.GetLossyScale() - m_LastScale) > limit)
        return true;
    return false;
}

// Position, rotation, scale, extent and flags change together: clearing the flags without storing
// the transform would lose the pending change. m_LastExtent is a squared length, ready for the
// squared comparison.
void NavMeshObstacle::TakeSnapshot()
{
    const Transform& transform = GetTransform();
    m_LastPosition = transform.GetPosition();
    m_LastRotation = transform.GetRotation();
    m_LastScale = transform.GetLossyScale();
    m_LastExtent = SqrMagnitude(GetScaledSize());
    m_ChangeFlags = 0;
}

void NavMeshObstacle::UpdateCarveState(float dt)
{
    // Runs first, so the snapshot it takes leaves no flags and the movement tests below see no
    // change in this call.
    if ((m_ChangeFlags & kRecompute) != 0)
    {
        ++m_CarveVersion;
        TakeSnapshot();
    }
    const float threshold = std::max(m_MoveThreshold, kMinMoveThreshold);
    if (!m_CarveOnlyStationary)
    {
        if (HasMovedMoreThan(threshold))
        {
            ++m_CarveVersion;
            TakeSnapshot();
        }
        m_Moving = 0;
        m_RestTime = 0.0f;
        return;
    }
    if (m_Moving != 0)
    {
        // At rest means within a tenth of the threshold of the last snapshot, for the whole rest time.
        if (HasMovedMoreThan(std::max(0.1f * m_MoveThreshold, kMinMoveThreshold)))
        {
            // Returns before dt is added, so the frame of the disturbance does not count as rest.
            m_RestTime = 0.0f;
            TakeSnapshot();
            return;
        }
        m_RestTime += dt;
        // Strictly longer: at 0.5 s to stationary and steps of 0.125 s, the fourth quiet step
        // reaches 0.5 and still moves, the fifth ends it.
        if (m_RestTime > m_TimeToStationary)
        {
            m_Moving = 0;
            ++m_CarveVersion;
        }
    }
    else if (HasMovedMoreThan(threshold))
    {
        m_Moving = 1;
        m_RestTime = 0.0f;
        ++m_CarveVersion;
        TakeSnapshot();
    }
}

// Only notes which parts changed; measuring waits for UpdateCarveState, so many changes in one
// frame cost one comparison.
void NavMeshObstacle::TransformChanged(Object* receiver, int, const MessageData& data)
{
    NavMeshObstacle& obstacle = *static_cast<NavMeshObstacle*>(receiver);
    const int32_t changed = data.GetData<int>();
    if ((changed & kPositionChanged) != 0)
        obstacle.m_ChangeFlags |= kMoved;
    if ((changed & kRotationChanged) != 0)
        obstacle.m_ChangeFlags |= kTurned;
    if ((changed & kScaleChanged) != 0)
        obstacle.m_ChangeFlags |= kRescaled;
}

void NavMeshObstacle::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeOf::NavMeshObstacle, kOnTransformChanged, &TransformChanged,
                                                &TypeOf::Int);
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(NavMeshObstacle, NavMeshObstacle, &NavMeshObstacle::InitializeClass, nullptr);
