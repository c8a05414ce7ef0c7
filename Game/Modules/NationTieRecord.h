#pragma once

// The owner's tie toward one other nation: parts from peace, a shared bloc and the distance between the
// capitals, each scaled by the other nation's share of the world economy, and what scenario events
// added (an amount and a flag). A recomputation sets the share and the three parts afresh and keeps
// what the events gave.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;

class NationTieRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationTieRecord)
public:
    static NationTieRecord* New(Nation* nation, int32_t nationIndex);

    // Clamp01 of the three parts and the event amount.
    float GetTotal() const;
    float GetShare() const { return share; }
    // Stored within 0..1.
    void SetShare(float value);

    int32_t nationIndex = -1;
    Nation* nation = nullptr;
    float peacePart = 0.0f;
    float blocPart = 0.0f;
    float distancePart = 0.0f;
    bool flag = false;
    float eventValue = 0.0f;

private:
    float share = 0.0f;
};
} // namespace Game
