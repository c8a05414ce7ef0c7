#pragma once

// The three module statistics, one per text, as decimal numbers. A missing text is skipped.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class TripleValueDisplay : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TripleValueDisplay)
public:
    // Scene data.
    VantoEngine::UI::Text* firstText = nullptr;
    VantoEngine::UI::Text* secondText = nullptr;
    VantoEngine::UI::Text* thirdText = nullptr;

    void Refresh();
};
} // namespace Game
