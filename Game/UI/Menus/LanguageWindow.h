#pragma once

// The window of the first run in which the player picks the game's language: the title screen opens it
// and is its owner, and a chosen language shows the title's main buttons again.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class MainMenuScreen;

class LanguageWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(LanguageWindow)
public:
    // State.
    MainMenuScreen* owner = nullptr;

    // Button handlers: the language of that index, kept in the preferences.
    void ChooseFirstLanguage() { ChooseLanguage(0); }
    void ChooseSecondLanguage() { ChooseLanguage(1); }
    void ChooseLanguage(int32_t index);
};
} // namespace Game
