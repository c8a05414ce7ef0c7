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
    if (nation == nullptr || nation == owner)
        return;
    const auto found = std::find(tiedNations.begin(), tiedNations.end(), nation);
    if (found != tiedNations.end())
    {
        tieFlags[static_cast<size_t>(found - tiedNations.begin())] = value;
        return;
    }
    tiedNations.push_back(nation);
    tieFlags.push_back(value);
}

bool NationTiesModule::HasTieFlag(const Nation* nation) const
{
    if (nation == nullptr || nation == owner)
        return false;
    const auto found = std::find(tiedNations.begin(), tiedNations.end(), nation);
    return found != tiedNations.end() && tieFlags[static_cast<size_t>(found - tiedNations.begin())];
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
