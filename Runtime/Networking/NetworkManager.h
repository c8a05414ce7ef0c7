#pragma once

#include "Runtime/Objects/GameManager.h"

// The legacy networking manager: manager 13 of the manager table.
class NetworkManager : public GlobalGameManager
{
public:
    explicit NetworkManager(MemLabelIdentifier label) : GlobalGameManager(label) {}
    const TypeRecord* GetType() const override;

    VANTO_DECLARE_TRANSFERS;
};

// Null when the global managers file holds none.
NetworkManager* GetNetworkManagerPtr();
