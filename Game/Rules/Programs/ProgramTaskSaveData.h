#pragma once

// The task cycle as a save holds it: for every program of the scenario, by key, its state, progress,
// next-task day and the once-only tasks it has done; the tasks under way (program key, task id) and the
// waiting programs, each in the cycle's order, which its draws follow; then the program an open drop
// question is about (empty for none) and the day it was asked. Programs and tasks are found again by key
// and id when the record is applied.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;

class ProgramTaskSaveEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProgramTaskSaveEntry)
public:
    static ProgramTaskSaveEntry* New();

    scriptrt::String* key = nullptr;
    int32_t state = 0;
    float progress = 0.0f;
    int32_t nextTaskDay = 0;
    GameList<scriptrt::String*> doneTasks;
};

class ProgramTaskSaveData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProgramTaskSaveData)
public:
    // No programs, no question.
    static ProgramTaskSaveData* New();

    GameList<ProgramTaskSaveEntry*> programs;
    // Program key, then task id, per task under way.
    GameList<scriptrt::String*> assignments;
    GameList<scriptrt::String*> waiting;
    scriptrt::String* dropProgram = nullptr;
    int32_t dropAskedDay = 0;

    void Write(BinaryWriter& writer) const;
    // Null when the bytes run out (every count bounded by the bytes left).
    static ProgramTaskSaveData* Read(BinaryReader& reader);
};
} // namespace Game
