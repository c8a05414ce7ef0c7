#pragma once

// One nation row of the nation choice: the nation's name and flag picture, and a mark while its nation
// is the focused one; a click focuses its nation.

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
    VantoEngine::UI::Image* chosenMark = nullptr; // shown while chosen; may be absent
    // State.
    NationChoiceWindow* window = nullptr;
    NationDefinition* definition = nullptr;
    ScenarioDefinition* scenario = nullptr;
    scriptrt::String* nationName = nullptr;

    // A null name (no nation) keeps the row's texts and makes its clicks do nothing.
    void Bind(NationChoiceWindow* owner, scriptrt::String* name, NationDefinition* shown, ScenarioDefinition* of);
    void OnClick();
    // The mark shown when the definition is the entry's own (a nation of another definition, or none, hides it).
    void MarkChosen(const NationDefinition* chosen);
    bool IsMarkedChosen() const;
    NationDefinition* GetDefinition() const { return definition; }
    scriptrt::String* GetNationName() const { return nationName; }

private:
    bool m_Listening = false; // its click listens once, however often the row is bound
};
} // namespace Game
