#pragma once

#include "Runtime/Physics/Collider.h"

// A sphere of m_Radius around m_Center, scaled by the largest axis of the transform's scale.
class SphereCollider final : public Collider
{
public:
    explicit SphereCollider(MemLabelIdentifier label);
    ~SphereCollider() override;

    static const char* GetClassStringStatic() { return "SphereCollider"; }
    const TypeRecord* GetType() const override;
    void Reset() override;
    // Fits the sphere to the renderer's local bounds.
    void ResetFromContext() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    AABB GetBounds() const override;
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // The radius times the largest axis of the transform's scale, signed as m_Radius.
    float GetScaledRadius() const;
    // The radius in world units as the shape has it (its size, at least 1e-5).
    float GetWorldRadius() const;

private:
    physkit::GeometryHolder MakeShapeGeometry() override;

    float m_Radius = 0.5f;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
};
