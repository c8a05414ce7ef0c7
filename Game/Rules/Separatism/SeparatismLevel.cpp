#include "Game/Rules/Separatism/SeparatismLevel.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
SeparatismLevel* SeparatismLevel::New()
{
    auto* level = static_cast<SeparatismLevel*>(scriptrt::ObjectNew(StaticClass()));
    level->id = scriptrt::StringNew("");
    return level;
}

SCRIPTRT_CLASS(SeparatismLevel, "Game.dll", "Game", "SeparatismLevel", scriptrt::ManagedObject)
{
    c.AddField("id", &SeparatismLevel::id);
    c.AddField("daysToNextLevel", &SeparatismLevel::daysToNextLevel);
    c.AddField("provinceModifier", &SeparatismLevel::provinceModifier);
}
} // namespace Game
