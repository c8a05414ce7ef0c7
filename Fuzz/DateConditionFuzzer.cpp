// Reads the input as the text of a scenario's date condition (UTF-8), as the session's start check and
// the condition's daily evaluation read it: the check never fails, and a text it refuses never holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Fuzz/FuzzEngine.h"
#include "Game/Modules/DateCondition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scriptrt::String* text = scriptrt::StringNewLen(reinterpret_cast<const char*>(data), size);
    const bool valid = Game::DateCondition::IsValid(text);
    if (Game::DateCondition::Evaluate(text) && !valid)
        std::abort();
    return 0;
}
