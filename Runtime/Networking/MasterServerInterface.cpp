#include "Runtime/Networking/MasterServerInterface.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* MasterServerInterface::GetType() const
{
    return &TypeOf::MasterServerInterface;
}

template <class TransferFunction> void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(MasterServerInterface);

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(GetManagerByIndex(ManagerContext::kMasterServerInterface));
}

VANTO_REGISTER_CLASS(MasterServerInterface, MasterServerInterface);
