#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/TransferMacros.h"

class VantoScene;

// Options of Transform::SetParent.
enum SetParentOption : uint32_t
{
    kWorldPositionStays = 1,
    kLocalPositionStays = 2,
    kLinksOnly = 8, // only the links and the scene membership change
};

// The scene-graph component of every game object: parent, ordered children, local values and
// membership in a scene's list of root transforms. The local values are the serialized copy;
// the hierarchy blocks that will hold the live values join this class later.
class Transform : public Vanto::Component
{
public:
    explicit Transform(MemLabelIdentifier label);
    ~Transform() override;

    static const char* GetClassStringStatic() { return "Transform"; }

    const TypeRecord* GetType() const override;
    // Identity rotation, zero position, unit scale.
    void Reset() override;
    // A root leaves its scene's root list.
    void CleanupBeforeDestroy() override;
    // A root that is not persistent and in no root list joins the scene being integrated, else
    // the active scene.
    void AwakeFromLoad(int32_t awakeMode) override;
    // Repairs non-finite values, a degenerate rotation and broken parent and child links.
    void CheckConsistency() override;
    VANTO_DECLARE_TRANSFERS;

    Transform* GetParent() const { return m_Father; }
    size_t GetChildrenCount() const { return m_Children.size(); }
    Transform& GetChild(size_t index) const { return *m_Children[index]; }
    const dynamic_array<Transform*>& GetChildren() const { return m_Children; }
    Transform& GetRoot();
    // True when this is `other` or lies below it.
    bool IsChildOf(const Transform& other) const;
    // 0 without a parent; the child count when not found.
    int GetSiblingIndex() const;

    // False (nothing changed) when a game object involved is being destroyed or activated, or when
    // `parent` lies below this transform.
    [[nodiscard]] bool SetParent(Transform* parent, uint32_t options = kWorldPositionStays);
    // Erases this transform from its parent's children; its own parent link stays.
    void RemoveFromParent();

    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPositionWithoutNotification(const Vector3f& position) { m_LocalPosition = position; }
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation) { m_LocalRotation = rotation; }
    void SetLocalScaleWithoutNotification(const Vector3f& scale) { m_LocalScale = scale; }

    // The scene of this transform when it is itself a scene root, else the scene of its root.
    VantoScene* GetScene();
    // For VantoScene, which keeps the root list.
    ListNode<Transform>& GetSceneRootNode() { return m_SceneRootNode; }
    VantoScene* GetSceneInternal() const { return m_Scene; }
    void SetSceneInternal(VantoScene* scene) { m_Scene = scene; }

private:
    friend void MergeTransformHierarchy(Transform& from, Transform& to, bool copy);

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    dynamic_array<Transform*> m_Children;
    Transform* m_Father = nullptr;
    ListNode<Transform> m_SceneRootNode;
    VantoScene* m_Scene = nullptr;
};

// Lets `to` take the place of `from` when one transform component replaces another on a game
// object: `to` joins `from`'s scene and takes its place under its parent, adopts its children
// and, with `copy`, its local values.
void MergeTransformHierarchy(Transform& from, Transform& to, bool copy);
