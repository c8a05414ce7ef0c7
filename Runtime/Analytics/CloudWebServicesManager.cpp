#include "Runtime/Analytics/CloudWebServicesManager.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* CloudWebServicesManager::GetType() const
{
    return &TypeOf::CloudWebServicesManager;
}

template <class TransferFunction> void CloudWebServicesManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(CloudWebServicesManager);

VANTO_REGISTER_CLASS(CloudWebServicesManager, CloudWebServicesManager);
