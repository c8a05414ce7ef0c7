#pragma once

// The game scene's head-up display controller, reached through its static instance: it keeps two queues of
// game dialogs (normal ones of kind 0; urgent ones of kinds 1 to 3, where 2 goes in front and interrupts a
// shown dialog of another kind, which waits behind it, and 3 goes in front and discards the shown one) and
// shows one dialog per queue at a time, pausing the clock and holding the time bar's buttons for a dialog
// that asks for it. Two keys: F6 saves into the quick-save slot at most once a second (of unscaled time,
// so that it works while paused) unless a save window or the popup is up, and F9 opens the event test
// window when the game runs with the events debug option. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace Game
{
class DialogBase;
class GameWindowBase;
class ModalBackdrop;
class TitledDialog;

class GameHud : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GameHud)
public:
    static constexpr int32_t kQuickSaveKey = 287; // F6
    static constexpr int32_t kEventTestKey = 290; // F9
    // Seconds of unscaled time between two quick saves.
    static constexpr float kQuickSaveInterval = 1.0f;

    // Scene data.
    VantoEngine::Color haveColor{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color lackColor{1.0f, 0.0f, 0.0f, 1.0f};
    // The event test window's key acts only when set (the game option --debug-events sets it at wake).
    bool eventTestEnabled = false;
    // State.
    DialogBase* currentUrgent = nullptr;
    DialogBase* currentNormal = nullptr;
    TitledDialog* firstDialog = nullptr;
    TitledDialog* secondDialog = nullptr;
    // Unscaled time of the last quick save; far back, so that the first one is allowed at once.
    float lastQuickSaveTime = -1.0e9f;
    ModalBackdrop* modalBlocker = nullptr;

    // Engine messages.
    void Awake();
    void Update();
    void OnDestroy();

    static GameHud* GetInstance();
    static void SetInstance(GameHud* hud);

    VantoEngine::Color GetHaveColor() const { return haveColor; }
    VantoEngine::Color GetLackColor() const { return lackColor; }
    TitledDialog* GetFirstDialog() const { return firstDialog; }
    void SetFirstDialog(TitledDialog* dialog) { firstDialog = dialog; }
    TitledDialog* GetSecondDialog() const { return secondDialog; }
    void SetSecondDialog(TitledDialog* dialog) { secondDialog = dialog; }

    // Into its queue by its kind; a kind other than 0 to 3 is ignored.
    void EnqueueDialog(DialogBase* dialog);
    void ShowNextUrgentDialog();
    void ShowNextNormalDialog();
    void OnUrgentDialogClosed()
    {
        m_LeavingUrgent = currentUrgent;
        OnDialogClosed(currentUrgent);
    }
    void OnNormalDialogClosed()
    {
        m_LeavingNormal = currentNormal;
        OnDialogClosed(currentNormal);
    }
    bool HasNoUrgentDialog() const;
    const GameList<DialogBase*>& GetUrgentDialogs() const { return m_UrgentDialogs; }
    const GameList<DialogBase*>& GetNormalDialogs() const { return m_NormalDialogs; }

    // No save window and no popup shown, and a second of unscaled time since the last quick save.
    bool CanQuickSave();
    // The running game into the quick-save slot through the scene flow's save; false when none started.
    bool QuickSave();
    ModalBackdrop* GetModalBlocker();

private:
    void ShowNext(GameList<DialogBase*>& dialogs, DialogBase*& current, bool urgent);
    void OnDialogClosed(DialogBase*& current);
    // The next dialog of a queue waits until the one before it has slid out: over a dialog still
    // fading away, a tap meant for the new one would land on the old one.
    static bool HasLeft(DialogBase* dialog);
    // A shown dialog that leaves the screen without closing gives back the pause and the buttons it took.
    void ReleaseInterrupted(DialogBase* dialog);
    static void UrgentClosed(GameHud* hud) { hud->OnUrgentDialogClosed(); }
    static void NormalClosed(GameHud* hud) { hud->OnNormalDialogClosed(); }
    void OpenEventTestWindow();

    GameList<DialogBase*> m_UrgentDialogs;
    GameList<DialogBase*> m_NormalDialogs;
    // The time bar's buttons held off while a pausing dialog is up.
    bool m_HoldsTimeButtons = false;
    DialogBase* m_LeavingUrgent = nullptr;
    DialogBase* m_LeavingNormal = nullptr;
};
} // namespace Game
