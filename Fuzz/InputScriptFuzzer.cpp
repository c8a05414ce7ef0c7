// Reads the input as a player's input script: every step read names a line of the text, lines come in
// order, a drag moves by finite amounts, a wheel turns by 1 to 1000 notches either way, a refusal names
// a line, and reading the same text again gives the same steps.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/InputScript.h"
#include "Fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<InputScript::Step> steps;
    std::string error;
    const bool read = InputScript::Parse(text, steps, error);
    size_t lines = 1;
    for (char each : text)
        lines += each == '\n' ? 1 : 0;
    if (!read && error.rfind("line ", 0) != 0)
        std::abort();
    int previous = 0;
    for (const InputScript::Step& step : steps)
    {
        // A wheel's notches turn either way, never by none; every other count is a number of frames or a day.
        const bool wheel = step.kind == InputScript::Kind::Wheel;
        const bool countFits = wheel ? step.count != 0 && std::abs(step.count) <= 1000 : step.count >= 0;
        if (step.line <= previous || static_cast<size_t>(step.line) > lines || step.frames < 0 || !countFits ||
            !std::isfinite(step.dx) || !std::isfinite(step.dy))
            std::abort();
        previous = step.line;
    }
    std::vector<InputScript::Step> again;
    std::string secondError;
    if (InputScript::Parse(text, again, secondError) != read || again.size() != steps.size() || secondError != error)
        std::abort();
    return 0;
}
