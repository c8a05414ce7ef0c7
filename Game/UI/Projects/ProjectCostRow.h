#pragma once

// The project window's build row: the two costs (the second as the nation's economic value against
// it, coloured met or unmet), the days left of the running build, and the build button, busy while a
// build runs or the value falls short.

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Button;
class Graphic;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class NationProject;
class ProjectProgress;

class ProjectCostRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ProjectCostRow)
public:
    // Value against cost.
    static constexpr const char* kValueFormat = "{0}/{1}";

    // Scene data.
    VantoEngine::Color busyColour{0.5f, 0.5f, 0.5f, 1.0f};
    VantoEngine::Color unmetColour{1.0f, 0.0f, 0.0f, 1.0f};
    VantoEngine::UI::Text* firstCostText = nullptr;
    VantoEngine::GameObject* firstCostObject = nullptr;
    VantoEngine::UI::Text* secondCostText = nullptr;
    VantoEngine::GameObject* secondCostObject = nullptr;
    VantoEngine::UI::Text* daysText = nullptr;
    VantoEngine::GameObject* daysObject = nullptr;
    VantoEngine::UI::Graphic* buttonGraphic = nullptr;
    VantoEngine::UI::Button* button = nullptr;
    // State.
    VantoEngine::Color normalColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color metColour{1.0f, 1.0f, 1.0f, 1.0f};
    bool coloursTaken = false;
    NationProject* project = nullptr;
    ProjectProgress* progress = nullptr;

    void SetUp() override;
    void SetProject(NationProject* value);
    void Refresh() override;
    // The build button: a thin call onto the nation's record.
    void OnBuild();

private:
    // Once, before the row first writes a colour: the button's and the first cost's colours as the
    // scene gave them (a row shown before its wake writes first).
    void TakeColours();
};
} // namespace Game
