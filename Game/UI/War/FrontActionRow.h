#pragma once

// One operation a side of a war front may order, as a row of the front action window: its name and two
// figures (points toward the balance, preparation days), the success chance against the other side,
// one requirement row per unit type each side must field, and the confirm step that orders it or says
// with a popup why it cannot be ordered.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
namespace UI
{
class Graphic;
class Image;
class Slider;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ActionRequirementRow;
class FrontActionWindow;
class FrontSide;
class OperationPictureImage;
class WarOperationDefinition;

class FrontActionRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(FrontActionRow)
public:
    static constexpr int32_t kFailureIcon = 18;

    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* firstFigureLabel = nullptr;
    VantoEngine::UI::Text* secondFigureLabel = nullptr;
    VantoEngine::UI::Text* chanceLabel = nullptr;
    // The words of the chance's band; hidden for an operation that only holds units.
    VantoEngine::UI::Text* chanceBandLabel = nullptr;
    OperationPictureImage* picture = nullptr;
    VantoEngine::GameObject* ownRequirementParent = nullptr;
    VantoEngine::GameObject* otherRequirementParent = nullptr;
    ActionRequirementRow* requirementRowTemplate = nullptr;
    VantoEngine::GameObject* detailObject = nullptr;
    // Green for a safe action through red for a dangerous one.
    VantoEngine::UI::Graphic* tintGraphic = nullptr;
    VantoEngine::UI::Slider* chanceBar = nullptr;
    VantoEngine::UI::Graphic* highlightGraphic = nullptr;
    scriptrt::String* failureTextKey = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* normalObjects = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* bonusOnlyObjects = nullptr;
    // State.
    WarOperationDefinition* action = nullptr; // also called FrontAction
    scriptrt::List<ActionRequirementRow*>* ownRows = nullptr;
    scriptrt::List<ActionRequirementRow*>* otherRows = nullptr;
    float percentFactor = 100.0f;
    FrontSide* side = nullptr;
    FrontActionWindow* owner = nullptr;

    void Construct();
    void Set(WarOperationDefinition* shown, FrontSide* acting, FrontActionWindow* window);
    void ShowAction();
    void ShowModeObjects();
    void ShowDetail();
    void ShowChance(const FrontSide* acting);
    void SetDetailVisible(bool visible);
    void SetHighlighted(bool highlighted);
    void OnClick();
    // Orders the action when the side can take it on, else the failure popup; the window closes either way.
    void Confirm();

    // The chance text's figure: ⌊chance × factor⌋, 0 for a chance that is not a finite number.
    static int32_t ChanceFigure(float chance, float factor);
    // Between green (0) and red (1) at the danger, clamped to [0, 1]; green for one not a number.
    static VantoEngine::Color DangerTint(float danger);

private:
    void BuildRequirementRows(VantoEngine::GameObject* parent, bool ownSide);
};
} // namespace Game
