/*
 * Registers the four factors as fields of a serializable record; a new record's values come from
 * the initialisers in the header.
 */
#include "Game/Rules/Entries/FactorSettings.h"

namespace Game
{
SCRIPTRT_CLASS(FactorSettings, "Game.dll", "Game", "FactorSettings", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("firstFactor", &FactorSettings::firstFactor);
    c.AddField("secondFactor", &FactorSettings::secondFactor);
    c.AddField("thirdFactor", &FactorSettings::thirdFactor);
    c.AddField("fourthFactor", &FactorSettings::fourthFactor);
}
} // namespace Game
