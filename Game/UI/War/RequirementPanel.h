#pragma once

// The shown side's special action as a requirement under the deployment panel: while the action cools
// down, the days left; once it is ready, the player's two values against its two costs and its chance.
// Its button is usable when the action is ready and the first cost is covered. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Button;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class SideAction;

// One line of the panel: the object shown or hidden, its text, and the key of its format (resolved
// once by the panel).
class RequirementPanelRow : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RequirementPanelRow)
public:
    static RequirementPanelRow* New(VantoEngine::GameObject* row, VantoEngine::UI::Text* text, const char* key);

    VantoEngine::GameObject* row = nullptr;
    VantoEngine::UI::Text* text = nullptr;
    scriptrt::String* key = nullptr;
    scriptrt::String* format = nullptr;
};

class RequirementPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RequirementPanel)
public:
    static constexpr VantoEngine::Color kMetColour{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr VantoEngine::Color kUnmetColour{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr const char* kPercentNumberFormat = "F0";

    // Scene data.
    RequirementPanelRow* economyRow = nullptr;
    RequirementPanelRow* stateRow = nullptr;
    RequirementPanelRow* countRow = nullptr;
    RequirementPanelRow* percentRow = nullptr;

    void OnEnable() { Refresh(); }
    // Hidden without a requirement; else the rows of its state.
    void Refresh();

    SideAction* GetRequirement() const { return requirement; }
    void SetRequirement(SideAction* value) { requirement = value; }
    VantoEngine::UI::Button* GetButton() const { return button; }
    void SetButton(VantoEngine::UI::Button* value) { button = value; }

    // Shown only for a positive requirement: the value kept within 0..required, met once it reaches it.
    static void ShowRow(RequirementPanelRow* row, int32_t value, int32_t required);

private:
    void Initialise();
    // The row's format followed by the suffix, always in the met colour.
    static void ShowSuffixed(RequirementPanelRow* row, scriptrt::String* suffix);
    static void Write(RequirementPanelRow* row, scriptrt::String* text, VantoEngine::Color colour);

    SideAction* requirement = nullptr;
    VantoEngine::UI::Button* button = nullptr;
    bool initialised = false;
};
} // namespace Game
