#pragma once

// The window of the first run in which the player picks the game's language: the title screen opens it
// and is its owner. At its start it lists the text table's languages, one row each made from the row
// prototype; a chosen language is kept in the preferences and, when it is not the language loaded,
// reloads the scenes in it (the reloaded title shows its main buttons); otherwise it shows the title's
// main buttons again and every localised text again. A row index outside the list changes nothing but
// still closes the window.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class LanguageRow;
class MainMenuScreen;

class LanguageWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(LanguageWindow)
public:
    // Scene data: an inactive row under the parent the rows go in.
    LanguageRow* rowPrototype = nullptr;
    VantoEngine::Transform* rowParent = nullptr;
    // State.
    MainMenuScreen* owner = nullptr;
    scriptrt::List<LanguageRow*>* rows = nullptr;

    void OnStart() override;
    // The rows' choice: the language of that index.
    void ChooseLanguage(int32_t index);
};
} // namespace Game
