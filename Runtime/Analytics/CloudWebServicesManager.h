#pragma once

#include "Runtime/Objects/GameManager.h"

// Manager 20 of the manager table. It stores nothing of its own; its service handlers are not part of
// this build, so a loaded one only answers its class.
class CloudWebServicesManager final : public GlobalGameManager
{
public:
    explicit CloudWebServicesManager(MemLabelIdentifier label) : GlobalGameManager(label) {}
    const TypeRecord* GetType() const override;

    VANTO_DECLARE_TRANSFERS;
};
