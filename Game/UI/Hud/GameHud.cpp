/*
 * Runs the HUD at play time: it makes the widgets, queues dialogs and shows them one at a time per
 * slot, offers quick save and colours requirement labels for other windows. Update drives it all:
 * it follows the current map camera, polls the keys, frees slots whose dialog was destroyed, fills
 * empty slots from the queues and refreshes the widgets. EnqueueDialog only queues; opening is
 * left to ShowNext, called from Update. A pausing dialog takes a hold on the clock and on the time
 * buttons when shown, and each way out of a slot has to give them back. The normal and the urgent
 * slot share one flag, m_HoldsTimeButtons, for the buttons.
 */
#include "Game/UI/Hud/GameHud.h"

#include <algorithm>
#include <initializer_list>

#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/HeadlessPlay.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Hud/HudWidget.h"
#include "Game/UI/Hud/ResourceHotkeys.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Popups/DialogBase.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Packages/WidgetKit/KitTools.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Set in Awake and cleared in OnDestroy. It can point to a destroyed HUD in between, so readers go
// through GetInstance, which checks that it is alive.
GameHud* s_GameHud = nullptr;

// Null without a session or a live clock, which is why each caller tests the result before taking
// or giving a hold.
GameClock* HudClock()
{
    GameSession* session = GameSession::GetCurrent();
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    return VantoEngine::IsAlive(clock) ? clock : nullptr;
}

bool HudWindowShown(GameWindowBase* window)
{
    return VantoEngine::IsAlive(window) && window->IsShown();
}

// A module that IntValueModule::Of does not turn into an int module counts as 0, so a requirement
// on it shows as nothing owned.
int32_t HudModuleValue(NationModule* module)
{
    IntValueModule* values = IntValueModule::Of(module);
    return values != nullptr ? values->GetValue() : 0;
}
} // namespace

void GameHud::Awake()
{
    SetInstance(this);
    HeadlessPlayOptions options;
    std::string error;
    // Options count only when the whole command line parsed. They can only switch the debug aids
    // on: an eventTestEnabled already set stays set without them.
    const bool parsed = HeadlessPlay::ParseOptions(scriptrt::GetCommandLineArguments(), options, error);
    if (parsed && options.debugEvents)
        eventTestEnabled = true;
    if (parsed && options.debugCheats && VantoEngine::IsAlive(frameRateMeter))
        frameRateMeter->SetActive(true);
}

void GameHud::OnDestroy()
{
    // The camera can outlive the HUD, and its event would then call a listener that is gone. A
    // destroyed camera needs no removal.
    if (VantoEngine::IsAlive(m_SelectionCamera))
        m_SelectionCamera->SelectionChanged.Remove(this, &MapSelectionChanged);
    m_SelectionCamera = nullptr;
    // Gone with a pausing dialog up (its scene torn down), the clock's hold the dialog took goes back
    // too, or no later window could stop the game.
    for (DialogBase* current : {currentUrgent, currentNormal})
        if (current != nullptr && current->GetPausesGame())
            if (GameClock* clock = HudClock())
                clock->GiveHold();
    currentUrgent = nullptr;
    currentNormal = nullptr;
    TimeControlBar::GiveButtonsHold(m_HoldsTimeButtons);
    // Another HUD may have registered itself in its Awake before this one is destroyed; clearing
    // without the check would wipe that newer entry.
    if (s_GameHud == this)
        s_GameHud = nullptr;
}

GameHud* GameHud::GetInstance()
{
    return VantoEngine::IsAlive(s_GameHud) ? s_GameHud : nullptr;
}

void GameHud::SetInstance(GameHud* hud)
{
    s_GameHud = hud;
}

// Static, so windows can ask for the colour without holding the HUD; with no live HUD the built-in
// defaults stand in for its configured colours.
VantoEngine::Color GameHud::RequirementColour(bool met)
{
    const GameHud* hud = GetInstance();
    if (hud == nullptr)
        return met ? kDefaultHaveColour : kDefaultLackColour;
    return met ? hud->haveColor : hud->lackColor;
}

void GameHud::SetRequirementColor(VantoEngine::UI::Text* label, bool met)
{
    if (VantoEngine::IsAlive(label))
        label->set_color(RequirementColour(met));
}

void GameHud::ShowRequirement(VantoEngine::UI::Text* label, int32_t have, int32_t need)
{
    if (!VantoEngine::IsAlive(label))
        return;
    // The colour is decided on the real amount, before the clamp below.
    SetRequirementColor(label, have >= need);
    // The shown amount is kept between 0 and the need: 12 of 5 reads as 5 against 5, and -3 of 5
    // as 0 against 5 in the lacking colour.
    const int32_t shown = std::max(0, std::min(have, need));
    label->set_text(ScreenText::Fill(kRequirementFormat, ScreenText::Chars(ScreenText::Number(shown)),
                                     ScreenText::Chars(ScreenText::Number(need))));
}

// The first need is measured against the treasury and the second against the primary module. A
// nation without a state set counts as having 0 in the treasury, while no nation at all leaves
// both labels as they were.
void GameHud::ShowRequirementPair(Nation* nation, VantoEngine::UI::Text* firstLabel, VantoEngine::UI::Text* secondLabel,
                                  int32_t first, int32_t second)
{
    if (nation == nullptr)
        return;
    const NationStateSet* set = nation->GetStateSet();
    ShowRequirement(firstLabel, set != nullptr ? HudModuleValue(set->GetTreasury()) : 0, first);
    ShowRequirement(secondLabel, HudModuleValue(nation->GetPrimaryModule()), second);
}

// Adds to the list rather than replacing it, so a second call over the same anchors would create a
// second set of widgets.
void GameHud::BuildWidgets()
{
    if (widgets == nullptr)
        widgets = scriptrt::List<HudWidget*>::New();
    for (int32_t i = 0; anchors != nullptr && i < anchors->Count(); ++i)
        if (HudWidgetAnchor* anchor = (*anchors)[i]; VantoEngine::IsAlive(anchor))
            if (HudWidget* widget = CreateWidget(anchor))
                widgets->Add(widget);
    // Runs after all widgets exist and sets each one's active state outright, whatever state its
    // prefab was saved in.
    for (int32_t i = 0; i < widgets->Count(); ++i)
        (*widgets)[i]->get_gameObject()->SetActive(!(*widgets)[i]->startsHidden);
    ListenToMapSelection();
}

// Called each frame, so it must cost little and never subscribe twice: it returns at once while
// the camera is the same. A destroyed camera is treated as none, which also drops the stale
// pointer.
void GameHud::ListenToMapSelection()
{
    const GameSession* session = GameSession::GetCurrent();
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    if (!VantoEngine::IsAlive(camera))
        camera = nullptr;
    if (camera == m_SelectionCamera)
        return;
    if (VantoEngine::IsAlive(m_SelectionCamera))
        m_SelectionCamera->SelectionChanged.Remove(this, &MapSelectionChanged);
    m_SelectionCamera = camera;
    if (camera != nullptr)
        camera->SelectionChanged.Add(this, &MapSelectionChanged);
}

void GameHud::MapSelectionChanged(scriptrt::ManagedObject* listener, ProvinceView* /*selected*/,
                                  ProvinceView* /*previous*/)
{
    auto* hud = static_cast<GameHud*>(listener);
    if (!VantoEngine::IsAlive(hud))
        return;
    const PanelManager* panels = PanelManager::GetInstance();
    MapActionMenu* own = panels != nullptr ? panels->GetProvinceRing() : nullptr;
    MapActionMenu* other = panels != nullptr ? panels->GetNationRing() : nullptr;
    // Read before OnMapFocus, which closes every ring; afterwards there would be no telling
    // whether one had been open.
    const bool menuOpen =
        (VantoEngine::IsAlive(own) && own->IsOpen()) || (VantoEngine::IsAlive(other) && other->IsOpen());
    hud->OnMapFocus(hud->m_SelectionCamera, menuOpen);
}

void GameHud::OpenFocusedNationMenu(bool closeOthers)
{
    if (PanelManager* panels = PanelManager::GetInstance())
        panels->ShowNationContextMenu(closeOthers);
}

// Closes the rings of the old selection, then brings the nation menu back for the new one only if
// a ring was open, so a plain selection opens nothing.
void GameHud::OnMapFocus(VantoEngine::Object* /*sender*/, bool reopen)
{
    MapActionMenu::CloseAll();
    if (reopen)
        OpenFocusedNationMenu(false);
}

HudWidget* GameHud::CreateWidget(HudWidgetAnchor* anchor)
{
    const int32_t kind = anchor->widgetKind;
    // The kind is an index into widgetPrefabs: with four prefabs, 0 to 3 are valid, while -1 and 4
    // are logged and make no widget.
    if (widgetPrefabs == nullptr || kind < 0 || kind >= widgetPrefabs->Count())
    {
        GameLog::Error(std::string(Keys::kHudWidgetKindError) + std::to_string(kind));
        return nullptr;
    }
    HudWidgetPrefab* holder = (*widgetPrefabs)[kind];
    if (holder == nullptr || !VantoEngine::IsAlive(holder->prefab))
        return nullptr;
    VantoEngine::GameObject* copy = WidgetKit::KitTools::AddChild(anchor->get_gameObject(), holder->prefab);
    auto* widget = copy->GetComponent<HudWidget>();
    if (!VantoEngine::IsAlive(widget))
        return nullptr;
    // Init comes before the widget joins the list, so Refresh never reaches a widget that has not
    // met its HUD.
    widget->Init(this);
    return widget;
}

// Places the dialog by its kind and opens nothing itself. Normal and urgent ones go to the back of
// their queue; the other two kinds go to the front of the urgent queue and may push out the one on
// screen.
void GameHud::EnqueueDialog(DialogBase* dialog)
{
    if (!VantoEngine::IsAlive(dialog))
        return;
    // A dialog waits once: queued twice (a second tap while it waits) it would open again after its close.
    const auto waiting = [dialog](const GameList<DialogBase*>& dialogs)
    { return std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end(); };
    if (waiting(m_NormalDialogs) || waiting(m_UrgentDialogs))
        return;
    const int32_t kind = dialog->GetKind();
    // An urgent dialog of kind kUrgentInFront is not pushed out; a newcomer then only waits at the
    // head of the queue.
    const bool interrupts =
        VantoEngine::IsAlive(currentUrgent) && currentUrgent->GetKind() != DialogBase::kUrgentInFront;
    switch (kind)
    {
    case DialogBase::kNormal:
        m_NormalDialogs.push_back(dialog);
        break;
    case DialogBase::kUrgent:
        m_UrgentDialogs.push_back(dialog);
        break;
    case DialogBase::kUrgentInFront:
    case DialogBase::kInterrupting:
        if (interrupts)
        {
            DialogBase* shown = currentUrgent;
            currentUrgent = nullptr;
            // Its holds go back now because ShowNext takes them afresh if the dialog opens again;
            // kept, they would be counted twice.
            ReleaseInterrupted(shown);
            // Its close would tell the queue about a dialog no longer current.
            shown->closeCallback = nullptr;
            shown->Hide();
            // Kind 2 puts the shown one back right behind itself; kind 3 discards it.
            if (kind == DialogBase::kUrgentInFront)
                m_UrgentDialogs.insert(m_UrgentDialogs.begin(), shown);
        }
        // Inserted last so that it ends up first. With S shown and A waiting, a kUrgentInFront
        // dialog D gives D, S, A, and a kInterrupting one gives D, A.
        m_UrgentDialogs.insert(m_UrgentDialogs.begin(), dialog);
        break;
    default:
        break;
    }
}

void GameHud::ReleaseInterrupted(DialogBase* dialog)
{
    if (dialog->GetPausesGame())
        if (GameClock* clock = HudClock())
            clock->GiveHold();
    TimeControlBar::GiveButtonsHold(m_HoldsTimeButtons);
}

// A destroyed dialog still leaves a non-null pointer, which tells it from an empty slot. Update
// must call this before ShowNext: a new dialog would overwrite the pointer, and the old one's hold
// on the clock would never be returned.
void GameHud::ReleaseIfDestroyed(DialogBase*& current)
{
    if (current == nullptr || VantoEngine::IsAlive(current))
        return;
    if (current->GetPausesGame())
        ReleaseInterrupted(current);
    current = nullptr;
}

// Touches only the queues, so a dialog already on screen stays there. Pointers are compared, so a
// destroyed dialog can be removed too.
void GameHud::RemoveWaitingDialog(const DialogBase* dialog)
{
    std::erase(m_NormalDialogs, dialog);
    std::erase(m_UrgentDialogs, dialog);
}

void GameHud::ShowNextUrgentDialog()
{
    ShowNext(m_UrgentDialogs, currentUrgent, true);
}

void GameHud::ShowNextNormalDialog()
{
    ShowNext(m_NormalDialogs, currentNormal, false);
}

void GameHud::ShowNext(GameList<DialogBase*>& dialogs, DialogBase*& current, bool urgent)
{
    // A dialog destroyed while it waited is skipped.
    while (!dialogs.empty() && !VantoEngine::IsAlive(dialogs.front()))
        dialogs.erase(dialogs.begin());
    if (dialogs.empty())
        return;
    DialogBase* dialog = dialogs.front();
    dialogs.erase(dialogs.begin());
    // The slot is filled before Open, so anything Open sets off already finds this dialog as the
    // current one.
    current = dialog;
    // Each slot has its own close callback, so that a close is reported for the right slot.
    dialog->Open(urgent ? DialogBase::Action<&GameHud::UrgentClosed>(this)
                        : DialogBase::Action<&GameHud::NormalClosed>(this));
    // Holds are taken only here, one on the clock per pausing dialog shown; every exit asks
    // GetPausesGame again to decide whether one is owed.
    if (dialog->GetPausesGame())
    {
        if (GameClock* clock = HudClock())
            clock->TakeHold();
        TimeControlBar::TakeButtonsHold(m_HoldsTimeButtons);
    }
}

void GameHud::OnDialogClosed(DialogBase*& current)
{
    if (!VantoEngine::IsAlive(current))
    {
        current = nullptr;
        return;
    }
    // The dialog's hold goes back: the clock runs again once no other window holds it, unless it stood
    // before the first hold.
    if (current->GetPausesGame())
        if (GameClock* clock = HudClock())
            clock->GiveHold();
    // With another dialog waiting in either queue, a dialog that does not ask for the clock to
    // resume leaves the buttons held, so the player cannot use them in the gap before the next one
    // opens.
    if (!current->ShouldResumeClock() && (!m_NormalDialogs.empty() || !m_UrgentDialogs.empty()))
    {
        // The next dialog follows with the buttons still held.
        current = nullptr;
        return;
    }
    TimeControlBar::GiveButtonsHold(m_HoldsTimeButtons);
    current = nullptr;
}

// A dialog still in its closing state keeps its slot blocked, so the next does not open over it.
// None at all, or a destroyed one, counts as gone.
bool GameHud::HasLeft(DialogBase* dialog)
{
    return !VantoEngine::IsAlive(dialog) || dialog->GetState() != DialogBase::kClosing;
}

// Looks at the slot only; urgent dialogs may still be waiting in the queue.
bool GameHud::HasNoUrgentDialog() const
{
    return !VantoEngine::IsAlive(currentUrgent);
}

bool GameHud::CanQuickSave()
{
    PanelManager* panels = PanelManager::GetInstance();
    if (VantoEngine::IsAlive(panels) &&
        (HudWindowShown(panels->GetSaveLoadWindow()) || HudWindowShown(panels->GetSavingNoticeWindow()) ||
         HudWindowShown(panels->GetPopupWindow())))
        return false;
    // Measured in unscaled time, so a changed time scale does not stretch the interval.
    return VantoEngine::Time::get_unscaledTime() - lastQuickSaveTime >= kQuickSaveInterval;
}

// True means that a save was started, not that it succeeded; Update uses it to decide whether the
// interval begins anew.
bool GameHud::QuickSave()
{
    GameSession* session = GameSession::GetCurrent();
    // Before play (the nation choice) or while a game loads there is no game of the player's to save.
    if (session == nullptr || session->GetGameState() != GameSession::kStatePlaying)
        return false;
    SaveGameManager* saves = session->GetSaveGames();
    if (saves == nullptr || !SceneFlow::HasInstance())
        return false;
    SaveSlot* slot = saves->GetOrCreateSlot(Keys::kQuickSaveSlotName);
    if (slot == nullptr)
    {
        GameLog::Error(std::string(Keys::kQuickSaveSlotInvalidError) + Keys::kQuickSaveSlotName);
        return false;
    }
    // Without a done callback, a failed save tells the player why through the popup.
    SceneFlow::GetInstance()->SaveWithScreenshot(slot, nullptr);
    return true;
}

// Looked up on first use and kept; if the kept one is destroyed, the next call asks the panel
// manager again.
ModalBackdrop* GameHud::GetModalBlocker()
{
    if (!VantoEngine::IsAlive(modalBlocker))
        if (PanelManager* panels = PanelManager::GetInstance(); VantoEngine::IsAlive(panels))
            modalBlocker = panels->GetModalBackdrop();
    return VantoEngine::IsAlive(modalBlocker) ? modalBlocker : nullptr;
}

void GameHud::OpenEventTestWindow()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetEventTriggerWindow() : nullptr;
    if (!VantoEngine::IsAlive(window))
        return;
    GameLog::Warning(Keys::kEventTestOpenedWarning);
    window->Show();
}

void GameHud::Update()
{
    // A game set up after the HUD started (or a new map) brings its own camera.
    ListenToMapSelection();
    // Held, the key saves again each interval; a press that started no save does not count as one.
    if (VantoEngine::Input::GetKey(static_cast<VantoEngine::KeyCode>(kQuickSaveKey)) && CanQuickSave() && QuickSave())
        lastQuickSaveTime = VantoEngine::Time::get_unscaledTime();
    if (eventTestEnabled && VantoEngine::Input::GetKeyUp(static_cast<VantoEngine::KeyCode>(kEventTestKey)))
        OpenEventTestWindow();
    // A dialog destroyed while up never closes: the pause and the buttons it took come back here.
    ReleaseIfDestroyed(currentUrgent);
    ReleaseIfDestroyed(currentNormal);
    // A slot left empty takes the next dialog of its queue.
    if (!VantoEngine::IsAlive(currentUrgent) && HasLeft(m_LeavingUrgent))
        ShowNextUrgentDialog();
    if (!VantoEngine::IsAlive(currentNormal) && HasLeft(m_LeavingNormal))
        ShowNextNormalDialog();
    if (VantoEngine::IsAlive(resourceHotkeys))
        resourceHotkeys->Update();
    // Inactive widgets are skipped, so one that starts hidden is not refreshed until something
    // activates it.
    for (int32_t i = 0; widgets != nullptr && i < widgets->Count(); ++i)
        if (HudWidget* widget = (*widgets)[i]; VantoEngine::IsAlive(widget) && widget->get_isActiveAndEnabled())
            widget->Refresh();
}

SCRIPTRT_CLASS(HudWidgetPrefab, "Game.dll", "Game", "HudWidgetPrefab", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("prefab", &HudWidgetPrefab::prefab);
}

// Members are registered under string names, which do not follow a rename in C++. The dialog
// queues and the two current slots are not registered as fields.
SCRIPTRT_CLASS(GameHud, "Game.dll", "Game", "GameHud", VantoEngine::NovaBehaviour)
{
    using Self = GameHud;
    c.AddField("haveColor", &Self::haveColor);
    c.AddField("lackColor", &Self::lackColor);
    c.AddField("eventTestEnabled", &Self::eventTestEnabled);
    c.AddField("frameRateMeter", &Self::frameRateMeter);
    c.AddField("anchors", &Self::anchors);
    c.AddField("widgetPrefabs", &Self::widgetPrefabs);
    c.AddField("resourceHotkeys", &Self::resourceHotkeys);
    c.AddField("firstDialog", &Self::firstDialog);
    c.AddField("secondDialog", &Self::secondDialog);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
