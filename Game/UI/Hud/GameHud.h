#pragma once

// The game scene's head-up display controller, reached through its static instance: it keeps two queues of
// game dialogs (normal ones of kind 0; urgent ones of kinds 1 to 3, where 2 goes in front and interrupts a
// shown dialog of another kind, which waits behind it, and 3 goes in front and discards the shown one) and
// shows one dialog per queue at a time, pausing the clock and holding the time bar's buttons for a dialog
// that asks for it. Two keys: F6 saves into the quick-save slot at most once a second (of unscaled time,
// so that it works while paused) unless a save window or the popup is up, and F9 opens the event test
// window when the game runs with the events debug option. It colours the have-and-need pairs of other
// panels, and makes its widgets at their anchors when it starts. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class DialogBase;
class GameWindowBase;
class HudWidget;
class HudWidgetAnchor;
class MapCameraController;
class ModalBackdrop;
class Nation;
class ProvinceView;
class ResourceHotkeys;
class TitledDialog;

// The prefab of one kind of HUD widget (scene data, indexed by the anchors' kinds).
class HudWidgetPrefab final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(HudWidgetPrefab)
public:
    VantoEngine::GameObject* prefab = nullptr;
};

class GameHud : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GameHud)
public:
    static constexpr int32_t kQuickSaveKey = 287; // F6
    static constexpr int32_t kEventTestKey = 290; // F9
    // Seconds of unscaled time between two quick saves.
    static constexpr float kQuickSaveInterval = 1.0f;
    // A have-and-need pair: have (capped at need, never below 0), then need.
    static constexpr const char* kRequirementFormat = "{0}/{1}";
    // The HUD's three widget slots.
    static constexpr int32_t kWidgetSlots = 3;

    static constexpr VantoEngine::Color kDefaultHaveColour{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr VantoEngine::Color kDefaultLackColour{1.0f, 0.0f, 0.0f, 1.0f};

    // Scene data.
    VantoEngine::Color haveColor = kDefaultHaveColour;
    VantoEngine::Color lackColor = kDefaultLackColour;
    // The event test window's key acts only when set (the game option --debug-events sets it at wake).
    bool eventTestEnabled = false;
    // Woken at wake for a start with the developer's cheats (--debug-cheats); asleep otherwise.
    VantoEngine::GameObject* frameRateMeter = nullptr;
    // The places its widgets are made at, in order, and the prefab of each widget kind.
    scriptrt::List<HudWidgetAnchor*>* anchors = nullptr;
    scriptrt::List<HudWidgetPrefab*>* widgetPrefabs = nullptr;
    // Given its step each frame.
    ResourceHotkeys* resourceHotkeys = nullptr;
    // State.
    // The widgets made from the anchors, in anchor order, and the three that took a slot.
    scriptrt::List<HudWidget*>* widgets = nullptr;
    HudWidget* widgetA = nullptr;
    HudWidget* widgetB = nullptr;
    HudWidget* widgetC = nullptr;
    DialogBase* currentUrgent = nullptr;
    DialogBase* currentNormal = nullptr;
    TitledDialog* firstDialog = nullptr;
    TitledDialog* secondDialog = nullptr;
    // Unscaled time of the last quick save; far back, so that the first one is allowed at once.
    float lastQuickSaveTime = -1.0e9f;
    ModalBackdrop* modalBlocker = nullptr;

    // Engine messages.
    void Awake();
    void Start() { BuildWidgets(); }
    void Update();
    void OnDestroy();

    static GameHud* GetInstance();
    static void SetInstance(GameHud* hud);

    VantoEngine::Color GetHaveColor() const { return haveColor; }
    VantoEngine::Color GetLackColor() const { return lackColor; }
    // The HUD's have or lack colour; the defaults without a HUD.
    static VantoEngine::Color RequirementColour(bool met);
    static void SetRequirementColor(VantoEngine::UI::Text* label, bool met);
    // One pair in one label, in the colour of whether have meets need.
    static void ShowRequirement(VantoEngine::UI::Text* label, int32_t have, int32_t need);
    // The nation's treasury against `first` in the first label and its primary value against `second` in
    // the second (each label optional).
    static void ShowRequirementPair(Nation* nation, VantoEngine::UI::Text* firstLabel,
                                    VantoEngine::UI::Text* secondLabel, int32_t first, int32_t second);

    // A widget at each live anchor (its kind's prefab under the anchor, given this HUD by Init), each
    // woken unless it starts hidden, and the HUD listening to the map camera's selection. Once, at the
    // HUD's start.
    void BuildWidgets();
    // Null for a kind without a prefab.
    HudWidget* CreateWidget(HudWidgetAnchor* anchor);
    HudWidget* GetWidgetA() const { return widgetA; }
    void SetWidgetA(HudWidget* widget) { widgetA = widget; }
    HudWidget* GetWidgetB() const { return widgetB; }
    void SetWidgetB(HudWidget* widget) { widgetB = widget; }
    HudWidget* GetWidgetC() const { return widgetC; }
    void SetWidgetC(HudWidget* widget) { widgetC = widget; }
    TitledDialog* GetFirstDialog() const { return firstDialog; }
    void SetFirstDialog(TitledDialog* dialog) { firstDialog = dialog; }
    TitledDialog* GetSecondDialog() const { return secondDialog; }
    void SetSecondDialog(TitledDialog* dialog) { secondDialog = dialog; }

    // Into its queue by its kind; a kind other than 0 to 3 is ignored, and so is a dialog already waiting.
    void EnqueueDialog(DialogBase* dialog);
    // Out of both queues while it waits there; a shown dialog is left to its close.
    void RemoveWaitingDialog(const DialogBase* dialog);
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

    // The focused nation's menu at the pointer (the panel manager's ShowNationContextMenu: in play, with a
    // focus, nothing modal and no queued window current).
    void OpenFocusedNationMenu(bool closeOthers);
    // The map's focus moved: every context menu closes, and with reopen the focused nation's opens.
    void OnMapFocus(VantoEngine::Object* sender, bool reopen);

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
    // The same for the dialog of a slot destroyed before it closed; the slot is emptied.
    void ReleaseIfDestroyed(DialogBase*& current);
    static void UrgentClosed(GameHud* hud) { hud->OnUrgentDialogClosed(); }
    static void NormalClosed(GameHud* hud) { hud->OnNormalDialogClosed(); }
    void OpenEventTestWindow();
    // Listens to the session's map camera's selection (again after the camera was replaced): a menu open
    // when the selection moves follows it to the newly focused nation.
    void ListenToMapSelection();
    static void MapSelectionChanged(scriptrt::ManagedObject* hud, ProvinceView* selected, ProvinceView* previous);

    GameList<DialogBase*> m_UrgentDialogs;
    GameList<DialogBase*> m_NormalDialogs;
    // The time bar's buttons held off while a pausing dialog is up.
    bool m_HoldsTimeButtons = false;
    DialogBase* m_LeavingUrgent = nullptr;
    DialogBase* m_LeavingNormal = nullptr;
    MapCameraController* m_SelectionCamera = nullptr;
};
} // namespace Game
