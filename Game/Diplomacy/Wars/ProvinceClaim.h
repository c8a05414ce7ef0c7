#pragma once

// A war's claim on a province that the player is asked about: the claimed province, its value, whether
// the player accepted it, a second flag and the war side that claims it. Accepting hands the claim to
// the side's claim step (ActOnClaim), which the war's peace rules fill; until then, accepting only
// marks the claim.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class Province;
class WarSideRecord;

class ProvinceClaim : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceClaim)
public:
    using ClaimStep = void (*)(WarSideRecord* side, Nation* nation, ProvinceClaim* claim);

    static ProvinceClaim* New(Province* province, int32_t value, WarSideRecord* side);

    // The war side acts on an accepted claim for a nation; null until the peace rules set it.
    static inline ClaimStep ActOnClaim = nullptr;

    Province* province = nullptr;
    int32_t value = 0;
    bool accepted = false;
    bool secondFlag = false;
    WarSideRecord* side = nullptr;
};
} // namespace Game
