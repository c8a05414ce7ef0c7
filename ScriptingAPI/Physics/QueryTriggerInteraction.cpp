#include "ScriptingAPI/Physics/QueryTriggerInteraction.h"

SCRIPTRT_ENUM(VantoEngine::QueryTriggerInteraction, QueryTriggerInteraction, "VantoEngine.dll", "VantoEngine",
              "QueryTriggerInteraction")
{
    c.EnumValue("UseGlobal", 0);
}
