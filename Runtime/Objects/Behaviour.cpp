/*
 * Keeps a behaviour's membership of its managers equal to "enabled, and on an active game object".
 * Awaking and toggling both end in UpdateEnabledState, which compares that condition with
 * m_IsAddedToManager and calls the subclass's AddToManager or RemoveFromManager only on a change.
 * Deactivate takes the behaviour out directly. The class callbacks registered at the end create
 * and delete the managers.
 */
#include "Runtime/Objects/Behaviour.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
// The stored meta flags of the enabled toggle.
constexpr uint32_t kEnabledMetaFlags = 0x0101;
} // namespace

const TypeRecord* Behaviour::GetType() const
{
    return &TypeOf::Behaviour;
}

void Behaviour::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    // Leaves m_Enabled alone, so an enabled behaviour joins again when it next awakes on an active
    // game object.
    if (m_IsAddedToManager)
    {
        m_IsAddedToManager = false;
        RemoveFromManager();
    }
}

void Behaviour::SetEnabled(bool enabled)
{
    // Compares as bool: a loaded byte of 2 counts as enabled, so SetEnabled(true) returns here and
    // the 2 stays.
    if (enabled == (m_Enabled != 0))
        return;
    m_Enabled = enabled ? 1 : 0;
    GameObject* gameObject = GetGameObjectPtr();
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    if (active && m_Enabled != 0 && !m_IsAddedToManager)
    {
        m_IsAddedToManager = true;
        AddToManager();
    }
    else if (m_IsAddedToManager && (!active || m_Enabled == 0))
    {
        m_IsAddedToManager = false;
        RemoveFromManager();
    }
}

void Behaviour::InitializeClass()
{
    CreateBehaviourManagers();
}

void Behaviour::CleanupClass()
{
    DestroyBehaviourManagers();
}

template <class TransferFunction> void Behaviour::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kEnabledMetaFlags);
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(Behaviour);

// The factory is null because AddToManager and RemoveFromManager are pure virtual.
[[maybe_unused]] static const bool s_ClassImplementationOfBehaviour = AddClassImplementation(
    {&TypeOf::Behaviour, nullptr, sizeof(Behaviour), &Behaviour::InitializeClass, &Behaviour::CleanupClass});
