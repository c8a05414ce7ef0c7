#include "Runtime/Networking/NetworkManager.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* NetworkManager::GetType() const
{
    return &TypeOf::NetworkManager;
}

template <class TransferFunction> void NetworkManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(NetworkManager);

NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(GetManagerByIndex(ManagerContext::kNetworkManager));
}

VANTO_REGISTER_CLASS(NetworkManager, NetworkManager);
