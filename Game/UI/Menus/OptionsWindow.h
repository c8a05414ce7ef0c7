#pragma once

// The options window: at its start it fills the language choice from the text table's languages and
// the resolution choice from the display modes (this player has one, the window's own size); choosing
// another language stores it and reloads the scenes in it. Each opening shows the tutorials' on/off
// choice on its toggle.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Dropdown;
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
};
} // namespace Game
