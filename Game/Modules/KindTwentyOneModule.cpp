#include "Game/Modules/KindTwentyOneModule.h"

#include <algorithm>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
KindTwentyOneModule* KindTwentyOneModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<KindTwentyOneModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructFloat(moduleKind, moduleOwner);
    return module;
}

KindTwentyOneModule* KindTwentyOneModule::Of(NationModule* module)
{
    if (module == nullptr || !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(module), StaticClass(), false))
        return nullptr;
    return static_cast<KindTwentyOneModule*>(module);
}

bool KindTwentyOneModule::HasFlagFor(const Nation* nation) const
{
    return nation != nullptr && nation != owner && std::find(flagged.begin(), flagged.end(), nation) != flagged.end();
}

void KindTwentyOneModule::SetFlagFor(Nation* nation, bool flag)
{
    if (nation == nullptr || nation == owner || HasFlagFor(nation) == flag)
        return;
    if (flag)
        flagged.push_back(nation);
    else
        flagged.erase(std::find(flagged.begin(), flagged.end(), nation));
}

SCRIPTRT_CLASS(KindTwentyOneModule, "Game.dll", "Game", "KindTwentyOneModule", FloatValueModule)
{
    c.Serializable();
}
} // namespace Game
