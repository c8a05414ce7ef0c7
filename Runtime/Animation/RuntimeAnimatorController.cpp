#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* RuntimeAnimatorController::GetType() const
{
    return &TypeOf::RuntimeAnimatorController;
}

template <class TransferFunction> void RuntimeAnimatorController::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(RuntimeAnimatorController);

VANTO_REGISTER_ABSTRACT_CLASS(RuntimeAnimatorController, RuntimeAnimatorController);
