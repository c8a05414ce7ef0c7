#pragma once

// The briefing of the nation the map camera focuses, for the current scenario: a title and a text, and a
// row of toggles, one per briefing entry of the nation's definition that belongs to the scenario, beside
// the scenario's own toggle. The toggle switched on shows its texts and records its entry's key on the
// definition as the player's choice. Follows the camera every frame. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
class Transform;
namespace UI
{
class Scrollbar;
class Text;
class ToggleGroup;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class BriefingEntry;
class BriefingToggle;
class MapCameraController;
class Nation;

class NationBriefingPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationBriefingPanel)
public:
    // Set by other code to have every panel rebuild on its next frame; Refresh clears it.
    static inline bool s_RefreshRequested = false;

    // Scene data.
    VantoEngine::GameObject* contentObject = nullptr;
    VantoEngine::Transform* toggleParent = nullptr;
    VantoEngine::UI::Text* bodyText = nullptr;
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::UI::ToggleGroup* toggleGroup = nullptr;
    BriefingToggle* togglePrefab = nullptr;
    VantoEngine::UI::Scrollbar* scrollbar = nullptr; // may be absent
    // State.
    BriefingToggle* scenarioToggle = nullptr;
    MapCameraController* mapCamera = nullptr;
    Nation* shownNation = nullptr;
    BriefingEntry* selectedEntry = nullptr;
    scriptrt::List<BriefingToggle*>* toggles = nullptr;

    // Engine messages.
    void Start();
    void Update();

    void Refresh();
    void ShowSelectedEntry();
    // The first toggle switched on and its entry shown (nothing without toggles).
    void SelectFirst();
    void ShowDefaultTexts();

    int32_t GetShownToggleCount() const;
};
} // namespace Game
