#pragma once

// The nation ring's peace button, shown while a war joins the player and the focused nation and grey
// until the player's side may negotiate (its tooltip gives the days left and the date talks open; a
// side busy with a proposal stays grey past that day); its click opens the peace talks. (also called
// PeaceTalksButton) And the button that exists only in peace time, whose click the scene wires.

#include "Game/UI/ActionRing/MapActionButton.h"

namespace VantoEngine
{
class Sprite;
}

namespace Game
{
class War;
class WarSideRecord;

class PeaceAction : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(PeaceAction)
public:
    // Scene data.
    VantoEngine::Sprite* waitIcon = nullptr;
    // State.
    scriptrt::String* waitText = nullptr;

    void Refresh() override;
    void AddTooltipLines() override;
    void OnClick();

private:
    War* FindWar() const;
    // The player's side of the war while it may not negotiate yet, else none.
    WarSideRecord* WaitingSide(const War& war) const;
};

class PeacetimeActionButton : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(PeacetimeActionButton)
public:
    void Refresh() override;
};
} // namespace Game
