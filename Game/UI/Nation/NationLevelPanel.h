#pragma once

// The development level of the shown nation's state set: a bar whose value is picked per level from
// scene data with one marker per level (only the current one lit), the free budget against the
// level's budget cost and the capability against its requirement (each coloured met or short), the
// set's debt ratio and the nation's economic ratio in percent, and the buttons that open the level
// item one step up or down. While the next level can be opened but its item's costs are not covered,
// the raise button is greyed and the requirements tip lists the shortfalls.

#include <cstdint>

#include "Game/UI/Foundation/ShownNationWidget.h"
#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Button;
class Slider;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class HoverTooltip;
class NationStateSet;

class NationLevelPanel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(NationLevelPanel)
public:
    static constexpr const char* kBudgetFormat = "{0} / {1}";
    static constexpr const char* kScoreFormat = "{0} / {1}";
    static constexpr const char* kPercentFormat = "{0}%";

    // Scene data.
    VantoEngine::Color okColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color lackColour{1.0f, 0.0f, 0.0f, 1.0f};
    VantoEngine::UI::Text* budgetLabel = nullptr;
    VantoEngine::UI::Text* scoreLabel = nullptr;
    VantoEngine::UI::Text* ratioLabel = nullptr;
    VantoEngine::UI::Text* nationRatioLabel = nullptr;
    VantoEngine::UI::Slider* levelBar = nullptr;
    scriptrt::TypedArray<float>* levelBarValues = nullptr;
    VantoEngine::UI::Button* levelUpButton = nullptr;
    HoverTooltip* requirementsTip = nullptr;
    VantoEngine::UI::Button* levelDownButton = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* levelMarkers = nullptr;
    scriptrt::String* resourceShortKey = nullptr;
    scriptrt::String* secondShortKey = nullptr;
    int32_t upStep = 1;
    int32_t downStep = -1;

    NationLevelPanel();

    // Null without a shown nation.
    NationStateSet* GetStateSet();
    // Nothing without a state set.
    void Refresh() override;
    void ShowLevelBar(VantoEngine::UI::Slider* bar);
    void ShowBudget(VantoEngine::UI::Text* text, NationStateSet& set);
    void ShowScore(VantoEngine::UI::Text* text, NationStateSet& set);
    static void ShowRatio(VantoEngine::UI::Text* text, const NationStateSet& set);
    static void ShowNationRatio(VantoEngine::UI::Text* text, const Nation& nation);
    // Fills the tip with what the next level's item still lacks; true when nothing is missing.
    bool BuildRequirements();
    // The button handlers.
    void LevelUp();
    void LevelDown();
    void ColourLabel(VantoEngine::UI::Text* text, bool ok) const;
};
} // namespace Game
