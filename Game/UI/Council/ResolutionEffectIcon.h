#pragma once

// One line of a resolution's card as an icon: the line's picture, its text as the icon's tooltip (and on
// its label, where the icon has one). The council's rows and detail panels show one per line of the
// resolution, made from their prefab as needed and hidden when not. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class ResolutionInfoLine;

class ResolutionEffectIcon : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ResolutionEffectIcon)
public:
    // Scene data.
    VantoEngine::UI::Image* image = nullptr;
    VantoEngine::UI::Text* textLabel = nullptr;
    // State: the line's text, the tooltip's again when the icon wakes after it was shown (in a window
    // filled before it opens).
    scriptrt::String* shownText = nullptr;

    void SetUp() override;
    void Show(const ResolutionInfoLine* line);

    // Grows the icons to the lines (made from the prefab under the parent, scale one); icon j shows line
    // j, the rest are hidden. Nothing is made without a prefab or a parent.
    static void FillEffectIcons(const scriptrt::List<ResolutionInfoLine*>* lines,
                                GameList<ResolutionEffectIcon*>& icons, ResolutionEffectIcon* prefab,
                                VantoEngine::GameObject* parent);
};
} // namespace Game
