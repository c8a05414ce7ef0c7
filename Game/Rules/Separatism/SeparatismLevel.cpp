#include "Game/Rules/Separatism/SeparatismLevel.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
SeparatismLevel* SeparatismLevel::New()
{
    return static_cast<SeparatismLevel*>(scriptrt::ObjectNew(StaticClass()));
}

SCRIPTRT_CLASS(SeparatismLevel, "Game.dll", "Game", "SeparatismLevel", scriptrt::ManagedObject)
{
    c.AddField("daysToNextLevel", &SeparatismLevel::daysToNextLevel);
    c.AddField("provinceModifier", &SeparatismLevel::provinceModifier);
}
} // namespace Game
