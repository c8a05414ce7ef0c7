#pragma once

// The nation's level decision: while its stage period waits for an answer, the window offers the
// answers of the nation's state set that the stage allows (keep one of the three components under a
// stage of the first advance kind, accept under the second) beside the decline, which is all it offers
// without a pending change and then only closes. Its title names the stage the components now qualify
// for when that is not the nation's stage. The window only asks: the state set answers.
//
// The day step asks the player's period choice here. The window is modal (its clear cover takes the taps
// meant for the map behind it) but dims nothing. The clock: while a change is pending the window holds
// the clock from the moment it is asked (Escape leaves it up); the hold goes back as it hides, whichever
// answer hid it. A decline therefore
// lets a running game run on as an accept or a choice does, rather than leaving it stopped behind a
// closed window; a game stopped before stays stopped.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Transform;
namespace UI
{
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class LevelOptionButton;
class Nation;

// One answer on offer: its caption and the state set's answer kind.
class LevelOption : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LevelOption)
public:
    static LevelOption* New(scriptrt::String* title, int32_t kind);

    scriptrt::String* title = nullptr;
    int32_t kind = 0;
};

class NationLevelWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(NationLevelWindow)
public:
    // The format of a title with the stage it leads to, and of that stage's part.
    static constexpr const char* kTitleWithNextFormat = "{0} {1}";
    static constexpr const char* kNextLevelFormat = "({0}: {1})";

    // Scene data.
    VantoEngine::Transform* buttonParent = nullptr;
    LevelOptionButton* buttonPrefab = nullptr;
    VantoEngine::UI::Text* headerLabel = nullptr;
    scriptrt::String* pendingHeaderKey = nullptr;
    scriptrt::String* idleHeaderKey = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* optionTextKey = nullptr;
    scriptrt::String* declineTextKey = nullptr;
    scriptrt::String* optionAKey = nullptr;
    scriptrt::String* optionBKey = nullptr;
    scriptrt::String* optionCKey = nullptr;
    scriptrt::String* acceptTextKey = nullptr;
    scriptrt::String* nextLevelKey = nullptr;
    // State.
    Nation* nation = nullptr;
    scriptrt::List<LevelOptionButton*>* buttons = nullptr;
    scriptrt::List<LevelOption*>* options = nullptr;
    LevelOption* declineOption = nullptr;
    LevelOption* optionA = nullptr;
    LevelOption* optionB = nullptr;
    LevelOption* optionC = nullptr;
    LevelOption* acceptOption = nullptr;

    NationLevelWindow();

    void RegisterWithPanelManager() override;
    // The five answers, in the order decline, keep A, B, C, accept.
    void Wake() override;
    void OnHiding() override;

    // Shows the window for the nation: its header, the decline's caption and the answers on offer. With a
    // change pending it stops the clock at once; the day step asks the player's period choice here.
    void ShowNation(Nation* value);
    // A pending change on screen or waiting in the queue goes unanswered, its hold given back (a loaded
    // game without one, or the change answered elsewhere).
    void ClosePeriodChoice();
    bool HasPendingChange() const;
    void LayOutOptions(bool pending);
    void AddButtons(int32_t count);
    void AddButton();
    static bool IsOptionVisible(const LevelOptionButton* button, Nation* shown, bool pending);
    void OnOptionClicked(LevelOption* option);
    void Decline();
    void Accept();
    void Choose(int32_t kind);

    Nation* GetNation() const { return nation; }
    scriptrt::List<LevelOptionButton*>* GetButtons() const { return buttons; }

private:
    // The answers' captions in the language of the moment (the decline's is the header's business).
    void ResolveTitles();
    // The title of the pending decline: the title, with the qualified stage's name when it differs.
    scriptrt::String* PendingTitle() const;
    // The hold goes back, then the state set takes the answer (which may open a window of its own).
    void Answer(int32_t kind);
};
} // namespace Game
