#pragma once

// One war action the player's side can take in a war, as a row of its card: name, description,
// chance, effect value, cost in war-action points, icon, the chance and target-resistance tooltips and
// the run button, usable while the acting nation holds points enough. Run asks for confirmation
// through the popup window; the confirmation starts the action through the model. A row whose action
// is gone (none, or its war no longer fought) does nothing. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
namespace UI
{
class Button;
class Image;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class TooltipContent;
class WarAction;

class WarActionRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WarActionRow)
public:
    // The confirmation's popup kind.
    static constexpr int32_t kConfirmPopupKind = 8;
    // A tooltip line: caption, value.
    static constexpr const char* kLineFormat = "{0}: {1}";

    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* descriptionLabel = nullptr;
    VantoEngine::UI::Text* chanceLabel = nullptr;
    VantoEngine::UI::Text* valueLabel = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* costLabel = nullptr;
    float percentScale = 100.0f;
    scriptrt::String* numberFormat = nullptr;
    VantoEngine::UI::Button* runButton = nullptr;
    scriptrt::String* captionKeyA = nullptr;
    scriptrt::String* captionKeyB = nullptr;
    scriptrt::String* confirmKey = nullptr;
    scriptrt::String* percentFormat = nullptr;
    VantoEngine::Color normalColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color shortColour{0.9f, 0.25f, 0.2f, 1.0f};
    NationComponent* costMarker = nullptr;
    TooltipContent* chanceTooltip = nullptr;
    TooltipContent* resistanceTooltip = nullptr;
    // State.
    WarAction* action = nullptr;
    scriptrt::String* captionA = nullptr;
    scriptrt::String* captionB = nullptr;
    Nation* playerNation = nullptr;
    scriptrt::String* chanceCaption = nullptr;
    scriptrt::String* resistanceCaption = nullptr;

    // Engine messages.
    void Construct();
    void OnEnable();
    void OnDisable();

    void SetAction(WarAction* value);
    WarAction* GetAction() const { return action; }
    scriptrt::String* GetCaptionA() const { return captionA; }
    scriptrt::String* GetCaptionB() const { return captionB; }
    void Refresh() override;
    void OnClickRun();
    void OnConfirmRun();
    // The action exists and its war is still fought.
    bool HasLiveAction() const;

private:
    scriptrt::String* Percent(float fraction) const;
};
} // namespace Game
