/*
 * Hands out one shared, changeable rule set, and picks each decay number anew on every call: the
 * session war manager's if there is one, else that set's.
 */
#include "Game/Modules/StockRules.h"

#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Modules/ModuleSession.h"

namespace Game
{
StockRules& StockRules::Current()
{
    static StockRules rules;
    return rules;
}

float StockRules::PeaceRate()
{
    const WarManager* wars = GetSessionWarManager();
    return wars != nullptr ? wars->peaceRate : Current().peaceRate;
}

int32_t StockRules::WarmongerDecay()
{
    const WarManager* wars = GetSessionWarManager();
    return wars != nullptr ? wars->warmongerDecay : Current().warmongerDecay;
}
} // namespace Game
