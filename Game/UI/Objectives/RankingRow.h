#pragma once

// One place of a ranking: the nation's flag, name, place and economy, its highlight in the player's
// colour for the player's own nation. A null or eliminated nation leaves the row as it was.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Graphic;
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Nation;

class RankingRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(RankingRow)
public:
    static constexpr const char16_t* kPlaceFormat = u"{0}.";

    // Scene data.
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Image* flagImage = nullptr;
    VantoEngine::UI::Text* placeText = nullptr;
    VantoEngine::UI::Text* economyText = nullptr;
    VantoEngine::UI::Graphic* highlightGraphic = nullptr;
    VantoEngine::Color playerColour = VantoEngine::Color::get_white();
    VantoEngine::Color otherColour = VantoEngine::Color::get_white();
    // State.
    Nation* shownNation = nullptr;
    VantoEngine::Component* owner = nullptr; // the window or list the row belongs to

    void Set(Nation* nation, int32_t place, VantoEngine::Component* ownerComponent);
    Nation* GetShownNation() const { return shownNation; }
};
} // namespace Game
