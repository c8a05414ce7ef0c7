#pragma once

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

// A collider whose shape is a convex hull or a triangle mesh made from a Mesh asset. Under a scale the
// kit's mesh scale can carry (a uniform one, or a non-uniform one without skew or mirroring) it uses the
// mesh's shared collision mesh; otherwise, and whenever the hull is inflated, it cooks a copy of its own
// with the scale baked into the vertices. A concave mesh is neither a trigger nor on a body the
// simulation moves: such a collider keeps no shape and reports why at the next fixed step. The mesh
// tells its users when its data changes ("OnDidModifyMesh": the next set mesh rebuilds) and when it goes
// ("OnDidModifyMeshDelete": the shape goes).
class MeshCollider final : public Collider
{
public:
    static constexpr float kMinimumSkinWidth = 1e-20f;
    static constexpr float kMaximumSkinWidth = 3.4028233e38f;

    explicit MeshCollider(MemLabelIdentifier label);
    ~MeshCollider() override;

    static const char* GetClassStringStatic() { return "MeshCollider"; }
    const TypeRecord* GetType() const override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    // "OnDidModifyMesh" marks the mesh changed; "OnDidModifyMeshDelete" drops the shape.
    static void InitializeClass();

    // A concave collider refuses to become a trigger (reported).
    void SetIsTrigger(bool trigger) override;
    void Create(const Rigidbody* ignoredBody) override;
    // Prepares the mesh for the new scale; without one the old geometry stays (warned).
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(uint32_t changeFlags) override;

    int32_t GetMesh() const { return m_Mesh; }
    bool GetConvex() const { return m_Convex; }
    bool GetInflateMesh() const { return m_InflateMesh; }
    float GetSkinWidth() const { return m_SkinWidth; }
    bool UsesSharedMesh() const { return m_UsesSharedMesh; }
    // The setters make the shape again when the game object is active.
    void SetConvex(bool convex);
    void SetMesh(int32_t meshInstanceID);
    void SetInflateMesh(bool inflate);
    void SetSkinWidth(float skinWidth);
    // The mesh's data changed: the next set mesh builds the shape again.
    void MeshDidChange() { m_MeshChanged = true; }

private:
    physkit::GeometryHolder MakeShapeGeometry() override;
    static void OnMeshEvent(void* owner, int event);
    Mesh* ResolveMesh() const;
    // The kit mesh for the current transform and its mesh scale; false without one.
    bool PrepareCollisionMesh(void*& kitMesh, Vector3f& meshScale);
    void CreateWithMesh(void* kitMesh, const Rigidbody* ignoredBody, const Vector3f& meshScale);
    void ReleaseBakedMesh(void* bakedMesh, bool convex);
    void UnlinkAll();

    bool m_Convex = false;
    bool m_UsesSharedMesh = false;
    int32_t m_Mesh = 0;
    int32_t m_MeshAtCreation = 0;
    MeshUserNode m_MeshUser;
    ListNode<MeshCollider> m_WatcherNode{this};
    PhysicsDeferredReport m_ConcaveReport;
    bool m_MeshChanged = true;
    bool m_InflateMesh = false;
    bool m_InflateAtCreation = false;
    float m_SkinWidth = 0.01f;
    float m_SkinWidthUsed = 0.0f;
    // The copy cooked for this collider (null while the shared mesh serves), of the kind it was made as.
    void* m_BakedMesh = nullptr;
    bool m_BakedConvex = false;
};
