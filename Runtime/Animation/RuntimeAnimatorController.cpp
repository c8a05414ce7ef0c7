#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/Animation/Motion.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* RuntimeAnimatorController::GetType() const
{
    return &TypeOf::RuntimeAnimatorController;
}

void RuntimeAnimatorController::RebuildClipDependencies()
{
    dynamic_array<int32_t> clips(kMemTempAlloc);
    GetClipInstanceIDs(clips);
    m_Dependencies.Clear();
    m_Dependencies.Reserve(clips.size());
    for (const int32_t instanceID : clips)
    {
        Object* clip = instanceID != 0 ? FindObjectInRegistry(instanceID) : nullptr;
        if (clip != nullptr && clip->IsDerivedFrom(&TypeOf::Motion))
            m_Dependencies.AddUser(static_cast<Motion*>(clip)->GetUserList());
    }
}

void RuntimeAnimatorController::CleanupBeforeDestroy()
{
    // The users re-read their controller on this message and find it gone.
    NotifyUsers(kOnDidModifyAnimatorController);
    m_Dependencies.Clear();
    m_Users.Clear();
    NamedObject::CleanupBeforeDestroy();
}

template <class TransferFunction> void RuntimeAnimatorController::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(RuntimeAnimatorController);

VANTO_REGISTER_ABSTRACT_CLASS(RuntimeAnimatorController, RuntimeAnimatorController);
