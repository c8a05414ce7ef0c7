// Reads the input as the bloc manager's saved blocs and project states, as a save file's third body
// record is read: any bytes either read into blocs that hold only saved indices and projects in one of
// their four states, or fail the reader, never more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Model/Base/BinaryStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    Game::BlocManagerSaveData* saved = Game::BlocManager::ReadSaveData(reader);
    if (saved == nullptr)
        return 0;
    // A read bloc is not linked yet: it names no leader and no member, only their saved indices, and no
    // more indices than the input had bytes for.
    for (const Game::Bloc* bloc : saved->blocs)
    {
        if (bloc->GetLeader() != nullptr || !bloc->GetMembers().empty() ||
            bloc->GetSavedMemberIndices().size() * 4 > size)
            std::abort();
    }
    // Each saved project takes at least an empty id, three integers and a flag.
    if (saved->projects.size() * 14 > size)
        std::abort();
    for (const Game::BlocProject* project : saved->projects)
    {
        if (project->state < Game::BlocProject::kStateIdle || project->state > Game::BlocProject::kStateRevoked ||
            project->bloc != nullptr)
            std::abort();
    }
    return 0;
}
