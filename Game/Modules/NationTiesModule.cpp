#include "Game/Modules/NationTiesModule.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/ModuleSession.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
NationTiesModule* NationTiesModule::New(Nation* tiesOwner)
{
    auto* module = static_cast<NationTiesModule*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(0, nullptr);
    module->owner = tiesOwner;
    module->valueType = kModuleValueNone;
    return module;
}

void NationTiesModule::SetTieFlag(const Nation* nation, bool value)
{
    if (nation == nullptr || nation == owner || HasTieFlag(nation) == value)
        return;
    if (value)
        flagged.push_back(nation);
    else
        flagged.erase(std::find(flagged.begin(), flagged.end(), nation));
}

bool NationTiesModule::HasTieFlag(const Nation* nation) const
{
    return nation != nullptr && nation != owner && std::find(flagged.begin(), flagged.end(), nation) != flagged.end();
}

void NationTiesModule::OnFlagEvent(const scriptrt::String* nationName, float amount)
{
    if (amount == 0.0f)
        return;
    if (const Nation* nation = FindNationNamed(nationName))
        SetTieFlag(nation, amount > 0.0f);
}

SCRIPTRT_CLASS(NationTiesModule, "Game.dll", "Game", "NationTiesModule", NationModule) {}
} // namespace Game
