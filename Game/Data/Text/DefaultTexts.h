#pragma once

// The screens' fallback texts, one per common control or state, as a new component holds them (scene
// data may replace any). Texts, not keys: they show when no table text applies.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class DefaultTexts : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DefaultTexts)
public:
    static constexpr int32_t kCount = 22;
    static constexpr const char* kDefaults[kCount] = {
        "OK",         "Cancel",    "Yes",      "No",      "Close", "Back", "Next", "Previous",
        "Loading...", "Saving...", "None",     "Unknown", "On",    "Off",  "Save", "Load",
        "Quit",       "Continue",  "Settings", "Help",    "Apply", "Reset"};

    // Scene data: kCount texts in the order of kDefaults.
    scriptrt::List<scriptrt::String*>* texts = nullptr;

    void Construct();
    // The text at the position; none outside 0 … kCount − 1.
    scriptrt::String* Get(int32_t index) const;
};
} // namespace Game
