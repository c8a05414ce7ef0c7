// Reads the input as a whole saved game, as a slot's file is read before anything is applied: any
// bytes either parse into a complete set of records, which must hold no more nations, hand-overs,
// relation records and tutorial records than the input had bytes for, or are refused with the record named.
// The input is read as it is (the checksum refuses almost every mutation) and again sealed with its own
// checksum, so that the records' readers see every mutation too; the mutator seals what it makes, so that
// the corpus holds files whose checksum matches and its mutations start from bodies that parse. Nothing is applied:
// that needs a running session (scenario, prefabs, world index, live nations) made afresh for every input; the session
// tests apply damaged saves instead. The missions option is on, so that a file with header value 1 reads record 15 too
// (without a game's slot list to check it against).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationTemplate.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Missions/MissionManager.h"
#include "Game/Rules/Missions/MissionSaveData.h"
#include "Game/Rules/Tutorials/TutorialManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    Game::DebugOptions::SetMask(Game::MissionManager::kOption);
    return 0;
}

namespace
{
void FuzzSaveFile(std::span<const uint8_t> bytes)
{
    const size_t size = bytes.size();
    const Game::SaveParseResult parsed = Game::SaveGameFile::Parse(bytes, nullptr, nullptr);
    if (parsed.contents == nullptr)
    {
        if (parsed.error.empty())
            std::abort(); // a refusal always says why
        return;
    }
    const Game::WorldSaveRecord& world = *parsed.contents->world;
    const size_t entries = world.savedNations.size() + world.savedRebelNations.size() + world.transfers.size() +
                           parsed.contents->relations->SavedBytes() / 4;
    // Each tutorial record takes at least its id's count byte and its flags byte.
    if (parsed.contents->tutorials == nullptr ||
        2 * static_cast<size_t>(parsed.contents->tutorials->entries->Count()) > size)
        std::abort();
    if (entries * 4 > size || parsed.contents->header == nullptr)
        std::abort();
    // A nation's chosen option is none (-1) or a place among the options: a file naming another is refused.
    for (const Game::GameList<Game::NationTemplate*>* list : {&world.savedNations, &world.savedRebelNations})
        for (const Game::NationTemplate* snapshot : *list)
            if (snapshot == nullptr || snapshot->activeOptionIndex < -1)
                std::abort();
    // Record 15 is there exactly when the header says so, and holds no more slots than bytes.
    const Game::MissionSaveData* missions = parsed.contents->missions;
    if ((missions != nullptr) != parsed.contents->header->missionsActive ||
        (missions != nullptr && missions->records.size() * 4 > size))
        std::abort();
    // The header of a file that parsed reads the same on its own.
    Game::BinaryReader header(bytes);
    if (Game::SaveGameFile::ReadHeader(header, nullptr) == nullptr)
        std::abort();
}
} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// libFuzzer's own mutations, then the checksum put in again (inputs without a header stay as they are).
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int)
{
    const size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
    static_cast<void>(Game::SaveGameFile::Seal(std::span<uint8_t>(data, mutated)));
    return mutated;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSaveFile({data, size});
    std::vector<uint8_t> sealed(data, data + size);
    if (Game::SaveGameFile::Seal(sealed))
        FuzzSaveFile(sealed);
    return 0;
}
