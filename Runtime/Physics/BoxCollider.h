#pragma once

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

// A box of m_Size around m_Center, both in the transform's local space. The widgets' touch targets are
// boxes. Negative sizes or scales are made positive, with a warning held back until the next fixed step
// once the box already had a shape.
class BoxCollider final : public Collider
{
public:
    explicit BoxCollider(MemLabelIdentifier label);
    ~BoxCollider() override;

    static const char* GetClassStringStatic() { return "BoxCollider"; }
    const TypeRecord* GetType() const override;
    void Reset() override;
    // Fits the box to the renderer's local bounds.
    void ResetFromContext() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    void Cleanup() override;
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // Half the box in world units along its own axes, as its shape has it: never negative, never zero.
    Vector3f GetWorldHalfExtents() const;

private:
    // The half extents for the shape; with a shape, a negative axis links the negative-size warning.
    physkit::GeometryHolder MakeShapeGeometry() override;

    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    Vector3f m_Size{1.0f, 1.0f, 1.0f};
    PhysicsDeferredReport m_NegativeSizeReport;
    PhysicsDeferredReport m_StaticCombineReport;
};
