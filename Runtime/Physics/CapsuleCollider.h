#pragma once

#include "Runtime/Physics/Collider.h"

// A capsule of m_Height (end to end) and m_Radius around m_Center, along the local axis m_Direction
// (0 x, 1 y, 2 z). The kit's capsules lie along x, so the shape is turned onto the axis.
class CapsuleCollider final : public Collider
{
public:
    explicit CapsuleCollider(MemLabelIdentifier label);
    ~CapsuleCollider() override;

    static const char* GetClassStringStatic() { return "CapsuleCollider"; }
    const TypeRecord* GetType() const override;
    void Reset() override;
    // Fits the capsule upright to the renderer's local bounds.
    void ResetFromContext() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    AABB GetBounds() const override;
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

    float GetRadius() const { return m_Radius; }
    // Setting the radius or the height refits one dimension of an existing shape; callers set both.
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int32_t GetDirection() const { return m_Direction; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // The capsule's geometry in world units: its radius and the length of its cylinder (both at least
    // 1e-5); the shape's half height is half the cylinder.
    void GetWorldDimensions(float& radius, float& cylinderLength) const;

private:
    physkit::CapsuleGeometry MakeGeometry() const;
    physkit::GeometryHolder MakeShapeGeometry() override;
    // The axis the dimensions are measured along: m_Direction, or x for a direction outside 0..2, which
    // lies along x as its identity axis rotation leaves it.
    int MeasuredAxis() const;

    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int32_t m_Direction = 1;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
};
