#pragma once

// A nation's flag and name: a tap glides the map camera to the nation's capital, and with the tooltip
// on, the tooltip names the nation. Either picture or text may be left out by the prefab. Main thread
// only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class NationFlagLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationFlagLabel)
public:
    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Image* flagImage = nullptr;
    bool tooltipEnabled = false;
    // State.
    Nation* nation = nullptr;

    // The flag and the name of the nation's definition on the elements the prefab has.
    void SetNation(Nation* shown);
    Nation* GetShownNation() const { return nation; }
    void OnClick();
    // Names the nation while the tooltip is on; off, it leaves the panel alone.
    bool FillTooltip() override;
};
} // namespace Game
