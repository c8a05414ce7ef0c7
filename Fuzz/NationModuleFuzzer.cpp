// Reads the input as a nation module's saved binary form (a module of the kind the first byte names),
// as a save file's module records are read; a read that parsed whole is written again and read back,
// which must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int32_t kind = data[0] % Game::kModuleKindCount;
    Game::NationModule* module = Game::NationModuleRegistry::CreateModule(kind, nullptr, 0);
    Game::BinaryReader reader(std::span<const uint8_t>(data + 1, size - 1));
    module->ReadBinary(reader);
    if (reader.Failed() || !Game::IsModuleKind(module->GetKind()))
        return 0;

    Game::BinaryWriter first;
    module->WriteBinary(first);
    Game::NationModule* again = Game::NationModuleRegistry::CreateModule(kind, nullptr, 0);
    Game::BinaryReader back(first.Bytes());
    again->ReadBinary(back);
    Game::BinaryWriter second;
    again->WriteBinary(second);
    if (back.Failed() || first.Bytes().size() != second.Bytes().size() ||
        std::memcmp(first.Bytes().data(), second.Bytes().data(), first.Bytes().size()) != 0)
        std::abort();
    return 0;
}
