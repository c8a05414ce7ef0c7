/*
 * Creates presets as script-runtime objects and registers their fields with that runtime by name.
 */
#include "Game/UI/War/AllocationPreset.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
AllocationPreset* AllocationPreset::New(const char* nameKey, float fraction)
{
    auto* preset = static_cast<AllocationPreset*>(scriptrt::ObjectNew(StaticClass()));
    // The new preset's name stays null; only the key and the share are set.
    preset->nameKey = scriptrt::StringNew(nameKey);
    preset->fraction = fraction;
    return preset;
}

SCRIPTRT_CLASS(AllocationPreset, "Game.dll", "Game", "AllocationPreset", scriptrt::ManagedObject)
{
    using Self = AllocationPreset;
    c.Serializable();
    // Renaming a member leaves its quoted name here unchanged.
    c.AddField("name", &Self::name);
    c.AddField("nameKey", &Self::nameKey);
    c.AddField("fraction", &Self::fraction);
}
} // namespace Game
