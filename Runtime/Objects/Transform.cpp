#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Objects/TransformWorld.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// m_Children: a strong reference list (0x40) hidden from inspection (0x1); m_Father hidden only.
constexpr uint32_t kChildrenMetaFlags = 0x41;
constexpr uint32_t kFatherMetaFlags = 0x1;
constexpr float kMinimumRotationLength = 1e-5f;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

constexpr uint32_t kTranslationKind = 1u << kTransformChangeTranslation;
constexpr uint32_t kRotationKinds = kTranslationKind | (1u << kTransformChangeRotation);
constexpr uint32_t kScaleKinds = kRotationKinds | (1u << kTransformChangeScale);

constexpr int32_t kReportPosition = kPositionChanged;
constexpr int32_t kReportRotation = kRotationChanged;
constexpr int32_t kReportPositionAndRotation = kPositionChanged | kRotationChanged;
constexpr int32_t kReportScale = kScaleChanged | kRotationChanged | kPositionChanged;
constexpr int32_t kReportParent = kParentChanged | kReportScale;
constexpr int32_t kReportLoad = kLoadingOrRectTransformChanged | kReportScale;

// Infinity and NaN have every exponent bit set.
void ZeroIfNotFinite(float& value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    if ((bits & 0x7F800000u) == 0x7F800000u)
        value = 0.0f;
}

void EraseChild(dynamic_array<Transform*>& children, Transform* child)
{
    Transform** found = std::find(children.begin(), children.end(), child);
    if (found != children.end())
        children.erase(found);
}

void SendToGameObject(Transform* transform, const MessageIdentifier& message)
{
    if (transform != nullptr && transform->GetGameObjectPtr() != nullptr)
        transform->GetGameObjectPtr()->SendMessageAny(message, MessageData());
}

// Whether script code run by a message left the transform alive; none and never-registered ones
// (identifier 0) count as alive.
bool IsStillRegistered(const Transform* transform, int32_t instanceID)
{
    return transform == nullptr || instanceID == 0 || FindObjectInRegistry(instanceID) == transform;
}

// Re-parenting is refused for game objects being destroyed, while the old or the new parent is being
// activated or deactivated (reported), and when the new parent lies below the transform.
bool MayReparent(const Transform& transform, const Transform* parent)
{
    const GameObject* gameObject = transform.GetGameObjectPtr();
    const GameObject* parentGameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    if ((gameObject != nullptr && gameObject->IsDestroying()) ||
        (parentGameObject != nullptr && parentGameObject->IsDestroying()))
        return false;
    const Transform* old = transform.GetParent();
    const GameObject* oldGameObject = old != nullptr ? old->GetGameObjectPtr() : nullptr;
    if ((oldGameObject != nullptr && oldGameObject->IsActivating()) ||
        (parentGameObject != nullptr && parentGameObject->IsActivating()))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.",
                          transform.GetInstanceID());
        return false;
    }
    return parent == nullptr || !parent->IsChildOf(transform);
}

bool HandlesTransformChanged(const Transform& transform)
{
    const GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged);
}
} // namespace

Transform::Transform(MemLabelIdentifier label) : Component(label), m_Children(label), m_SceneRootNode(this) {}

Transform::~Transform() = default;

const TypeRecord* Transform::GetType() const
{
    return &TypeOf::Transform;
}

void Transform::Reset()
{
    m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
}

void Transform::CleanupBeforeDestroy()
{
    if (m_Father == nullptr)
        VantoScene::RemoveRootTransform(*this, false);
    if (m_Hierarchy != nullptr && m_NodeIndex == 0)
        DestroyTransformHierarchy(m_Hierarchy);
    SetHierarchyInternal(nullptr, -1);
}

void Transform::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    if (m_Hierarchy == nullptr)
        RebuildHierarchy();
    // Damaged links can leave this transform outside the tree its root walks (an ancestor that does
    // not list its child): with every link up to the root repaired, the walk finds it.
    if (m_Hierarchy == nullptr)
    {
        RepairLinks();
        for (Transform* transform = this; transform != nullptr; transform = transform->m_Father)
            transform->RepairChildLinks();
        RebuildHierarchy();
    }
    if (awakeMode == kDefaultAwakeFromLoad)
    {
        TransformTRS& trs = m_Hierarchy->localTransforms[m_NodeIndex];
        trs.t = m_LocalPosition;
        trs.q = m_LocalRotation;
        trs.s = m_LocalScale;
        m_Hierarchy->localTransformTypes[m_NodeIndex] = ComputeLocalTransformType(m_LocalScale);
        MarkAndReport(kScaleKinds, kReportLoad);
    }

    JoinLoadingSceneIfRoot();
}

void Transform::JoinLoadingSceneIfRoot()
{
    if (m_SceneRootNode.IsInList() || m_Father != nullptr || IsPersistent())
        return;
    RuntimeSceneManager& manager = GetRuntimeSceneManager();
    VantoScene* scene = manager.GetIntegratingScene();
    if (scene == nullptr)
        scene = manager.GetActiveScene();
    if (scene != nullptr)
        scene->AddRootTransform(*this);
}

void Transform::CheckConsistency()
{
    for (float* value :
         {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w, &m_LocalPosition.x,
          &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x, &m_LocalScale.y, &m_LocalScale.z})
        ZeroIfNotFinite(*value);

    Quaternionf& q = m_LocalRotation;
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < kMinimumRotationLength)
        q = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    else
        q = Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);

    // The links first: attaching to the game object below awakes the transform, which walks its tree.
    RepairLinks();
    if (GetGameObjectPtr() == nullptr)
    {
        DestroyWithoutGameObject();
        return;
    }
    CheckGameObjectLink();
}

void Transform::ForgetLinksTo(const Object* other)
{
    if (m_Father == other)
        m_Father = nullptr;
    for (size_t i = m_Children.size(); i-- > 0;)
    {
        if (m_Children[i] == other)
            m_Children.erase(m_Children.begin() + i);
    }
}

void Transform::DestroyWithoutGameObject()
{
    ErrorStringObject("CheckConsistency: Transform has no GameObject; it is detached and destroyed", GetInstanceID());
    RemoveFromParent(true);
    m_Father = nullptr;
    dynamic_array<Transform*> detached(kMemTempAlloc);
    for (Transform* child : m_Children)
    {
        if (child->m_Father == this)
        {
            child->m_Father = nullptr;
            detached.push_back(child);
        }
    }
    m_Children.clear();
    // As a root it owns the hierarchy its subtree lives in, which its destruction frees: each
    // detached child moves its subtree into a hierarchy of its own first. A child awoken already
    // will not look for its scene again, so it joins the scene's roots now.
    for (Transform* child : detached)
    {
        if (child->m_Hierarchy != nullptr)
        {
            child->RebuildHierarchy();
            child->JoinLoadingSceneIfRoot();
        }
    }
    // Nothing of this transform is touched after it is destroyed.
    DestroyAndFreeObject(this);
}

void Transform::RepairSubtreeLinks()
{
    RepairLinks();
    // Below a transform whose links are repaired every child names its parent, so the walk
    // cannot come back to a transform it has seen.
    dynamic_array<Transform*> pending(kMemTempAlloc);
    pending.assign(m_Children.begin(), m_Children.end());
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        transform->RepairChildLinks();
        for (Transform* child : transform->m_Children)
            pending.push_back(child);
    }
}

void Transform::RepairLinks()
{
    RepairChildLinks();

    // A parent chain that comes back on itself (a transform that is its own ancestor) would make
    // every walk up or down the tree endless. Floyd's search finds a cycle above this transform in
    // bounded steps; the chain is cut where it first enters the cycle.
    Transform* slow = this;
    Transform* fast = this;
    do
    {
        if (fast->m_Father == nullptr || fast->m_Father->m_Father == nullptr)
            return;
        slow = slow->m_Father;
        fast = fast->m_Father->m_Father;
    } while (slow != fast);
    for (slow = this; slow != fast; slow = slow->m_Father)
        fast = fast->m_Father;
    Transform& entry = *slow;
    EraseChild(entry.m_Father->m_Children, &entry);
    entry.m_Father = nullptr;
    ErrorStringObject("CheckConsistency: Transform is its own ancestor; it is detached from its parent",
                      entry.GetInstanceID());
}

void Transform::RepairChildLinks()
{
    if (m_Father != nullptr &&
        std::find(m_Father->m_Children.begin(), m_Father->m_Children.end(), this) == m_Father->m_Children.end())
        m_Father->m_Children.push_back(this);

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i];
        if (child == nullptr)
        {
            m_Children.erase(m_Children.begin() + i);
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            continue;
        }
        if (child->m_Father != this)
        {
            m_Children.erase(m_Children.begin() + i);
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            continue;
        }
        if (child->GetGameObjectPtr() == nullptr)
        {
            m_Children.erase(m_Children.begin() + i);
            child->m_Father = nullptr;
            continue;
        }
        bool erased = false;
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j] == child)
            {
                m_Children.erase(m_Children.begin() + j);
                erased = true;
            }
            else
                ++j;
        }
        if (erased)
        {
            ErrorStringObject("CheckConsistency: Transform child is linked multiple times to parent; removed "
                              "extraneous links from parent",
                              child->GetInstanceID());
        }
        ++i;
    }
}

void Transform::CheckGameObjectLink()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* other =
        gameObject != nullptr && gameObject->GetComponentIndex(this) == -1 ? gameObject->QueryTransform() : nullptr;
    if (other == nullptr || other == this)
    {
        Component::CheckConsistency();
        return;
    }

    // The game object lost this transform from its list and was given a new one by its own check:
    // this stored transform, which carries the links, takes that one's place.
    if (other->GetInstanceID() < 0 && other->m_Father == nullptr && other->m_Children.empty())
    {
        gameObject->RemoveComponentAtIndex(static_cast<size_t>(gameObject->GetComponentIndex(other)));
        DestroyAndFreeObject(other);
        Component::CheckConsistency();
        static_cast<void>(gameObject->CheckComponentsConsistency(false, false));
        return;
    }

    // Two stored transforms claim the game object and it lists the other one: attaching this one
    // too would give it two transforms, so this one is merged into the listed one and destroyed.
    if (gameObject->IsPersistent())
    {
        ErrorStringObject("Prefab has multiple Transform components! Removing them automatically would not be safe.",
                          gameObject->GetInstanceID());
        SetGameObjectInternal(nullptr);
        return;
    }
    ErrorStringObject("GameObject has multiple Transform components! Merged into single one.",
                      gameObject->GetInstanceID());
    MergeTransformHierarchy(*this, *other, false);
    SetGameObjectInternal(nullptr);
    // Nothing of this transform is touched after it is destroyed.
    DestroyAndFreeObject(this);
}

int32_t Transform::GetSupportedMessages()
{
    return HandlesTransformChanged(*this) ? kTransformChangedSupported : 0;
}

void Transform::SupportedMessagesDidChange(int32_t supportedMessages)
{
    if (m_Hierarchy != nullptr)
        SetChangeMessageOptIn(*m_Hierarchy, m_NodeIndex, (supportedMessages & kTransformChangedSupported) != 0);
}

// ---- Links

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (root->m_Father != nullptr)
        root = root->m_Father;
    return *root;
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* transform = this; transform != nullptr; transform = transform->m_Father)
    {
        if (transform == &other)
            return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const
{
    if (m_Father == nullptr)
        return 0;
    return static_cast<int>(m_Father->FindChildEntry(this));
}

size_t Transform::FindChildEntry(const Transform* child) const
{
    return static_cast<size_t>(std::find(m_Children.begin(), m_Children.end(), child) - m_Children.begin());
}

VantoScene* Transform::GetScene()
{
    return m_SceneRootNode.IsInList() ? m_Scene : GetRoot().m_Scene;
}

// ---- Hierarchy blocks

void Transform::RebuildHierarchy()
{
    Transform& root = GetRoot();
    const int count = CountTransformsInSubtree(root);
    TransformHierarchy* hierarchy = CreateTransformHierarchy(static_cast<uint32_t>(count));
    hierarchy->firstFree = -1;

    dynamic_array<TransformHierarchy*> previousBlocks(kMemTempAlloc);
    root.FillHierarchyRecursive(*hierarchy, previousBlocks);
    // Gathered with repeats (a search per node would make a tree of one-node blocks quadratic).
    std::sort(previousBlocks.begin(), previousBlocks.end());
    previousBlocks.resize_uninitialized(
        static_cast<size_t>(std::unique(previousBlocks.begin(), previousBlocks.end()) - previousBlocks.begin()));

    // A previous block is freed once none of its nodes still lives in it; nodes that a link-only
    // change took out of this tree keep theirs.
    for (TransformHierarchy* previous : previousBlocks)
    {
        bool inUse = false;
        int32_t slot = 0;
        for (uint32_t i = 0; i < previous->deepChildCounts[0] && !inUse; ++i)
        {
            const Transform* transform = previous->transforms[slot];
            inUse = transform->m_Hierarchy == previous && transform->m_NodeIndex == slot;
            slot = previous->nextIndices[slot];
        }
        if (!inUse)
            DestroyTransformHierarchy(previous);
    }
}

void Transform::FillHierarchyRecursive(TransformHierarchy& hierarchy,
                                       dynamic_array<TransformHierarchy*>& previousBlocks)
{
    // Depth-first with an explicit stack, so that no depth of hierarchy can exhaust the call stack.
    struct Pending
    {
        Transform* transform;
        int32_t parentIndex;
    };
    dynamic_array<Pending> pending(kMemTempAlloc);
    pending.push_back({this, -1});
    int32_t counter = 0;
    while (!pending.empty())
    {
        const Pending next = pending.back();
        pending.pop_back();
        const int32_t slot = counter++;
        next.transform->FillHierarchyNode(hierarchy, slot, next.parentIndex, previousBlocks);
        const dynamic_array<Transform*>& children = next.transform->m_Children;
        for (size_t i = children.size(); i-- > 0;)
            pending.push_back({children[i], slot});
    }
    // Slots are numbered in depth-first order, so every node comes after its parent: adding each
    // count to the parent's, last slot first, sums whole subtrees.
    for (int32_t slot = 0; slot < counter; ++slot)
        hierarchy.deepChildCounts[slot] = 1;
    for (int32_t slot = counter - 1; slot > 0; --slot)
        hierarchy.deepChildCounts[hierarchy.parentIndices[slot]] += hierarchy.deepChildCounts[slot];
}

void Transform::FillHierarchyNode(TransformHierarchy& hierarchy, int32_t slot, int32_t parentIndex,
                                  dynamic_array<TransformHierarchy*>& previousBlocks)
{
    TransformHierarchy* previous = m_Hierarchy;
    const int32_t previousIndex = m_NodeIndex;
    SetHierarchyInternal(&hierarchy, slot);
    hierarchy.parentIndices[slot] = parentIndex;
    hierarchy.transforms[slot] = this;
    hierarchy.pendingChangeFlags[slot] = 0;
    if (previous != nullptr)
    {
        hierarchy.localTransforms[slot] = previous->localTransforms[previousIndex];
        hierarchy.localTransformTypes[slot] = previous->localTransformTypes[previousIndex];
        SetChangeMessageOptIn(hierarchy, slot, GetChangeMessageOptIn(*previous, previousIndex));
        hierarchy.changedSystems[slot] = previous->changedSystems[previousIndex];
        hierarchy.interestedSystems[slot] = previous->interestedSystems[previousIndex];
        if (previousBlocks.empty() || previousBlocks.back() != previous)
            previousBlocks.push_back(previous);
    }
    else
    {
        TransformTRS& trs = hierarchy.localTransforms[slot];
        trs = TransformTRS();
        trs.t = m_LocalPosition;
        trs.q = m_LocalRotation;
        trs.s = m_LocalScale;
        hierarchy.localTransformTypes[slot] = ComputeLocalTransformType(m_LocalScale);
        SetChangeMessageOptIn(hierarchy, slot, HandlesTransformChanged(*this));
        hierarchy.changedSystems[slot] = GetHasChangedSystemMask();
        hierarchy.interestedSystems[slot] = GetHasChangedSystemMask();
    }
}

void Transform::EnsureHierarchy()
{
    if (m_Hierarchy == nullptr)
        RebuildHierarchy();
}

void Transform::DetachHierarchy()
{
    TransformHierarchy* hierarchy = m_Hierarchy;
    if (hierarchy == nullptr)
        return;
    int32_t slot = 0;
    const uint32_t count = hierarchy->deepChildCounts[0];
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = hierarchy->transforms[slot];
        transform->SyncSerializedCopy();
        transform->SetHierarchyInternal(nullptr, -1);
        slot = hierarchy->nextIndices[slot];
    }
    DestroyTransformHierarchy(hierarchy);
}

void Transform::SetHierarchyCapacity(uint32_t capacity)
{
    TransformHierarchy* old = m_Hierarchy;
    // Every node in use must keep a slot: a smaller request takes exactly the nodes in use.
    capacity = std::max(capacity, old->deepChildCounts[0]);
    if (old->capacity == capacity)
        return;
    TransformHierarchy* hierarchy = CreateTransformHierarchy(capacity);
    CopySubtreeToNewHierarchy(*old, 0, *hierarchy, GetDispatchInterestMask(1u << kTransformChangeCopiedToNewHierarchy),
                              false);
    UpdateTransformsFromHierarchy(*hierarchy, 0);
    DestroyTransformHierarchy(old);
    TransformChangeDispatch::QueueHierarchy(*hierarchy);
}

void Transform::EnsureHierarchyCapacity(uint32_t extra)
{
    const uint32_t need = extra + m_Hierarchy->deepChildCounts[0];
    if (m_Hierarchy->capacity < need)
        SetHierarchyCapacity(2 * need);
}

int32_t Transform::GetLastDescendantIndex() const
{
    const Transform* transform = this;
    while (!transform->m_Children.empty())
        transform = transform->m_Children.back();
    return transform->m_NodeIndex;
}

void Transform::SyncSerializedCopy()
{
    const TransformTRS& trs = m_Hierarchy->localTransforms[m_NodeIndex];
    m_LocalPosition = trs.t;
    m_LocalRotation = trs.q;
    m_LocalScale = trs.s;
}

// ---- Local values

Vector3f Transform::GetLocalPosition() const
{
    return m_Hierarchy != nullptr ? m_Hierarchy->localTransforms[m_NodeIndex].t : m_LocalPosition;
}

Quaternionf Transform::GetLocalRotation() const
{
    return m_Hierarchy != nullptr ? m_Hierarchy->localTransforms[m_NodeIndex].q : m_LocalRotation;
}

Vector3f Transform::GetLocalScale() const
{
    return m_Hierarchy != nullptr ? m_Hierarchy->localTransforms[m_NodeIndex].s : m_LocalScale;
}

bool Transform::StoreLocalPosition(const Vector3f& position)
{
    VANTO_ASSERT(m_Hierarchy != nullptr);
    Vector3f& stored = m_Hierarchy->localTransforms[m_NodeIndex].t;
    const bool changed = stored != position;
    stored = position;
    return changed;
}

bool Transform::StoreLocalRotation(const Quaternionf& rotation)
{
    VANTO_ASSERT(m_Hierarchy != nullptr);
    const Quaternionf normalized = NormalizeStoredRotation(rotation);
    Quaternionf& stored = m_Hierarchy->localTransforms[m_NodeIndex].q;
    const bool changed = stored != normalized;
    stored = normalized;
    return changed;
}

bool Transform::StoreLocalScale(const Vector3f& scale)
{
    VANTO_ASSERT(m_Hierarchy != nullptr);
    Vector3f& stored = m_Hierarchy->localTransforms[m_NodeIndex].s;
    const bool changed = stored != scale;
    stored = scale;
    if (changed)
        m_Hierarchy->localTransformTypes[m_NodeIndex] = ComputeLocalTransformType(scale);
    return changed;
}

void Transform::MarkAndReport(uint32_t kinds, int32_t flags)
{
    MarkSubtreeChanged(*m_Hierarchy, m_NodeIndex, kinds);
    SendTransformChanged(*m_Hierarchy, m_NodeIndex, flags);
    TransformChangeDispatch::QueueHierarchy(*m_Hierarchy);
}

void Transform::MarkAndSetPending(uint32_t kinds, uint8_t flags)
{
    MarkSubtreeChanged(*m_Hierarchy, m_NodeIndex, kinds);
    m_Hierarchy->pendingChangeFlags[m_NodeIndex] |= flags;
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    if (StoreLocalPosition(position))
        MarkAndReport(kTranslationKind, kReportPosition);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (StoreLocalRotation(rotation))
        MarkAndReport(kRotationKinds, kReportRotation);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees, int order)
{
    SetLocalRotation(EulerToQuaternion(degrees * kDegreesToRadians, order));
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (StoreLocalScale(scale))
        MarkAndReport(kScaleKinds, kReportScale);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    const bool positionChanged = StoreLocalPosition(position);
    const bool rotationChanged = StoreLocalRotation(rotation);
    const bool scaleChanged = StoreLocalScale(scale);
    if (scaleChanged)
        MarkAndReport(kScaleKinds, kReportScale);
    else if (rotationChanged)
        MarkAndReport(kRotationKinds, kReportPositionAndRotation);
    else if (positionChanged)
        MarkAndReport(kTranslationKind, kReportPositionAndRotation);
}

void Transform::SetLocalPositionWithoutNotification(const Vector3f& position)
{
    if (StoreLocalPosition(position))
        MarkAndSetPending(kTranslationKind, kPositionChanged);
}

void Transform::SetLocalRotationWithoutNotification(const Quaternionf& rotation)
{
    if (StoreLocalRotation(rotation))
        MarkAndSetPending(kRotationKinds, kRotationChanged);
}

void Transform::SetLocalScaleWithoutNotification(const Vector3f& scale)
{
    if (StoreLocalScale(scale))
        MarkAndSetPending(kScaleKinds, kScaleChanged);
}

// ---- World values

Vector3f Transform::GetPosition() const
{
    return GetWorldPosition(*m_Hierarchy, m_NodeIndex);
}

Quaternionf Transform::GetRotation() const
{
    return GetWorldRotation(*m_Hierarchy, m_NodeIndex);
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    GetWorldPositionAndRotation(*m_Hierarchy, m_NodeIndex, position, rotation);
}

Vector3f Transform::GetLossyScale() const
{
    const Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

Matrix3x3f Transform::GetWorldScale() const
{
    return ::GetWorldScale(*m_Hierarchy, m_NodeIndex);
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f out;
    GetLocalToWorldMatrix(out);
    return out;
}

void Transform::GetLocalToWorldMatrix(Matrix4x4f& out) const
{
    ::GetLocalToWorldMatrix(*m_Hierarchy, m_NodeIndex, out);
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f out;
    ::GetWorldToLocalMatrix(*m_Hierarchy, m_NodeIndex, out);
    return out;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f out;
    out.SetTR(position, rotation);
    return out;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f out;
    out.SetTRInverse(position, rotation);
    return out;
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    return TransformPointInHierarchy(*m_Hierarchy, m_NodeIndex, point);
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    return InverseTransformPointRecursive(*m_Hierarchy, m_NodeIndex, point);
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return TransformDirectionInHierarchy(*m_Hierarchy, m_NodeIndex, direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return InverseTransformDirectionRecursive(*m_Hierarchy, m_NodeIndex, direction, false);
}

uint32_t Transform::GetTransformType() const
{
    return GetCombinedTransformType(*m_Hierarchy, m_NodeIndex);
}

void Transform::SetPosition(const Vector3f& position)
{
    const int32_t parent = m_Hierarchy->parentIndices[m_NodeIndex];
    SetLocalPosition(parent == -1 ? position : InverseTransformPointRecursive(*m_Hierarchy, parent, position));
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    const int32_t parent = m_Hierarchy->parentIndices[m_NodeIndex];
    SetLocalRotation(parent == -1 ? rotation : InverseTransformRotationRecursive(*m_Hierarchy, parent, rotation));
}

uint32_t Transform::StoreWorldPose(const Vector3f& position, const Quaternionf& rotation)
{
    Vector3f localPosition = position;
    Quaternionf localRotation = rotation;
    const int32_t parent = m_Hierarchy->parentIndices[m_NodeIndex];
    if (parent != -1)
        WorldToLocalPose(*m_Hierarchy, parent, localPosition, localRotation);
    const bool positionChanged = StoreLocalPosition(localPosition);
    const bool rotationChanged = StoreLocalRotation(localRotation);
    if (rotationChanged)
        return kRotationKinds;
    return positionChanged ? kTranslationKind : 0;
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    if (const uint32_t kinds = StoreWorldPose(position, rotation))
        MarkAndReport(kinds, kReportPositionAndRotation);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    const int32_t parent = m_Hierarchy->parentIndices[m_NodeIndex];
    if (StoreLocalPosition(parent == -1 ? position : InverseTransformPointRecursive(*m_Hierarchy, parent, position)))
        MarkSubtreeChanged(*m_Hierarchy, m_NodeIndex, kTranslationKind);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    const int32_t parent = m_Hierarchy->parentIndices[m_NodeIndex];
    if (StoreLocalRotation(parent == -1 ? rotation : InverseTransformRotationRecursive(*m_Hierarchy, parent, rotation)))
        MarkSubtreeChanged(*m_Hierarchy, m_NodeIndex, kRotationKinds);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    if (const uint32_t kinds = StoreWorldPose(position, rotation))
        MarkSubtreeChanged(*m_Hierarchy, m_NodeIndex, kinds);
}

void Transform::Translate(const Vector3f& worldTarget, const Vector3f& localPoint)
{
    SetPosition(GetPosition() + (worldTarget - TransformPoint(localPoint)));
}

// ---- Structure

namespace
{
const RectTransformHooks* s_RectTransformHooks = nullptr;
}

void SetRectTransformHooks(const RectTransformHooks* hooks)
{
    s_RectTransformHooks = hooks;
}

const RectTransformHooks* GetRectTransformHooks()
{
    return s_RectTransformHooks;
}

bool Transform::SetParent(Transform* parent, uint32_t options)
{
    Transform* old = m_Father;
    if (parent == old)
        return true;

    if (!MayReparent(*this, parent))
        return false;

    const int32_t selfID = GetInstanceID();
    const int32_t parentID = parent != nullptr ? parent->GetInstanceID() : 0;
    const int32_t oldID = old != nullptr ? old->GetInstanceID() : 0;
    const bool moveSlots = (options & kLinksOnly) == 0;
    const bool keepWorldPose = moveSlots && (options & kWorldPositionStays) != 0;
    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldRotationAndScale;
    if (moveSlots)
    {
        EnsureHierarchy();
        if (parent != nullptr)
            parent->EnsureHierarchy();
        // Its handlers may destroy or move any of the three transforms: then nothing more happens.
        SendMessageToHierarchy(kOnBeforeTransformParentChanged, MessageData());
        if (!IsStillRegistered(this, selfID) || !IsStillRegistered(parent, parentID) ||
            !IsStillRegistered(old, oldID) || m_Father != old || !MayReparent(*this, parent))
            return false;
        EnsureHierarchy();
        if (parent != nullptr)
            parent->EnsureHierarchy();
        if (keepWorldPose)
        {
            GetWorldPositionAndRotation(*m_Hierarchy, m_NodeIndex, worldPosition, worldRotation);
            worldRotationAndScale = GetWorldRotationAndScale(*m_Hierarchy, m_NodeIndex);
        }
    }
    // A rect transform keeps its world position and its size, not its local values.
    const RectTransformHooks* rectHooks =
        keepWorldPose && GetType() == &TypeOf::RectTransform ? s_RectTransformHooks : nullptr;
    Vector3f rectWorld;
    float rectSize[2] = {0.0f, 0.0f};
    if (rectHooks != nullptr)
        rectHooks->getWorldPoseForReparent(*this, rectWorld, rectSize);

    if (old != nullptr)
        EraseChild(old->m_Children, this);
    int32_t insertAfter = -1;
    if (parent != nullptr)
    {
        if (moveSlots)
        {
            if (old == nullptr || old->m_Hierarchy != parent->m_Hierarchy)
                parent->EnsureHierarchyCapacity(m_Hierarchy->deepChildCounts[m_NodeIndex]);
            insertAfter = parent->GetLastDescendantIndex();
        }
        parent->m_Children.push_back(this);
    }
    m_Father = parent;

    if (moveSlots)
    {
        TransformHierarchy* source = m_Hierarchy;
        const int32_t first = m_NodeIndex;
        const int32_t last = GetLastDescendantIndex();
        const int32_t count = static_cast<int32_t>(source->deepChildCounts[first]);
        const uint32_t copiedBits = GetDispatchInterestMask(1u << kTransformChangeCopiedToNewHierarchy);
        if (old != nullptr && parent != nullptr && source == parent->m_Hierarchy)
        {
            UnlinkNodeRun(*source, first, last);
            AdjustDeepChildCounts(*source, old->m_NodeIndex, -count);
            LinkNodeAfter(*source, insertAfter, first, last);
            source->parentIndices[first] = parent->m_NodeIndex;
            AdjustDeepChildCounts(*source, parent->m_NodeIndex, count);
        }
        else if (parent != nullptr)
        {
            TransformHierarchy& target = *parent->m_Hierarchy;
            int32_t copiedFirst = -1;
            int32_t copiedLast = -1;
            CopySubtreeIntoHierarchy(*source, first, target, copiedFirst, copiedLast, copiedBits, false);
            if (old != nullptr)
            {
                UnlinkNodeRun(*source, first, last);
                FreeNodeRun(*source, first, last);
                AdjustDeepChildCounts(*source, old->m_NodeIndex, -count);
            }
            LinkNodeAfter(target, insertAfter, copiedFirst, copiedLast);
            AdjustDeepChildCounts(target, parent->m_NodeIndex, count);
            UpdateTransformsFromHierarchy(target, copiedFirst);
            if (old == nullptr)
                DestroyTransformHierarchy(source);
        }
        else
        {
            TransformHierarchy* target = CreateTransformHierarchy(static_cast<uint32_t>(count));
            CopySubtreeToNewHierarchy(*source, first, *target, copiedBits, false);
            UnlinkNodeRun(*source, first, last);
            FreeNodeRun(*source, first, last);
            AdjustDeepChildCounts(*source, old->m_NodeIndex, -count);
            UpdateTransformsFromHierarchy(*target, 0);
        }

        const uint32_t childrenBits = GetDispatchInterestMask(1u << kTransformChangeChildren);
        if (old != nullptr)
        {
            MarkAncestorsChanged(*old->m_Hierarchy, old->m_NodeIndex, childrenBits);
            TransformChangeDispatch::QueueHierarchy(*old->m_Hierarchy);
        }
        if (parent != nullptr)
            MarkAncestorsChanged(*parent->m_Hierarchy, parent->m_NodeIndex, childrenBits);
        MarkSubtreeChanged(*m_Hierarchy, m_NodeIndex, kScaleKinds);

        if (keepWorldPose)
            static_cast<void>(CalculateLocalTRSForNewParent(*m_Hierarchy, m_NodeIndex, worldPosition, worldRotation,
                                                            worldRotationAndScale));
        if (rectHooks != nullptr)
            rectHooks->setWorldPoseAfterReparent(*this, rectWorld, rectSize, true);

        TransformChangeDispatch::QueueHierarchy(*m_Hierarchy);
        UpdateSceneRootsAfterReparent(old, parent);
        // Each message's handlers may destroy what the next one goes to.
        SendHierarchyChangeMessages(kReportParent);
        if (IsStillRegistered(old, oldID))
            SendToGameObject(old, kOnTransformChildrenChanged);
        if (IsStillRegistered(parent, parentID))
            SendToGameObject(parent, kOnTransformChildrenChanged);
        return true;
    }
    UpdateSceneRootsAfterReparent(old, parent);
    return true;
}

void Transform::UpdateSceneRootsAfterReparent(Transform* old, Transform* parent)
{
    if (old == nullptr)
        VantoScene::RemoveRootTransform(*this, false);
    else if (parent == nullptr && !IsPersistent())
    {
        VantoScene* scene = old->GetScene();
        if (scene == nullptr)
            scene = GetRuntimeSceneManager().GetActiveScene();
        if (scene != nullptr)
            scene->AddRootTransform(*this);
    }
}

void Transform::SetSiblingIndex(int index, bool notify)
{
    if (m_Father == nullptr)
        return;
    dynamic_array<Transform*>& siblings = m_Father->m_Children;
    const size_t count = siblings.size();
    const size_t wanted = static_cast<uint32_t>(index);
    if (wanted < count && siblings[wanted] == this)
        return;
    const size_t target = std::min(wanted, count - 1);
    EraseChild(siblings, this);
    siblings.insert(siblings.begin() + target, this);

    if (m_Hierarchy == nullptr)
        return;
    const int32_t first = m_NodeIndex;
    const int32_t last = GetLastDescendantIndex();
    UnlinkNodeRun(*m_Hierarchy, first, last);
    const int32_t after = target == 0 ? m_Father->m_NodeIndex : siblings[target - 1]->GetLastDescendantIndex();
    LinkNodeAfter(*m_Hierarchy, after, first, last);
    if (!notify)
        return;
    MarkAncestorsChanged(*m_Hierarchy, m_Father->m_NodeIndex, GetDispatchInterestMask(1u << kTransformChangeChildren));
    TransformChangeDispatch::QueueHierarchy(*m_Hierarchy);
    SendHierarchyChangeMessages(kSiblingOrderChanged);
}

void Transform::RemoveFromParent(bool releaseSlots)
{
    Transform* father = m_Father;
    if (father == nullptr)
        return;
    dynamic_array<Transform*>& siblings = father->m_Children;
    const size_t index = father->FindChildEntry(this);
    if (index == siblings.size())
        return;
    if (index + 1 == siblings.size())
        siblings.pop_back();
    else
        siblings.erase(siblings.begin() + index);

    TransformHierarchy* hierarchy = m_Hierarchy;
    if (!releaseSlots || hierarchy == nullptr || hierarchy != father->m_Hierarchy)
        return;
    const int32_t first = m_NodeIndex;
    const int32_t last = GetLastDescendantIndex();
    const int32_t count = static_cast<int32_t>(hierarchy->deepChildCounts[first]);
    UnlinkNodeRun(*hierarchy, first, last);
    FreeNodeRun(*hierarchy, first, last);
    AdjustDeepChildCounts(*hierarchy, father->m_NodeIndex, -count);
    MarkAncestorsChanged(*hierarchy, father->m_NodeIndex, GetDispatchInterestMask(1u << kTransformChangeChildren));
    TransformChangeDispatch::QueueHierarchy(*hierarchy);
    SendToGameObject(father, kOnTransformChildrenChanged);
}

void Transform::SendMessageToHierarchy(const MessageIdentifier& message, const MessageData& data)
{
    TransformHierarchy* hierarchy = m_Hierarchy;
    if (hierarchy == nullptr)
        return;
    // Collected first, by identifier: a receiver may change the hierarchy or destroy game objects.
    const uint32_t count = hierarchy->deepChildCounts[m_NodeIndex];
    dynamic_array<int32_t> receivers(kMemTempAlloc);
    receivers.reserve(count);
    int32_t slot = m_NodeIndex;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (const GameObject* gameObject = hierarchy->transforms[slot]->GetGameObjectPtr())
            receivers.push_back(gameObject->GetInstanceID());
        slot = hierarchy->nextIndices[slot];
    }
    for (int32_t instanceID : receivers)
    {
        if (Object* gameObject = FindObjectInRegistry(instanceID))
            static_cast<GameObject*>(gameObject)->SendMessageAny(message, data);
    }
}

// ---- Change reporting

bool Transform::GetHasChanged() const
{
    return (m_Hierarchy->changedSystems[m_NodeIndex] & GetHasChangedSystemMask()) != 0;
}

void Transform::SetHasChanged(bool value)
{
    const uint32_t bit = GetHasChangedSystemMask();
    if (value)
    {
        m_Hierarchy->changedSystems[m_NodeIndex] |= bit;
        m_Hierarchy->combinedChangedSystems |= bit;
    }
    else
        m_Hierarchy->changedSystems[m_NodeIndex] &= ~bit;
}

void Transform::MarkHierarchyChanged(int32_t flags)
{
    SendTransformChanged(*m_Hierarchy, m_NodeIndex, flags);
    TransformChangeDispatch::QueueHierarchy(*m_Hierarchy);
}

void Transform::FlushPendingTransformChanged()
{
    TransformHierarchy& hierarchy = *m_Hierarchy;
    TransformChangeDispatch::QueueHierarchy(hierarchy);
    int32_t slot = m_NodeIndex;
    uint32_t remaining = hierarchy.deepChildCounts[slot];
    while (remaining > 0)
    {
        const uint8_t pending = hierarchy.pendingChangeFlags[slot];
        if (pending == 0)
        {
            slot = hierarchy.nextIndices[slot];
            --remaining;
            continue;
        }
        // The reported subtree is skipped; its successor is found before the messages go out.
        const uint32_t subtree = hierarchy.deepChildCounts[slot];
        int32_t next = slot;
        for (uint32_t i = 0; i < subtree; ++i)
            next = hierarchy.nextIndices[next];
        SendTransformChanged(hierarchy, slot, pending);
        slot = next;
        remaining -= subtree;
    }
}

void Transform::SendHierarchyChangeMessages(int32_t flags)
{
    SendTransformChanged(*m_Hierarchy, m_NodeIndex, flags);
    if ((flags & kParentChanged) != 0)
    {
        // Activation runs Awake, OnEnable and OnDisable, which may destroy this transform.
        const int32_t instanceID = GetInstanceID();
        if (GameObject* gameObject = GetGameObjectPtr())
            gameObject->UpdateActiveAfterReparent();
        if (IsStillRegistered(this, instanceID))
            SendMessageToHierarchy(kOnTransformParentChanged, MessageData());
    }
    else if ((flags & kSiblingOrderChanged) != 0)
        SendToGameObject(m_Father, kOnTransformChildrenChanged);
}

// ---- Replacement of one transform component by another

void MergeTransformHierarchy(Transform& from, Transform& to, bool copy)
{
    from.EnsureHierarchy();
    to.EnsureHierarchy();
    const Vector3f position = from.GetLocalPosition();
    const Quaternionf rotation = from.GetLocalRotation();
    const Vector3f scale = from.GetLocalScale();
    from.DetachHierarchy();

    // When a damaged file puts one transform below the other, `to` must not end up its own
    // ancestor: below `from` it first leaves its parent; above `from` it does not take its place.
    if (&to != &from && to.IsChildOf(from))
    {
        EraseChild(to.m_Father->m_Children, &to);
        to.m_Father = nullptr;
    }

    Transform* parent = from.m_Father;
    if (parent != nullptr)
    {
        if (to.m_Father != nullptr || parent->IsChildOf(to))
            EraseChild(parent->m_Children, &from);
        else
        {
            std::replace(parent->m_Children.begin(), parent->m_Children.end(), &from, &to);
            to.m_Father = parent;
        }
        from.m_Father = nullptr;
    }

    // A transform with a parent is in no root list; a root takes over `from`'s scene.
    VantoScene* fromScene = from.m_SceneRootNode.IsInList() ? from.m_Scene : nullptr;
    if (to.m_Father != nullptr)
        VantoScene::RemoveRootTransform(to, false);
    else if (fromScene != nullptr && to.GetSceneInternal() != fromScene)
    {
        VantoScene::RemoveRootTransform(to, false);
        fromScene->AddRootTransform(to);
    }

    for (Transform* child : from.m_Children)
    {
        if (std::find(to.m_Children.begin(), to.m_Children.end(), child) != to.m_Children.end())
            continue;
        to.m_Children.push_back(child);
        child->m_Father = &to;
    }
    from.m_Children.clear();

    to.RebuildHierarchy();
    // The tree `from` left keeps a block even when `to` did not join it.
    if (parent != nullptr && parent->m_Hierarchy == nullptr)
        parent->RebuildHierarchy();
    if (copy)
    {
        to.SetLocalPositionWithoutNotification(position);
        to.SetLocalRotationWithoutNotification(rotation);
        to.SetLocalScaleWithoutNotification(scale);
        if (s_RectTransformHooks != nullptr && to.GetType() == &TypeOf::RectTransform &&
            from.GetType() != &TypeOf::RectTransform)
            s_RectTransformHooks->setAnchoredPositionRaw(to, position.x, position.y);
    }
}

// ---- Transfer

template <class TransferFunction> void Transform::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, StreamWriter>)
    {
        if (m_Hierarchy != nullptr)
            SyncSerializedCopy();
    }
    Component::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation");
    transfer.Transfer(m_LocalPosition, "m_LocalPosition");
    transfer.Transfer(m_LocalScale, "m_LocalScale");
    if (transfer.IsFlagSet(TransferFlags::IgnoreGameObjectLink))
        return;

    dynamic_array<PPtr<Transform>> children(kMemTempAlloc);
    children.reserve(m_Children.size());
    for (Transform* child : m_Children)
        children.push_back(PPtr<Transform>(child));
    transfer.TransferSTLStyleArray(children, "m_Children", kChildrenMetaFlags);

    bool resolve = kIsReadingTransfer<TransferFunction>;
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        resolve = transfer.IsWriteBack();
    if (resolve)
    {
        constexpr uint32_t kThreadedFlags = TransferFlags::FileIdentifiers | TransferFlags::ThreadedLoad;
        const bool threaded =
            kIsReadingTransfer<TransferFunction> && (transfer.GetFlags() & kThreadedFlags) == kThreadedFlags;
        m_Children.resize_uninitialized(children.size());
        for (size_t i = 0; i < children.size(); ++i)
            m_Children[i] = static_cast<Transform*>(ResolveTypedReadReference(
                children[i].GetInstanceID(), threaded, PPtrDetail::ReferencedType<Transform>(), "m_Children"));
    }

    TransferDirectReference(transfer, m_Father, "m_Father", kFatherMetaFlags);
}

VANTO_IMPLEMENT_TRANSFERS(Transform);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Transform, Transform, &TransformChangeDispatch::InitializeClass,
                                    &TransformChangeDispatch::CleanupClass);
