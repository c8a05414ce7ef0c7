#pragma once

// The options window: at its start it fills the language choice from the text table's languages and
// the resolution choice from the display modes (this player has one, the window's own size); choosing
// another language stores it and reloads the scenes in it. Each opening shows the tutorials' on/off
// choice on its toggle and the sound settings' master and music volumes on their sliders, which set
// them as they move.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Dropdown;
class Slider;
} // namespace VantoEngine::UI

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
    // State: the resolutions' texts, in the order of the choice.
    scriptrt::List<scriptrt::String*>* resolutions = nullptr;

    void RegisterWithPanelManager() override;
    void OnStart() override;
    void OnShowing() override;
    // The close button's handler.
    void Close() { Hide(); }
    // The language choice's handler: a language other than the loaded one goes through the scene
    // flow's reload.
    void ChooseLanguage(int32_t index);
    // The volume sliders' handlers: the value to the sound settings, stored as the player's.
    void OnMasterVolume(float value);
    void OnMusicVolume(float value);
};
} // namespace Game
