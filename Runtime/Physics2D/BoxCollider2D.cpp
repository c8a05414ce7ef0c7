/*
 * Turns a size and an offset into a four-cornered solver polygon. SetSize and the base's setters
 * store a value and call Recreate, which comes back here through CreateShapes: find the body and
 * its matrix, compute the corners in that body's frame, check them, then hand the polygon to
 * AttachShape. A size too thin for the solver is still stored; the collider simply has no shape
 * until a later rebuild passes the check. Loading writes the fields directly and leaves repair of
 * the size to CheckConsistency.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Graphics/RendererBounds.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

namespace
{
constexpr int kBoxCollider2DVersion = 2;
constexpr uint32_t kSizeMetaFlags = 0x200000;
constexpr float kSameSizeDistance = 0.00001f;

// The comparison is also false for NaN, so NaN, zero and negative values all come out as the
// minimum: -3 gives 0.0001.
float AtLeastMinimum(float value)
{
    return value > BoxCollider2D::kMinimumSize ? value : BoxCollider2D::kMinimumSize;
}
} // namespace

BoxCollider2D::BoxCollider2D(MemLabelIdentifier label) : Collider2D(label) {}

const TypeRecord* BoxCollider2D::GetType() const
{
    return &TypeOf::BoxCollider2D;
}

void BoxCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    // One non-finite component discards both: (NaN, 2) becomes (1, 1), while (0, 2) only has its x
    // raised to 0.0001.
    if (std::isfinite(m_Size.x) && std::isfinite(m_Size.y))
        m_Size = Vector2f(AtLeastMinimum(m_Size.x), AtLeastMinimum(m_Size.y));
    else
        m_Size = Vector2f::one;
}

void BoxCollider2D::Reset()
{
    Collider2D::Reset();
    m_Size = Vector2f::one;
}

void BoxCollider2D::ResetFromContext()
{
    Collider2D::ResetFromContext();
    AABB bounds;
    if (GetGameObjectPtr() == nullptr || !GetRendererLocalAABB(GetGameObject(), bounds))
        return;
    // The extents are half sizes, hence the doubling. The fields are written directly, so nothing
    // is rebuilt here.
    m_Size = Vector2f(2.0f * bounds.m_Extent.x, 2.0f * bounds.m_Extent.y);
    m_Offset = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    // Squared distances are compared to spare a square root. The request is tested before it is
    // raised to the minimum, so asking for (-3, 0) twice rebuilds twice.
    if (SqrMagnitude(size - m_Size) <= kSameSizeDistance * kSameSizeDistance)
        return;
    m_Size = Vector2f(AtLeastMinimum(size.x), AtLeastMinimum(size.y));
    Recreate(true, nullptr);
}

void BoxCollider2D::ComputeCorners(const Matrix4x4f& m, Vector2f (&corners)[4]) const
{
    const Vector2f half = m_Size * 0.5f;
    const Vector2f local[4] = {
        {m_Offset.x - half.x, m_Offset.y - half.y},
        {m_Offset.x + half.x, m_Offset.y - half.y},
        {m_Offset.x + half.x, m_Offset.y + half.y},
        {m_Offset.x - half.x, m_Offset.y + half.y},
    };
    // Local z is 0 and the matrix's third row is left out, so a tilted collider is projected flat
    // onto the body's xy plane.
    for (int i = 0; i < 4; ++i)
        corners[i] = Vector2f(m.Get(0, 0) * local[i].x + m.Get(0, 1) * local[i].y + m.Get(0, 3),
                              m.Get(1, 0) * local[i].x + m.Get(1, 1) * local[i].y + m.Get(1, 3));
}

void BoxCollider2D::CreateShapes(const Rigidbody2D* ignored)
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    Matrix4x4f matrix;
    b2PhysicsBody* body = GetBodyAndShapeMatrix(ignored, matrix);
    if (body == nullptr)
        return;
    Vector2f corners[4];
    ComputeCorners(matrix, corners);
    // Leaving here keeps the collider without shapes and its stored matrix at identity, because
    // only AttachShape records the matrix.
    if (!ValidatePolygonPoints(corners, 4))
        return;
    b2Vector2 points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = b2Vector2(corners[i].x, corners[i].y);
    b2PolygonShape polygon;
    polygon.Set(points, 4);
    polygon.m_Radius = b2GetTuning().polygonRadius;
    b2BodyShapeDef definition;
    definition.shape = &polygon;
    AttachShape(matrix, definition, *body);
}

void BoxCollider2D::FitToPolygonPaths(const Polygon2DPaths& paths)
{
    constexpr float kHuge = std::numeric_limits<float>::max();
    Vector2f low(kHuge, kHuge);
    Vector2f high(-kHuge, -kHuge);
    bool any = false;
    for (size_t i = 0; i < paths.count; ++i)
        for (const Vector2f& point : paths.paths[i])
        {
            low = Vector2f(std::min(low.x, point.x), std::min(low.y, point.y));
            high = Vector2f(std::max(high.x, point.x), std::max(high.y, point.y));
            any = true;
        }
    // Empty bounds would give an inverted box; nothing to fit to keeps the box as it is.
    if (!any)
        return;
    // Points (-1, 0), (2, 1) and (0, 3) give low (-1, 0) and high (2, 3), so offset (0.5, 1.5) and
    // size (3, 3). Both setters rebuild on their own when their value changes.
    SetOffset((low + high) * 0.5f);
    SetSize(high - low);
}

template <class TransferFunction> void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    transfer.SetVersion(kBoxCollider2DVersion);
    transfer.Transfer(m_Size, "m_Size", kSizeMetaFlags);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Version 1 named the offset after the box's centre.
        if (transfer.IsVersionAtMost(1))
        {
            // This comes after the base has transferred its own offset, so the old field has the
            // last word.
            transfer.Transfer(m_Offset, "m_Center");
            if (!std::isfinite(m_Offset.x) || !std::isfinite(m_Offset.y))
                m_Offset = Vector2f::zero;
        }
    }
}

VANTO_IMPLEMENT_TRANSFERS(BoxCollider2D);

VANTO_REGISTER_CLASS(BoxCollider2D, BoxCollider2D);
