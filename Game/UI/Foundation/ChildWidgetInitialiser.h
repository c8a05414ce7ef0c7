#pragma once
// Prepares the tutorial highlights below an object that is not a window (a window's wake does this for
// its own): it configures a highlight with the designer's id and marker, and runs the initialisation of
// every highlight among its children, inactive ones included, in the order the engine lists them. Main
// thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class TutorialHighlight;

class ChildWidgetInitialiser : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ChildWidgetInitialiser)
public:
    // Scene data: the id and the marker Configure writes into its target.
    scriptrt::String* firstSetting = nullptr;
    VantoEngine::GameObject* secondSetting = nullptr;

    // The target's id and marker become the two settings, then the children are initialised.
    void Configure(TutorialHighlight* target);
    void InitialiseChildren();
};
} // namespace Game
