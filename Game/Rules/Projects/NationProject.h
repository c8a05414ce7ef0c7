#pragma once

// A national undertaking that nations build in turns: each build costs the nation two values, runs for
// the project's duration and, once its days are over, adds one to the nation's contribution and to the
// project's total. The project counts every build started; it completes once, when it may complete, its
// required builds have been started and no build is still running. Authored in the scenario's data; the
// session ticks its projects daily and saves their progress.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Nation;
class NationActionDefinition;
class NationProject;
class ProjectProgress;
class StateHash;
class WorldRegistry;

// One group of what a project requires: the actions shown together on one row.
class ProjectRequirementGroup : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProjectRequirementGroup)
public:
    static ProjectRequirementGroup* New();
    scriptrt::List<NationActionDefinition*>* actions = nullptr;
};

// A project's progress as a save holds it, its nations by index until the loaded nations exist.
struct ProjectProgressEntry
{
    int32_t nationIndex = -1;
    int32_t contributed = 0;
    int32_t count = 0;
    int32_t remainingDays = 0;
};

class NationProjectState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationProjectState)
public:
    // No builds, no records.
    static NationProjectState* New();

    int32_t doneCount = 0;
    int32_t totalAmount = 0;
    bool completed = false;
    GameList<ProjectProgressEntry> records;

    // Done count, total, completed flag, then each record: nation index, contribution, count, days.
    void Write(BinaryWriter& writer) const;
    // Null when the bytes run out (the record count is bounded by the bytes left).
    static NationProjectState* Read(BinaryReader& reader);
    // Every project's state, after their count.
    static void WriteAll(BinaryWriter& writer, const GameList<NationProject*>& projects);
    // False when the bytes run out.
    static bool ReadAll(BinaryReader& reader, GameList<NationProjectState*>& states);
};

class NationProject : public scriptrt::ManagedObject, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(NationProject)
public:
    // The world's daily group.
    static constexpr int32_t kTimeGroup = 0;

    // Empty texts and lists, one required build, completable.
    static NationProject* New();

    // Authored.
    scriptrt::String* title = nullptr;
    scriptrt::String* subtitle = nullptr;
    VantoEngine::Object* picture = nullptr;
    VantoEngine::Object* icon = nullptr;
    scriptrt::String* description = nullptr;
    int32_t firstCost = 0;  // taken from the nation's treasury
    int32_t secondCost = 0; // taken from the nation's primary (economic) value
    int32_t durationDays = 0;
    int32_t requiredBuilds = 1;
    int32_t displayNumber = 0; // handed to the requirement rows' actions
    scriptrt::List<ProjectRequirementGroup*>* requirementGroups = nullptr;
    bool canComplete = true;
    // Progress.
    int32_t doneCount = 0;
    int32_t totalAmount = 0;
    bool completed = false;
    GameList<ProjectProgress*> progress;

    // The nation's record, created and listed on its first request; null for no nation.
    ProjectProgress* GetProgress(Nation* nation);
    // The nation's record when it has one.
    ProjectProgress* FindProgress(const Nation* nation) const;
    // A removed nation's record goes with it, its running build too: a save could name it by no index.
    void ForgetNation(const Nation* nation);
    int32_t GetGroupCount() const { return requirementGroups != nullptr ? requirementGroups->Count() : 0; }

    // The daily step: each running build counts down; a build whose days end adds its contribution;
    // then the project completes when it may.
    void AdvanceDay();
    void Tick() override { AdvanceDay(); }
    // True once every required build has been started and none runs any longer (and completion is
    // allowed); a completed project stays completed.
    bool MayCompleteNow() const;

    NationProjectState* GetState() const;
    // The saved progress over this project, the records' nations found by index in the registry (a
    // record of a nation the registry does not have is dropped; a kept nation keeps its record's actions).
    void ApplyState(const NationProjectState& state, const WorldRegistry* registry);
    void AddToStateHash(StateHash& hash) const;
};
} // namespace Game
