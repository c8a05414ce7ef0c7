#include "Game/Modules/NationScriptModule.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
NationScriptModule* NationScriptModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<NationScriptModule*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(moduleKind, moduleOwner);
    return module;
}

scriptrt::TypedArray<scriptrt::String*>* NationScriptModule::GetListSeparators()
{
    // Made on first use: the default, the template and the read forms all start with the one separator.
    if (listSeparators == nullptr)
    {
        listSeparators = scriptrt::NewArray<scriptrt::String*>(1);
        (*listSeparators)[0] = scriptrt::StringNew(Keys::kScriptListSeparator);
    }
    return listSeparators;
}

void NationScriptModule::WriteBinary(BinaryWriter& writer)
{
    NationModule::WriteBinary(writer);
    writer.WriteFloat(rateA);
}

void NationScriptModule::ReadBinary(BinaryReader& reader)
{
    NationModule::ReadBinary(reader);
    rateA = reader.ReadFloat();
}

void NationScriptModule::AddToStateHash(StateHash& hash) const
{
    NationModule::AddToStateHash(hash);
    hash.AddFloat(rateA);
    // No save carries the second rate: a loaded game has the default again.
    if (hash.IncludesUnsavedState())
        hash.AddFloat(rateB);
}

SCRIPTRT_CLASS(NationScriptModule, "Game.dll", "Game", "NationScriptModule", NationModule)
{
    c.Serializable();
    c.AddField("rateA", &NationScriptModule::rateA);
    c.AddField("rateB", &NationScriptModule::rateB);
}
} // namespace Game
