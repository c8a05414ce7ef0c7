#include "Game/Rules/Separatism/CultureConversion.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
CultureConversion* CultureConversion::New(ProvinceSeparatism* owner)
{
    auto* conversion = static_cast<CultureConversion*>(scriptrt::ObjectNew(StaticClass()));
    conversion->owner = owner;
    return conversion;
}

SCRIPTRT_CLASS(CultureConversion, "Game.dll", "Game", "CultureConversion", scriptrt::ManagedObject) {}
} // namespace Game
