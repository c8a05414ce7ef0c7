#pragma once

// A condition of scenario data on the game's calendar date: "<operator>-<year>-<month>-<day>" with one
// of six operators (Keys.h). Evaluate compares the clock's date with it; IsValid checks the text's form
// without a clock, when the scenario's data is checked at the start of a session.

#include <cstddef>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class DateCondition
{
public:
    // The malformed texts remembered so as to log each once; past that the oldest is forgotten.
    static constexpr size_t kLoggedTextsKept = 256;

    // False unless the text splits into four parts (empty parts count) whose first is an operator and the
    // game's date compares as the operator says. A text whose numbers are malformed or make no date is an
    // error: false, logged once per text (among the last `kLoggedTextsKept` such texts).
    static bool Evaluate(const scriptrt::String* text);
    // Four parts, the last three whole numbers and the first an operator; the date itself is not checked.
    static bool IsValid(const scriptrt::String* text);
    // How many malformed texts are remembered now (at most `kLoggedTextsKept`).
    static size_t RememberedInvalidTextCount();
};
} // namespace Game
