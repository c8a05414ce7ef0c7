#include "Game/Modules/StockRules.h"

namespace Game
{
StockRules& StockRules::Current()
{
    static StockRules rules;
    return rules;
}
} // namespace Game
