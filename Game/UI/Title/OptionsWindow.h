#pragma once

// The options window, on the title and in play: at its start it fills the language choice from the text
// table's languages and the resolution choice from the display's modes (the current resolution alone
// where it reports none). On the title another language stores it and reloads the scenes in it; in play
// it is stored for the next start and a note says so while it differs from the loaded one. The
// resolution and the full-screen switch apply at once and are stored; in full screen only the modes of
// the display's own shape are offered, and a stored one outside them moves to the first larger offered.
// Each opening shows the tutorials' on/off choice, the volumes, the screen state and, in play, the
// autosave interval, which its two buttons step round, and the map's four display options (depth effect,
// shadows, terrain detail, decorations), each applied and stored as it is switched; a button there makes
// every hint unseen again. The screen's controls are hidden on a touch device (touch input, no pointer), whose display
// is fixed.

#include <cstdint>
#include <span>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Title/ResolutionChoice.h"

namespace VantoEngine::UI
{
class Dropdown;
class Slider;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitToggle;
}

namespace Game
{
class TutorialOptionToggle;

class OptionsWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(OptionsWindow)
public:
    // Scene data.
    VantoEngine::UI::Dropdown* languageChoice = nullptr;
    VantoEngine::UI::Dropdown* resolutionChoice = nullptr;
    TutorialOptionToggle* tutorialOption = nullptr;
    VantoEngine::UI::Slider* masterVolumeSlider = nullptr;
    VantoEngine::UI::Slider* musicVolumeSlider = nullptr;
    WidgetKit::KitToggle* fullScreenToggle = nullptr;
    // Shown in play while the chosen language is not the loaded one.
    VantoEngine::GameObject* restartNote = nullptr;
    // The autosave interval's row (shown when the session has one) and its text.
    VantoEngine::GameObject* optionObject = nullptr;
    VantoEngine::UI::Text* optionLabel = nullptr;
    // In play: the map's display options.
    WidgetKit::KitToggle* depthToggle = nullptr;
    WidgetKit::KitToggle* shadowsToggle = nullptr;
    WidgetKit::KitToggle* terrainDetailToggle = nullptr;
    WidgetKit::KitToggle* decorationsToggle = nullptr;
    // The resolution and full-screen controls, hidden on a touch device.
    VantoEngine::GameObject* desktopOnlyObject = nullptr;
    // True for the game's window: a language is stored for the next start, not reloaded.
    bool inGame = false;
    // State: the resolutions' texts, in the order of the choice.
    scriptrt::List<scriptrt::String*>* resolutions = nullptr;

    void RegisterWithPanelManager() override;
    void OnStart() override;
    void OnShowing() override;
    // Gives back the hold on the game's backdrop that the opening took.
    void OnHiding() override;
    // The close button's handler.
    void Close() { Hide(); }
    // The language choice's handler: a language other than the loaded one goes through the scene
    // flow's reload.
    void ChooseLanguage(int32_t index);
    // The volume sliders' handlers: the value to the sound settings, stored as the player's.
    void OnMasterVolume(float value);
    void OnMusicVolume(float value);
    // The resolution choice's and the full-screen switch's handlers.
    void OnResolutionChanged(int32_t index);
    void OnFullScreenChanged();
    // The autosave row's buttons.
    void OnNextOption();
    void OnPreviousOption();
    void RefreshOption();
    // The display options' handlers: the toggle's value applied and stored.
    void OnDepthChanged();
    void OnShadowsChanged();
    void OnTerrainDetailChanged();
    void OnDecorationsChanged();
    // Every hint shown before may come up again.
    void OnResetHints();
    // What the choice offers now, and the reported modes it was built from (empty where none are).
    const ResolutionChoice& GetResolutionChoice() const { return m_Resolutions; }
    void BuildResolutionOptions(std::span<const VantoEngine::Resolution> reported);

private:
    void ShowResolutionOptions();
    void ShowRestartNote();
    void ShowDisplayOptions();

    ResolutionChoice m_Resolutions;
    bool m_Syncing = false;
    // In play: the shown window holds the backdrop once, however often it is shown or hidden.
    bool m_BackdropHeld = false;
};
} // namespace Game
