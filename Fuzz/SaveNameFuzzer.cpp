// Reads the input as a save's name as the cloud store hands it over (UTF-8 bytes): the rule's check
// never fails, a name it accepts holds no separator and no leading dot, and a cleaned name is either
// empty or accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Fuzz/FuzzEngine.h"
#include "Game/UI/SaveLoad/SaveNameRule.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string folder = "/nonexistent-save-folder";
    if (Game::SaveNameRule::Problem(name, folder).empty() &&
        (name.front() == '.' || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos))
        std::abort();
    const std::string cleaned = Game::SaveNameRule::Clean(name);
    if (!cleaned.empty() && !Game::SaveNameRule::Problem(cleaned, folder).empty())
        std::abort();
    return 0;
}
