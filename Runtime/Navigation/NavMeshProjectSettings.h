#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Objects/GameManager.h"

// One navigation area: its name and the cost of crossing it, which agents copy into their query filters.
struct NavMeshAreaData
{
    EngineString name;
    float cost = 1.0f;

    static const char* GetTypeString() { return "NavMeshAreaData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The project's navigation areas: entry 15 of the manager table, read from the global managers file.
// Always exactly 32 areas, indexed by area number. A read that runs out of stored data keeps the areas
// held before and marks the manager damaged, so that the loader leaves its slot empty.
class NavMeshProjectSettings final : public GlobalGameManager
{
public:
    static constexpr uint32_t kAreaCount = 32;

    explicit NavMeshProjectSettings(MemLabelIdentifier label) : GlobalGameManager(label) {}

    const TypeRecord* GetType() const override;
    // Areas 0, 1 and 2 are "Walkable", "Not Walkable" and "Jump"; every cost is 1 but the jump's 2. The other
    // names stay as they are.
    void Reset() override;
    VANTO_DECLARE_TRANSFERS;

    // The area's cost; an index of 32 or more is reported and answers 0.
    float GetAreaCost(uint32_t index) const;
    // Index below 32.
    const NavMeshAreaData& GetArea(uint32_t index) const { return m_Areas[index]; }

private:
    NavMeshAreaData m_Areas[kAreaCount];
};

// Null when the global managers file holds none.
NavMeshProjectSettings* GetNavMeshProjectSettingsPtr();
