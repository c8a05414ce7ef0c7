// Activation of game-object hierarchies and the lists of active game objects.
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

namespace
{
ActiveGameObjectLists* s_ActiveGameObjectLists = nullptr;
} // namespace

ActiveGameObjectLists* GetActiveGameObjectLists()
{
    return s_ActiveGameObjectLists;
}

void GameObject::InitializeClass()
{
    VANTO_ASSERT(s_ActiveGameObjectLists == nullptr);
    s_ActiveGameObjectLists = VANTO_NEW(ActiveGameObjectLists, kMemBaseObject)();
}

void GameObject::CleanupClass()
{
    VantoDelete(s_ActiveGameObjectLists, kMemBaseObject);
    s_ActiveGameObjectLists = nullptr;
}

bool GameObject::IsActive() const
{
    if (m_IsActiveCached != kActiveNotComputed)
        return m_IsActiveCached != 0;
    // Assets and prefabs are never active in the hierarchy.
    bool active = m_IsActive && !IsPersistent();
    m_IsActiveCached = active ? 1 : 0;
    if (!active)
        return false;
    const Transform* transform = QueryTransform();
    const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    if (parent != nullptr && parent->GetGameObjectPtr() != nullptr)
    {
        active = parent->GetGameObject().IsActive();
        m_IsActiveCached = active ? 1 : 0;
    }
    return active;
}

bool GameObject::IsActiveUncached() const
{
    for (const GameObject* gameObject = this; gameObject != nullptr;)
    {
        if (!gameObject->m_IsActive)
            return false;
        const Transform* transform = gameObject->QueryTransform();
        const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return true;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    if (IsDestroying())
    {
        ErrorStringObject("GameObjects can not be made active when they are being destroyed.", GetInstanceID());
        return;
    }
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    if (!IsActive())
    {
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(operation);
}

void GameObject::SetActive(bool active, DeactivateOperation operation)
{
    if (active)
        Activate();
    else
        Deactivate(operation);
}

void GameObject::UpdateActiveAfterReparent()
{
    if (m_IsActiveCached != kActiveNotComputed)
        ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    ActivateAwakeRecursivelyInternal(operation, queue);
    queue.AwakeFromLoad(kActivateAwakeFromLoad, false);
}

void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeFromLoadQueue& queue)
{
    if (IsActivating())
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }

    bool active;
    bool changed;
    if (m_IsActiveCached != kActiveNotComputed)
    {
        const bool old = m_IsActiveCached != 0;
        m_IsActiveCached = kActiveNotComputed;
        active = IsActive();
        changed = old != active;
    }
    else
    {
        active = IsActive();
        changed = true;
    }

    // A game object being destroyed keeps that mark through a deactivation walk.
    const int32_t destroying = m_ActivationState & kBeingDestroyed;
    m_ActivationState = destroying | (active ? kActivatingChildren : kDeactivatingChildren);

    // Children first, so the deepest components are queued first. Callbacks may change the
    // lists, hence the indices and the sizes read again.
    if (const Transform* transform = QueryTransform())
    {
        for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            GameObject* child = transform->GetChild(i).GetGameObjectPtr();
            if (child != nullptr)
                child->ActivateAwakeRecursivelyInternal(operation, queue);
        }
    }

    if (changed)
    {
        m_ActivationState = destroying | (active ? kActivatingComponents : kDeactivatingComponents);
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Vanto::Component* component = m_Component[i].component;
            if (component == nullptr)
                continue;
            if (active)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
                component->Deactivate(operation);
        }
        if (active)
            UpdateActiveList();
        else
            m_ActiveListNode.RemoveFromList();
    }
    m_ActivationState = destroying;
}

void GameObject::UpdateActiveList()
{
    m_ActiveListNode.RemoveFromList();
    if (!IsActive())
        return;
    VANTO_ASSERT(s_ActiveGameObjectLists != nullptr);
    (m_Tag != 0 ? s_ActiveGameObjectLists->tagged : s_ActiveGameObjectLists->untagged).push_back(m_ActiveListNode);
}

void GameObject::WillDestroyGameObject()
{
    m_ActivationState = kBeingDestroyed;
    // A handler may destroy an ancestor, and this game object with it.
    const int32_t instanceID = GetInstanceID();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component == nullptr)
            continue;
        m_Component[i].component->WillDestroyComponent();
        if (FindObjectInRegistry(instanceID) != this)
            return;
    }
}
