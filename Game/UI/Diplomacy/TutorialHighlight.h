#pragma once

// Marks a widget for the tutorial by its id. Its initialisation, run by every window at wake, does
// nothing until the tutorial manager exists.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class TutorialHighlight : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TutorialHighlight)
public:
    // Scene data.
    scriptrt::String* id = nullptr;

    void Init() {}
    void SetId(scriptrt::String* value) { id = value; }
    scriptrt::String* GetId() const { return id; }
};
} // namespace Game
