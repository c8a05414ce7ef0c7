#pragma once

// The warmonger points a declaration costs its attacker, line by line, as the player sees them before
// declaring: the base (the fixed points of a war with a cause or a claim, else the manager's curve at the
// defender's warmonger value), the truce surcharge when a truce binds the pair and the pact surcharge when
// a pact does. The total is what a declaration charges (WarManager::GetDeclarationCost reads it), so the
// player is never shown less than is taken.

#include <cstdint>

namespace Game
{
class Nation;
class WarManager;

struct DeclarationPenalty
{
    bool withClaim = false;
    int32_t base = 0;
    bool truce = false;
    int32_t truceSurcharge = 0;
    bool pact = false;
    int32_t pactSurcharge = 0;
    int32_t total = 0;

    static DeclarationPenalty Of(const WarManager& wars, Nation* attacker, Nation* defender);
};
} // namespace Game
