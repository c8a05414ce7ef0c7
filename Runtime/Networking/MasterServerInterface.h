#pragma once

#include "Runtime/Objects/GameManager.h"

// The legacy master-server client: manager 14 of the manager table.
class MasterServerInterface : public GlobalGameManager
{
public:
    explicit MasterServerInterface(MemLabelIdentifier label) : GlobalGameManager(label) {}
    const TypeRecord* GetType() const override;

    VANTO_DECLARE_TRANSFERS;
};

// Null when the global managers file holds none.
MasterServerInterface* GetMasterServerInterfacePtr();
