/*
 * Passes the picked language to the text table, then closes the window and hands the screen back
 * to its owner.
 */
#include "Game/UI/Menus/LanguageWindow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Menus/MainMenuScreen.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void LanguageWindow::ChooseLanguage(int32_t index)
{
    // Without a live text table the choice is dropped, but the window still closes.
    if (TextTable* texts = TextTable::GetInstance(); VantoEngine::IsAlive(texts))
        texts->SetLanguage(index);
    HideRoot();
    if (VantoEngine::IsAlive(owner))
        owner->ShowMainPanel();
}

SCRIPTRT_CLASS(LanguageWindow, "Game.dll", "Game", "LanguageWindow", GameWindowBase)
{
    c.AddMethod<&LanguageWindow::ChooseFirstLanguage>("ChooseFirstLanguage");
    c.AddMethod<&LanguageWindow::ChooseSecondLanguage>("ChooseSecondLanguage");
}
} // namespace Game
