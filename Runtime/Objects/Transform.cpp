#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/DynamicArrayEdit.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// m_Children: a strong reference list (0x40) hidden from inspection (0x1); m_Father hidden only.
constexpr uint32_t kChildrenMetaFlags = 0x41;
constexpr uint32_t kFatherMetaFlags = 0x1;
constexpr float kMinimumRotationLength = 1e-5f;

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
    static_cast<void>(EraseFirst(children, child));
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
}

void Transform::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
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
    Component::CheckConsistency();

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

    if (m_Father != nullptr &&
        std::find(m_Father->m_Children.begin(), m_Father->m_Children.end(), this) == m_Father->m_Children.end())
        m_Father->m_Children.push_back(this);

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i];
        if (child == nullptr)
        {
            EraseAt(m_Children, i);
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            continue;
        }
        if (child->m_Father != this)
        {
            EraseAt(m_Children, i);
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            continue;
        }
        bool erased = false;
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j] == child)
            {
                EraseAt(m_Children, j);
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
    const auto& siblings = m_Father->m_Children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

VantoScene* Transform::GetScene()
{
    return m_SceneRootNode.IsInList() ? m_Scene : GetRoot().m_Scene;
}

bool Transform::SetParent(Transform* parent, uint32_t options)
{
    Transform* old = m_Father;
    if (parent == old)
        return true;

    GameObject* gameObject = GetGameObjectPtr();
    GameObject* parentGameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    if ((gameObject != nullptr && gameObject->IsDestroying()) ||
        (parentGameObject != nullptr && parentGameObject->IsDestroying()))
        return false;
    GameObject* oldGameObject = old != nullptr ? old->GetGameObjectPtr() : nullptr;
    if ((oldGameObject != nullptr && oldGameObject->IsActivating()) ||
        (parentGameObject != nullptr && parentGameObject->IsActivating()))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.",
                          GetInstanceID());
        return false;
    }
    if (parent != nullptr && parent->IsChildOf(*this))
        return false;

    if (old != nullptr)
        EraseChild(old->m_Children, this);
    if (parent != nullptr)
        parent->m_Children.push_back(this);
    m_Father = parent;

    if ((options & kLinksOnly) == 0 && gameObject != nullptr)
        gameObject->UpdateActiveAfterReparent();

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
    return true;
}

void Transform::RemoveFromParent()
{
    if (m_Father != nullptr)
        EraseChild(m_Father->m_Children, this);
}

void MergeTransformHierarchy(Transform& from, Transform& to, bool copy)
{
    VantoScene* fromScene = from.m_SceneRootNode.IsInList() ? from.m_Scene : nullptr;
    if (fromScene != nullptr && to.GetSceneInternal() != fromScene)
    {
        VantoScene::RemoveRootTransform(to, false);
        fromScene->AddRootTransform(to);
    }

    if (Transform* parent = from.m_Father)
    {
        if (to.m_Father != nullptr)
            EraseChild(parent->m_Children, &from);
        else
        {
            std::replace(parent->m_Children.begin(), parent->m_Children.end(), &from, &to);
            to.m_Father = parent;
        }
    }

    for (Transform* child : from.m_Children)
    {
        if (std::find(to.m_Children.begin(), to.m_Children.end(), child) != to.m_Children.end())
            continue;
        to.m_Children.push_back(child);
        child->m_Father = &to;
    }
    from.m_Children.clear();

    if (copy)
    {
        to.m_LocalPosition = from.m_LocalPosition;
        to.m_LocalRotation = from.m_LocalRotation;
        to.m_LocalScale = from.m_LocalScale;
    }
}

template <class TransferFunction> void Transform::Transfer(TransferFunction& transfer)
{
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
            m_Children[i] = static_cast<Transform*>(ResolveReadReference(children[i].GetInstanceID(), threaded));
    }

    TransferDirectReference(transfer, m_Father, "m_Father", kFatherMetaFlags);
}

VANTO_IMPLEMENT_TRANSFERS(Transform);
