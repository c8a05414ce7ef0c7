#pragma once

// One unit type's row of the deployment panel: name, the units committed on the shown side, the
// pending and alert marks, a flash when new units arrive, a tooltip of the type's strength against the
// others, and a button that opens the amount window when the player may change this side. Main thread
// only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Button;
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ForceEntry;
class ModuleHostPanelButton;
class UnitDeploymentPanel;
class UnitType;

class UnitItem : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(UnitItem)
public:
    // Scene data.
    scriptrt::String* linesKey = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Text* countText = nullptr;
    // The side's free units of the type: committed less what operations reserve, negative when they
    // reserve more.
    VantoEngine::UI::Text* freeText = nullptr;
    VantoEngine::UI::Button* button = nullptr;
    // Over the icon: opens the player's unit detail of the type.
    ModuleHostPanelButton* detailButton = nullptr;
    VantoEngine::GameObject* markerObject = nullptr;
    VantoEngine::UI::Image* flashImage = nullptr;
    float fadeSpeed = 0.5f;
    VantoEngine::UI::Text* pendingText = nullptr;
    VantoEngine::GameObject* pendingObject = nullptr;
    VantoEngine::GameObject* alertObject = nullptr;
    scriptrt::String* alertLineKey = nullptr;
    VantoEngine::Sprite* alertIcon = nullptr;
    VantoEngine::UI::Image* stateImage = nullptr;
    VantoEngine::Sprite* enabledSprite = nullptr;
    VantoEngine::Sprite* disabledSprite = nullptr;
    scriptrt::String* tooltipSuffixKey = nullptr;
    float tooltipOffsetRight = 0.0f;
    float tooltipOffsetUp = 0.0f;
    // State.
    UnitDeploymentPanel* panel = nullptr;
    UnitType* unitType = nullptr;
    float flashTimer = -1.0f;
    bool enabled = true;
    bool alert = false;
    bool clickable = true;
    scriptrt::TypedArray<scriptrt::String*>* tooltipLines = nullptr;
    bool flashArmed = false;

    // Engine messages: the flash runs while the item is shown.
    void OnEnable() { ArmFlash(); }
    void OnDisable();
    void Update();
    void OnClick();

    void Init(UnitType* type, UnitDeploymentPanel* owner);
    void Refresh() override;
    void ArmFlash();
    void DisarmFlash();
    bool FillTooltip() override;
    VantoEngine::Vector3 GetTooltipPosition() override;

private:
    void ShowEntry(ForceEntry& entry);
    void UpdateButton();
};
} // namespace Game
