#pragma once

// A nation's part in a national project: what it contributed, how many builds it started, the actions
// its participation is shown with, and the days left of its running build.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class NationActionDefinition;
class NationProject;

class ProjectProgress : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProjectProgress)
public:
    static ProjectProgress* New(Nation* nation, NationProject* project);

    Nation* nation = nullptr;
    NationProject* project = nullptr;
    int32_t contributed = 0;
    int32_t count = 0;
    scriptrt::List<NationActionDefinition*>* definitions = nullptr; // none: shown without icons
    int32_t remainingDays = 0;

    // The contribution over the project's total; 0 while the total is 0.
    float GetFraction() const;
    bool IsBuilding() const { return remainingDays > 0; }
    // Both costs affordable: the first against the treasury, the second against the primary value.
    bool CanPay() const;
    // False while a build runs or when the nation cannot pay; else both costs are taken, the build is
    // counted for the record and the project, and the countdown starts at the project's duration.
    bool StartBuild();
};
} // namespace Game
