#pragma once

#include "Runtime/Physics2D/Collider2D.h"

// A rectangle of `m_Size` centred on the offset in the collider's local space, built as one polygon in
// its body's frame.
class BoxCollider2D final : public Collider2D
{
public:
    static constexpr float kMinimumSize = 0.0001f;

    explicit BoxCollider2D(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    void CheckConsistency() override;
    void Reset() override;
    // The renderers' local bounds, when the game object has any, give size and offset.
    void ResetFromContext() override;
    VANTO_DECLARE_TRANSFERS;

    const Vector2f& GetSize() const { return m_Size; }
    // Within 0.00001 of the current size nothing happens; otherwise each component is held at 0.0001 at
    // least and the collider rebuilt with exit reports.
    void SetSize(const Vector2f& size);

    // The four corners in the body's frame for a collider-to-body matrix, in build order.
    void ComputeCorners(const Matrix4x4f& matrix, Vector2f (&corners)[4]) const;

protected:
    void CreateShapes(const Rigidbody2D* ignored) override;
    // The bounds of every point of every path give offset and size; no points leave both as they are.
    void FitToPolygonPaths(const Polygon2DPaths& paths) override;

private:
    Vector2f m_Size = Vector2f::one;
};
