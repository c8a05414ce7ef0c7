/*
 * Reads a nation's stocks by following the pointers from the nation to the module that holds each
 * number, and gives 0 at the first missing link, so a caller cannot tell an empty stock from an
 * absent one.
 */
#include "Game/UI/Foundation/NationStock.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"

namespace Game::NationStock
{
int32_t ActionPoints(const Nation* nation)
{
    // Of's result is tested too, so a primary module without an integer value counts as 0.
    IntValueModule* points = nation != nullptr ? IntValueModule::Of(nation->GetPrimaryModule()) : nullptr;
    return points != nullptr ? points->GetValue() : 0;
}

int32_t Money(const Nation* nation)
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    IntValueModule* treasury = set != nullptr ? IntValueModule::Of(set->GetTreasury()) : nullptr;
    return treasury != nullptr ? treasury->GetValue() : 0;
}

int32_t MainState(const Nation* nation)
{
    const NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
    return host != nullptr && host->GetMainState() != nullptr ? host->GetMainState()->GetValue() : 0;
}
} // namespace Game::NationStock
