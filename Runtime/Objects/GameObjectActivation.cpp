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

namespace
{
const GameObject* ActivationParentOf(const GameObject& gameObject)
{
    const Transform* transform = gameObject.QueryTransform();
    const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}
} // namespace

bool GameObject::IsActive() const
{
    // Walks up until an answer is known, then gives every game object passed that answer: no
    // recursion, so any depth of hierarchy is answered. Each cache is set before its parent is
    // asked, which also ends the walk on a parent chain that comes back on itself.
    bool active = false;
    const GameObject* known = this;
    for (const GameObject* gameObject = this;;)
    {
        if (gameObject->m_IsActiveCached != kActiveNotComputed)
        {
            active = gameObject->m_IsActiveCached != 0;
            known = gameObject;
            break;
        }
        // Assets and prefabs are never active in the hierarchy.
        const bool self = gameObject->m_IsActive && !gameObject->IsPersistent();
        gameObject->m_IsActiveCached = self ? 1 : 0;
        const GameObject* parent = ActivationParentOf(*gameObject);
        if (!self || parent == nullptr)
        {
            active = self;
            known = gameObject;
            break;
        }
        gameObject = parent;
    }
    for (const GameObject* gameObject = this; gameObject != known; gameObject = ActivationParentOf(*gameObject))
        gameObject->m_IsActiveCached = active ? 1 : 0;
    return active;
}

bool GameObject::IsActiveUncached() const
{
    for (const GameObject* gameObject = this; gameObject != nullptr;)
    {
        if (!gameObject->m_IsActive)
            return false;
        gameObject = ActivationParentOf(*gameObject);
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

struct GameObject::ActivationStep
{
    GameObject* gameObject;
    size_t nextChild;
    bool active;
    bool changed;
    int32_t destroying;
};

void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeFromLoadQueue& queue)
{
    // Depth-first with an explicit stack, so that no depth of hierarchy can exhaust the call stack:
    // each game object is entered before its children and left after them, as a recursion would.
    dynamic_array<ActivationStep> steps(kMemTempAlloc);
    ActivationStep first;
    if (!EnterActivationStep(first))
        return;
    steps.push_back(first);
    while (!steps.empty())
    {
        ActivationStep& step = steps.back();
        // Callbacks may change the lists, hence the transform, the index and the size read again.
        const Transform* transform = step.gameObject->QueryTransform();
        if (transform != nullptr && step.nextChild < transform->GetChildrenCount())
        {
            GameObject* child = transform->GetChild(step.nextChild++).GetGameObjectPtr();
            ActivationStep childStep;
            if (child != nullptr && child->EnterActivationStep(childStep))
                steps.push_back(childStep);
            continue;
        }
        const ActivationStep done = step;
        steps.pop_back();
        done.gameObject->LeaveActivationStep(done, operation, queue);
    }
}

bool GameObject::EnterActivationStep(ActivationStep& step)
{
    if (IsActivating())
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return false;
    }

    step.gameObject = this;
    step.nextChild = 0;
    if (m_IsActiveCached != kActiveNotComputed)
    {
        const bool old = m_IsActiveCached != 0;
        m_IsActiveCached = kActiveNotComputed;
        step.active = IsActive();
        step.changed = old != step.active;
    }
    else
    {
        step.active = IsActive();
        step.changed = true;
    }

    // A game object being destroyed keeps that mark through a deactivation walk.
    step.destroying = m_ActivationState & kBeingDestroyed;
    m_ActivationState = step.destroying | (step.active ? kActivatingChildren : kDeactivatingChildren);
    return true;
}

// After the children, so the deepest components are queued (or deactivated) first.
void GameObject::LeaveActivationStep(const ActivationStep& step, DeactivateOperation operation,
                                     AwakeFromLoadQueue& queue)
{
    const bool active = step.active;
    if (step.changed)
    {
        m_ActivationState = step.destroying | (active ? kActivatingComponents : kDeactivatingComponents);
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
    m_ActivationState = step.destroying;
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
    // Called again for a game object whose telling a handler interrupted by destroying an ancestor:
    // the nested destruction goes on from the next component, so each is told exactly once.
    if (!IsDestroying())
        m_ComponentsToldOfDestruction = 0;
    m_ActivationState = kBeingDestroyed;
    const int32_t instanceID = GetInstanceID();
    while (m_ComponentsToldOfDestruction < m_Component.size())
    {
        Vanto::Component* component = m_Component[m_ComponentsToldOfDestruction++].component;
        if (component == nullptr)
            continue;
        component->WillDestroyComponent();
        // A handler may destroy an ancestor, and this game object with it.
        if (FindObjectInRegistry(instanceID) != this)
            return;
    }
}
