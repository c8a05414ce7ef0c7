#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/TransferMacros.h"
#include "Runtime/Objects/TransformHierarchy.h"

class MessageIdentifier;
class VantoScene;
struct MessageData;

// Options of Transform::SetParent.
enum SetParentOption : uint32_t
{
    kWorldPositionStays = 1,
    kLocalPositionStays = 2,
    kLinksOnly = 8, // only the links and the scene membership change; the caller rebuilds the hierarchies
};

// The scene-graph component of every game object: parent, ordered children, membership in a
// scene's list of root transforms, and a slot in the TransformHierarchy of its tree, which holds
// the live local values. World values are evaluated on demand. The serialized copy of the local
// values is authoritative only while there is no hierarchy and when synchronised for writing.
// Main thread only. Setters and evaluations require a hierarchy (EnsureHierarchy).
class Transform : public Vanto::Component
{
public:
    explicit Transform(MemLabelIdentifier label);
    ~Transform() override;

    static const char* GetClassStringStatic() { return "Transform"; }

    const TypeRecord* GetType() const override;
    // Identity rotation, zero position, unit scale in the serialized copy.
    void Reset() override;
    // A root leaves its scene's root list; the root of a block frees it.
    void CleanupBeforeDestroy() override;
    // Builds the tree's hierarchy when missing; mode 0 pushes the serialized copy into the slot.
    // A root that is not persistent and in no root list joins the scene being integrated, else
    // the active scene.
    void AwakeFromLoad(int32_t awakeMode) override;
    // Repairs non-finite values, a degenerate rotation and broken parent and child links, then the
    // link to the game object (a second transform claiming it is merged into the listed one).
    void CheckConsistency() override;
    // After loading, before anything walks the tree: the parent lists this transform; null, foreign
    // and repeated children are removed; a parent chain that loops is cut where it enters the loop.
    // Each repair but the first is reported. A child without a game object is cut out of the
    // tree (its own check destroys it).
    void RepairLinks();
    // RepairLinks for this transform and every transform below it, for a tree about to be walked
    // before all of its transforms had their own check (objects integrated one at a time).
    void RepairSubtreeLinks();
    int32_t GetSupportedMessages() override;
    void SupportedMessagesDidChange(int32_t supportedMessages) override;
    VANTO_DECLARE_TRANSFERS;

    // Links.
    Transform* GetParent() const { return m_Father; }
    size_t GetChildrenCount() const { return m_Children.size(); }
    Transform& GetChild(size_t index) const { return *m_Children[index]; }
    const dynamic_array<Transform*>& GetChildren() const { return m_Children; }
    Transform& GetRoot();
    // True when this is `other` or lies below it.
    bool IsChildOf(const Transform& other) const;
    // 0 without a parent; the child count when not found.
    int GetSiblingIndex() const;
    // The position of `child` in the children, or their count.
    size_t FindChildEntry(const Transform* child) const;

    // The hierarchy block.
    TransformHierarchy* GetHierarchy() const { return m_Hierarchy; }
    int32_t GetNodeIndex() const { return m_NodeIndex; }
    TransformAccess GetTransformAccess() const { return TransformAccess{m_Hierarchy, m_NodeIndex}; }
    void SetHierarchyInternal(TransformHierarchy* hierarchy, int32_t nodeIndex)
    {
        m_Hierarchy = hierarchy;
        m_NodeIndex = nodeIndex;
    }
    // A fresh block for the whole tree; previous blocks no longer used are freed.
    void RebuildHierarchy();
    void EnsureHierarchy();
    // Every node of this transform's block takes its values into its serialized copy and leaves
    // the block, which is freed.
    void DetachHierarchy();
    // A capacity below the nodes in use is raised to their number.
    void SetHierarchyCapacity(uint32_t capacity);
    // Grows the block to twice the need when `extra` more nodes would not fit.
    void EnsureHierarchyCapacity(uint32_t extra);
    // The slot of the last node of this subtree in list order.
    int32_t GetLastDescendantIndex() const;

    // Local values (the serialized copy while there is no hierarchy).
    Vector3f GetLocalPosition() const;
    Quaternionf GetLocalRotation() const;
    Vector3f GetLocalScale() const;
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    // Degrees; rotation orders as RotationOrder.
    void SetLocalEulerAngles(const Vector3f& degrees, int order);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // For bulk writers: the change is only recorded as pending, to be reported by
    // FlushPendingTransformChanged.
    void SetLocalPositionWithoutNotification(const Vector3f& position);
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation);
    void SetLocalScaleWithoutNotification(const Vector3f& scale);

    // World values.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    Vector3f GetLossyScale() const;
    Matrix3x3f GetWorldScale() const;
    Matrix4x4f GetLocalToWorldMatrix() const;
    void GetLocalToWorldMatrix(Matrix4x4f& out) const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    uint32_t GetTransformType() const;

    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    // For the navigation agent and the canvas: marks only, no pending flag, message or queue.
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    // Moves the world position so that `localPoint` lands on `worldTarget`.
    void Translate(const Vector3f& worldTarget, const Vector3f& localPoint);

    // Structure. SetParent refuses (false, nothing changed) when a game object involved is being
    // destroyed or activated, or when `parent` is this transform or lies below it.
    [[nodiscard]] bool SetParent(Transform* parent, uint32_t options = kWorldPositionStays);
    // A negative index means the last place.
    void SetSiblingIndex(int index, bool notify = true);
    // For cloning, which fills the slots and the clone's parent link itself: appends `child` last.
    void AppendChildLinkInternal(Transform& child) { m_Children.push_back(&child); }
    // Drops every link to `other` without touching it: a transform that a load's check destroys may
    // still be named by a transform of the same load that is not checked yet.
    void ForgetLinksTo(const Object* other);
    // Erases this transform from its parent's children (its own parent link stays). With
    // releaseSlots, as when its game object is destroyed, its subtree's slots are freed.
    void RemoveFromParent(bool releaseSlots = true);
    void SendMessageToHierarchy(const MessageIdentifier& message, const MessageData& data);

    // Change reporting.
    bool GetHasChanged() const;
    void SetHasChanged(bool value);
    void MarkHierarchyChanged(int32_t flags);
    void FlushPendingTransformChanged();
    void SendHierarchyChangeMessages(int32_t flags);

    // Lookups. Null when nothing matches; ".." names the parent; a path starting with "/" is absolute.
    Transform* Find(const char* path, bool requireActive = false);
    Transform* Find(const char* path, size_t length, bool requireActive);

    // Copies the slot's values into the serialized copy.
    void SyncSerializedCopy();

    // The scene of this transform when it is itself a scene root, else the scene of its root.
    VantoScene* GetScene();
    // For VantoScene, which keeps the root list.
    ListNode<Transform>& GetSceneRootNode() { return m_SceneRootNode; }
    VantoScene* GetSceneInternal() const { return m_Scene; }
    void SetSceneInternal(VantoScene* scene) { m_Scene = scene; }

private:
    friend void MergeTransformHierarchy(Transform& from, Transform& to, bool copy);
    friend void LinkTransformsFromHierarchy(TransformHierarchy& hierarchy, Transform* const* sourceTransforms,
                                            const int32_t* slotOfSource, int32_t first);

    // The component part of CheckConsistency, keeping the game object at one transform.
    void CheckGameObjectLink();
    // A transform that left the roots joins its scene's roots when it becomes one, and leaves them
    // when it gains a parent.
    void UpdateSceneRootsAfterReparent(Transform* old, Transform* parent);
    // The parent and child parts of RepairLinks, without the search for a loop above.
    void RepairChildLinks();
    // A transform stored without a game object belongs to nothing that would ever destroy it.
    void DestroyWithoutGameObject();
    // A loaded transform without a parent joins the roots of the scene being integrated (else of
    // the active one) unless it is an asset or already a root.
    void JoinLoadingSceneIfRoot();
    void FillHierarchyRecursive(TransformHierarchy& hierarchy, dynamic_array<TransformHierarchy*>& previousBlocks);
    void FillHierarchyNode(TransformHierarchy& hierarchy, int32_t slot, int32_t parentIndex,
                           dynamic_array<TransformHierarchy*>& previousBlocks);
    // Marks the subtree with `kinds` and reports `flags`.
    void MarkAndReport(uint32_t kinds, int32_t flags);
    void MarkAndSetPending(uint32_t kinds, uint8_t flags);
    // The stores of the local setters: true when the value changed.
    bool StoreLocalPosition(const Vector3f& position);
    bool StoreLocalRotation(const Quaternionf& rotation);
    bool StoreLocalScale(const Vector3f& scale);
    // Both converted into the parent's space and stored; the kinds to mark, 0 when unchanged.
    uint32_t StoreWorldPose(const Vector3f& position, const Quaternionf& rotation);

    TransformHierarchy* m_Hierarchy = nullptr;
    int32_t m_NodeIndex = -1;
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    dynamic_array<Transform*> m_Children;
    Transform* m_Father = nullptr;
    ListNode<Transform> m_SceneRootNode;
    VantoScene* m_Scene = nullptr;
};

// What the rect transform (a higher area) does when the structure code moves or replaces one. Its
// class fills the slot at initialisation and clears it at cleanup; null while it is absent.
struct RectTransformHooks
{
    // Before a transform whose class is exactly RectTransform leaves its parent with the world pose kept.
    void (*getWorldPoseForReparent)(Transform& transform, Vector3f& world, float size[2]);
    // After it joined the new parent.
    void (*setWorldPoseAfterReparent)(Transform& transform, const Vector3f& world, const float size[2], bool notify);
    // A plain transform replaced by a rect transform: the old local x and y become its anchored position.
    void (*setAnchoredPositionRaw)(Transform& transform, float x, float y);
};
void SetRectTransformHooks(const RectTransformHooks* hooks);
const RectTransformHooks* GetRectTransformHooks();

// Lets `to` take the place of `from` when one transform component replaces another on a game
// object: `to` joins `from`'s scene and takes its place under its parent, adopts its children
// and, with `copy`, its local values.
void MergeTransformHierarchy(Transform& from, Transform& to, bool copy);

// Absolute lookup among the active game objects (tagged first); a leading "/" is skipped.
Transform* FindGameObjectByPath(const char* path);
// The names from below `root` down to `transform`, joined by "/"; up to the top when `root` is
// not an ancestor.
EngineString CalculateTransformPath(const Transform& transform, const Transform* root);
