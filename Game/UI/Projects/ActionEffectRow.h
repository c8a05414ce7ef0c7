#pragma once

// One row that shows a nation action definition: its name and, with the number display on, a number
// after it. A definition the player is not to see (the bloc actions the message rows leave out) hides
// the row and answers false.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Nation;
class NationActionDefinition;

class ActionEffectRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ActionEffectRow)
public:
    // The name with the number appended.
    static constexpr const char* kNumberFormat = "{0} ({1})";

    // Scene data.
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Text* valueText = nullptr;

    // False, with the row hidden, for a definition not to be shown; else its texts and true.
    bool Show(NationActionDefinition* definition, Nation* nation, bool numberDisplay, int32_t number, int32_t value);
    static bool IsListed(const NationActionDefinition* definition);
};
} // namespace Game
