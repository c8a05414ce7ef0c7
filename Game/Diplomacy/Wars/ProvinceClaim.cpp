/*
 * Creates claims and registers their fields with the script runtime; New leaves both flags false,
 * so a claim starts out not accepted.
 */
#include "Game/Diplomacy/Wars/ProvinceClaim.h"

#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Provinces/Province.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ProvinceClaim* ProvinceClaim::New(Province* province, int32_t value, WarSideRecord* side)
{
    auto* claim = static_cast<ProvinceClaim*>(scriptrt::ObjectNew(StaticClass()));
    claim->province = province;
    claim->value = value;
    claim->side = side;
    return claim;
}

SCRIPTRT_CLASS(ProvinceClaim, "Game.dll", "Game", "ProvinceClaim", scriptrt::ManagedObject)
{
    // Only the per-claim fields are registered; ActOnClaim is static, one step shared by all
    // claims.
    c.AddField("province", &ProvinceClaim::province);
    c.AddField("value", &ProvinceClaim::value);
    c.AddField("accepted", &ProvinceClaim::accepted);
    c.AddField("secondFlag", &ProvinceClaim::secondFlag);
    c.AddField("side", &ProvinceClaim::side);
}
} // namespace Game
