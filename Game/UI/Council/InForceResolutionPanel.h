#pragma once

// The council window's panel of a resolution in force: its name, the nation that proposed it, its days
// left when timed, the nations it names when they were chosen, the player's cooldown, and the repeal
// button (asked first through a popup), shown while the player holds a seat and the resolution may be
// repealed. Main thread only.

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Button;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ResolutionEffectIcon;
class InForceResolutionRow;
class NationFlagLabel;
class Resolution;

class InForceResolutionPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(InForceResolutionPanel)
public:
    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    // The icons of the resolution's card lines, each with its text beside it: their parent and prefab.
    VantoEngine::GameObject* iconContent = nullptr;
    ResolutionEffectIcon* iconPrefab = nullptr;
    VantoEngine::UI::Button* repealButton = nullptr;
    VantoEngine::UI::Text* firstNationTitleLabel = nullptr;
    NationFlagLabel* firstNationFlag = nullptr;
    VantoEngine::UI::Text* durationLabel = nullptr;
    VantoEngine::GameObject* timedGroup = nullptr;
    VantoEngine::UI::Text* cooldownLabel = nullptr;
    VantoEngine::GameObject* cooldownGroup = nullptr;
    VantoEngine::GameObject* targetsGroup = nullptr;
    // The scene's flags of the named nations: only as many are shown as there are.
    scriptrt::List<NationFlagLabel*>* targetFlags = nullptr;
    // State.
    GameList<ResolutionEffectIcon*> icons;
    scriptrt::String* daysText = nullptr;
    scriptrt::String* cooldownText = nullptr;
    Resolution* resolution = nullptr;
    InForceResolutionRow* shownRow = nullptr;

    void Awake();
    // False (the panel as it was) for a row without a resolution.
    bool Show(InForceResolutionRow* row);
    void OnClickRepeal();
    void ConfirmRepeal();
};
} // namespace Game
