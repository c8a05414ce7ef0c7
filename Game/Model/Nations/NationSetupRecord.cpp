/*
 * Creates set-up records ready for use and registers their fields by name with the script runtime
 * as serializable data.
 */
#include "Game/Model/Nations/NationSetupRecord.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
NationSetupRecord* NationSetupRecord::New()
{
    // The numbers need no code here: they take their member initialisers, such as period 6 and
    // policyRate 0.3.
    NationSetupRecord* record = static_cast<NationSetupRecord*>(scriptrt::ObjectNew(StaticClass()));
    // The member starts as null, so a record made without New has no list until something sets
    // one.
    record->itemKeys = scriptrt::List<scriptrt::String*>::New();
    return record;
}

SCRIPTRT_CLASS(NationSetupRecord, "Game.dll", "Game", "NationSetupRecord", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("module13Value", &NationSetupRecord::module13Value);
    c.AddField("module14Value", &NationSetupRecord::module14Value);
    c.AddField("module15Value", &NationSetupRecord::module15Value);
    c.AddField("period", &NationSetupRecord::period);
    c.AddField("level", &NationSetupRecord::level);
    c.AddField("treasury", &NationSetupRecord::treasury);
    c.AddField("primary", &NationSetupRecord::primary);
    c.AddField("debt", &NationSetupRecord::debt);
    c.AddField("policyRate", &NationSetupRecord::policyRate);
    c.AddField("nationRate", &NationSetupRecord::nationRate);
    c.AddField("itemKeys", &NationSetupRecord::itemKeys);
}
} // namespace Game
