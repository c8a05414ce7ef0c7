#pragma once

// A building under construction in a province: a copy of its definition, the days left and the
// progress shown. Saved with its province (definition key and days left).
// also called ProvinceProject, BuildingConstruction, ConstructionRecord (its definition the project template)

#include <cstdint>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class BuildingDefinition;
class Province;

class Construction : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Construction)
public:
    // Copies the definition, so a catalogue change does not alter a running construction.
    static Construction* New(const BuildingDefinition& definition, Province* province);

    // One day: answers true when the construction is finished (it had fewer than 2 days left),
    // else the progress becomes the share of days done.
    bool Tick();
    // The province gains the building and its effects; nothing without a province.
    void Complete();
    // The days left a save kept (below 0 counts as 0), and the progress they stand for.
    void Restore(int32_t days);
    // The share of the build days done, within 0 to 1; 1 for a building of no days.
    void UpdateProgress();

    BuildingDefinition* definition = nullptr;
    int32_t daysLeft = 0;
    float progress = 0.0f;
    Province* province = nullptr;
};
} // namespace Game
