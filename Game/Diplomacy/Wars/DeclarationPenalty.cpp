/*
 * Adds up the warmonger points of a declaration: a base that depends on a cause or claim, plus a
 * surcharge for each kind of agreement found between the pair. Every part is stored beside the
 * total so it can be shown on its own.
 */
#include "Game/Diplomacy/Wars/DeclarationPenalty.h"

#include <algorithm>
#include <climits>

#include "Game/Diplomacy/Wars/WarManager.h"

namespace Game
{
DeclarationPenalty DeclarationPenalty::Of(const WarManager& wars, Nation* attacker, Nation* defender)
{
    DeclarationPenalty penalty;
    // The curve is read only without a cause or a claim.
    penalty.withClaim =
        WarManager::HasListedCause(attacker, defender) || WarManager::HoldsClaimedProvince(attacker, defender);
    penalty.base = penalty.withClaim ? wars.warmongerPointsWithCause : wars.GetWarmongerPenalty(defender);
    int64_t total = penalty.base;
    const AgreementRegistry* agreements = wars.GetAgreements();
    if (agreements != nullptr && agreements->Find(attacker, defender, 0) != nullptr)
    {
        penalty.truce = true;
        penalty.truceSurcharge = wars.breakTruceWarmonger;
        total += penalty.truceSurcharge;
    }
    if (agreements != nullptr && agreements->Find(attacker, defender, 1) != nullptr)
    {
        penalty.pact = true;
        penalty.pactSurcharge = wars.breakPactWarmonger;
        total += penalty.pactSurcharge;
    }
    // The sum runs in 64 bits because three 32-bit values can exceed the 32-bit range; the clamp
    // makes the narrowing keep its sign.
    penalty.total = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    return penalty;
}
} // namespace Game
