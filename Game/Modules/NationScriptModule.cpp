#include "Game/Modules/NationScriptModule.h"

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

NationScriptModule* NationScriptModule::Of(NationModule* module)
{
    if (module == nullptr || !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(module), StaticClass(), false))
        return nullptr;
    return static_cast<NationScriptModule*>(module);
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
    hash.AddFloat(rateB);
}

SCRIPTRT_CLASS(NationScriptModule, "Game.dll", "Game", "NationScriptModule", NationModule)
{
    c.Serializable();
    c.AddField("rateA", &NationScriptModule::rateA);
    c.AddField("rateB", &NationScriptModule::rateB);
}
} // namespace Game
