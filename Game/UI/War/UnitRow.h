#pragma once

// One unit type in the unit list: its icon and name, the units the shown nation has available and, in a
// bloc, those of the other members. A tap opens the unit detail window on the player's stock of the type
// unless the row's cover is up; the tooltip lists the type's components. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
class Selectable;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class NationModuleHost;
class UnitType;

class UnitRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(UnitRow)
public:
    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* countLabel = nullptr;
    VantoEngine::GameObject* coverObject = nullptr;
    VantoEngine::UI::Image* stateImage = nullptr;
    VantoEngine::Sprite* enabledSprite = nullptr;
    VantoEngine::Sprite* disabledSprite = nullptr;
    // State.
    UnitType* definition = nullptr;
    NationModuleHost* tooltipHost = nullptr;
    VantoEngine::UI::Selectable* selectable = nullptr;
    // The counts shown, so that an unchanged refresh writes no text (-1: none shown yet).
    int32_t shownOwn = -1;
    int32_t shownBloc = -1;
    bool shownInBloc = false;

    void SetUp() override;
    void SetDefinition(UnitType* shown);
    UnitType* GetDefinition() const { return definition; }
    void SetHost(NationModuleHost* host) { tooltipHost = host; }
    void SetCoverVisible(bool visible);
    VantoEngine::UI::Selectable* GetSelectable() const { return selectable; }
    void SetSelectable(VantoEngine::UI::Selectable* value) { selectable = value; }
    void SetEnabled(bool enabled);
    void SetCounts(int32_t own, int32_t bloc, bool inBloc);
    void OnClick();
    bool FillTooltip() override;
};
} // namespace Game
