#pragma once

// One nation button of the nation choice: the nation's name and flag picture; a click focuses its
// nation.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class NationChoiceWindow;
class NationDefinition;
class ScenarioDefinition;

class NationEntry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationEntry)
public:
    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Image* flag = nullptr;
    // State.
    NationChoiceWindow* window = nullptr;
    NationDefinition* definition = nullptr;
    ScenarioDefinition* scenario = nullptr;
    scriptrt::String* nationName = nullptr;

    void Bind(NationChoiceWindow* owner, scriptrt::String* name, NationDefinition* shown, ScenarioDefinition* of);
    void OnClick();
    NationDefinition* GetDefinition() const { return definition; }
    scriptrt::String* GetNationName() const { return nationName; }
};
} // namespace Game
