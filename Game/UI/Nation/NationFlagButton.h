#pragma once

// A nation's flag: its tooltip names the nation (a nation out of play hides the button instead), and
// a tap glides the map camera to the nation's capital and selects it.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class NationFlagButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationFlagButton)
public:
    // Scene data.
    VantoEngine::UI::Image* flagImage = nullptr;
    // State.
    Nation* nation = nullptr;

    // Ignored for none.
    void SetNation(Nation* shown);
    bool FillTooltip() override;
    void OnClick();
};
} // namespace Game
