#include "Game/Model/Definitions/ProvinceAttributes.h"

namespace Game
{
SCRIPTRT_CLASS(RegionEventEntry, "Game.dll", "Game", "RegionEventEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("eventKey", &RegionEventEntry::eventKey);
    c.AddField("firstMonth", &RegionEventEntry::firstMonth);
    c.AddField("lastMonth", &RegionEventEntry::lastMonth);
}

SCRIPTRT_CLASS(ProvinceAttributeA, "Game.dll", "Game", "ProvinceAttributeA", DefinitionRecord)
{
    c.Serializable();
    c.AddField("events", &ProvinceAttributeA::events);
}

SCRIPTRT_CLASS(ProvinceAttributeB, "Game.dll", "Game", "ProvinceAttributeB", DefinitionRecord)
{
    c.Serializable();
    c.AddField("colour", &ProvinceAttributeB::colour);
}

SCRIPTRT_CLASS(ProvinceAttributeC, "Game.dll", "Game", "ProvinceAttributeC", DefinitionRecord)
{
    c.Serializable();
}
} // namespace Game
