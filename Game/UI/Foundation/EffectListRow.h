#pragma once

// One row of an effect list: an icon, its text labels filled in order from the first, and the action
// definition it shows. Texts past the last label join the last one on a new line.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class NationActionDefinition;

class EffectListRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EffectListRow)
public:
    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    scriptrt::List<VantoEngine::UI::Text*>* texts = nullptr;
    // State.
    int32_t textIndex = 0;
    NationActionDefinition* definition = nullptr;

    // Back to the first label, every label empty.
    void Reset();
    void AddText(scriptrt::String* text);
};
} // namespace Game
