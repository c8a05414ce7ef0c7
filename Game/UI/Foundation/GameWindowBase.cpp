/*
 * Carries a window from waking to destruction. Wake registers it and prepares its controls,
 * StartRoutine waits for a session with a living clock before it joins the time group, and Show,
 * Hide and the clock's Tick then drive the content. Derived windows fill in the virtual hooks,
 * whose order is fixed here. The holds on the clock and the time buttons are remembered in flags,
 * so that OnDestroy can give back what is still held.
 */
#include "Game/UI/Foundation/GameWindowBase.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/QuickTapGuard.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
scriptrt::String* Decimal(int32_t value)
{
    return scriptrt::StringNew(std::to_string(value).c_str());
}

// Both numbers are handed to every format; one that has only "{0}" ignores the second, which is
// why it may be left at 0.
scriptrt::String* Badge(const char* format, int32_t first, int32_t second = 0)
{
    return ScreenText::Fill(format, ScreenText::Utf16(std::to_string(first)),
                            ScreenText::Utf16(std::to_string(second)));
}

// Compares by identity and gives -1 when the item is absent.
int32_t IndexOf(scriptrt::List<NationComponent*>& list, const NationComponent* item)
{
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list[i] == item)
            return i;
    return -1;
}

GameSession& RequireSession()
{
    return Checked::Ref(GameSession::GetCurrent(), "the current game session");
}

GameClock& RequireClock()
{
    return Checked::Ref(RequireSession().GetClock(), "the game clock");
}
} // namespace

void GameWindowBase::EquipControls()
{
    NationComponent::EquipSoundControls(get_gameObject());
}

void GameWindowBase::Wake()
{
    // AddItem may have made the list already, when an item registered before its window woke; that
    // list must be kept.
    if (items == nullptr)
        items = scriptrt::List<NationComponent*>::New();
    if (VantoEngine::IsAlive(PanelManager::GetInstance()))
    {
        // The flag tells StartRoutine that registration is done. Without a living panel manager it
        // stays false and the registration is made there instead.
        registered = true;
        RegisterWithPanelManager();
    }
    scriptrt::TypedArray<TutorialHighlight*>* highlights = GetComponentsInChildren<TutorialHighlight>(true);
    for (size_t i = 0; i < highlights->Length(); ++i)
        (*highlights)[i]->Init();
    PrepareWake();
    EquipControls();
    GameSession* session = GameSession::GetCurrent();
    // The offset is added to the present position, so running this twice would move the window
    // twice. A window without a root in its scene data is not moved, as its root is only filled in
    // by StartRoutine.
    if (session != nullptr && session->UsesTouchInput() && VantoEngine::IsAlive(root))
    {
        const ScenarioDefinition* scenario = session->GetCurrentScenario();
        if (scenario != nullptr && scenario->UsesTouchLayout())
        {
            VantoEngine::Transform* transform = root->get_transform();
            transform->set_localPosition(transform->get_localPosition() +
                                         VantoEngine::Vector3{touchOffsetX, 0.0f, 0.0f});
        }
    }
}

void GameWindowBase::Start()
{
    StartCoroutine(StartRoutine());
}

scriptrt::Enumerator GameWindowBase::StartRoutine()
{
    if (!registered)
        RegisterWithPanelManager();
    // Looks again at each fixed update until both the session and its clock exist. Nothing below
    // this loop, OnStart included, runs earlier.
    for (;;)
    {
        GameSession* session = GameSession::GetCurrent();
        if (session != nullptr && VantoEngine::IsAlive(session->GetClock()))
            break;
        co_yield VantoEngine::WaitForFixedUpdate::New();
    }
    // There is no yield between the check that ended the loop and this line, so the session and
    // clock can be used without another check.
    if (followsGameTime)
        GameSession::GetCurrent()->GetClock()->AddToTimeGroup(this, kTimeGroupId);
    OnStart();
    ApplyUIFont(get_transform());
    // Done after OnStart, which may therefore still choose a root of its own. Until a root is set,
    // IsShown answers true.
    if (!VantoEngine::IsAlive(root))
        root = get_gameObject();
    // Read after OnStart: a window that hides its root there is not standing.
    standing = IsShown();
    scrollViews = GetComponentsInChildren<VantoEngine::UI::ScrollRect>(true);
    PanelManager* panels = PanelManager::GetInstance();
    if (scrollViews->Length() > 0 && VantoEngine::IsAlive(panels))
    {
        const float sensitivity = Checked::Ref(panels->GetWindowQueue(), "the window queue").ScrollSensitivity();
        for (size_t i = 0; i < scrollViews->Length(); ++i)
            (*scrollViews)[i]->set_scrollSensitivity(sensitivity);
    }
}

void GameWindowBase::HoldTimeButtons()
{
    TimeControlBar::TakeButtonsHold(holdsTimeButtons);
}

void GameWindowBase::ReleaseTimeButtons()
{
    TimeControlBar::GiveButtonsHold(holdsTimeButtons);
}

void GameWindowBase::HoldClock()
{
    if (holdsClock)
        return;
    // The flag is set only after the hold is taken. If there is no clock this raises, the flag
    // stays false, and a later release gives nothing back.
    RequireClock().TakeHold();
    holdsClock = true;
}

void GameWindowBase::ReleaseClock()
{
    // The flag is cleared before anything else, so a release on closing followed by the one in
    // OnDestroy gives back a single hold, even when the clock has gone in between.
    if (!std::exchange(holdsClock, false))
        return;
    GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && VantoEngine::IsAlive(session->GetClock()))
        session->GetClock()->GiveHold();
}

void GameWindowBase::OnDestroy()
{
    // Gone while it stops the game, it gives the clock and the time bar back.
    ReleaseClock();
    ReleaseTimeButtons();
    // The session or its clock may be gone before the window is, so this asks for them without
    // raising.
    GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && VantoEngine::IsAlive(session->GetClock()))
        session->GetClock()->RemoveFromTimeGroup(this, kTimeGroupId);
}

// With a queue mode other than 0 the window is only handed to the queue, and none of the opening
// hooks run here. ShowWithCallback does not look at the mode and opens at once.
void GameWindowBase::Show()
{
    if (queueMode != 0)
    {
        PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
        Checked::Ref(panels.GetWindowQueue(), "the window queue").AddWindow(this);
        return;
    }
    ShowWithCallback(nullptr);
}

void GameWindowBase::ShowWithCallback(WindowCloseCallback* callback)
{
    // Before its content shows: a page of it may open the tree again.
    if (PanelManager* panels = PanelManager::GetInstance(); VantoEngine::IsAlive(panels))
        panels->UncoverOpeningWindow(this);
    // A callback still waiting from an earlier opening is replaced without being run; Show passes
    // null and so clears it.
    closeCallback = callback;
    OnShowing();
    PlayOpenSound();
    // The content is filled in while the root may still be hidden, so the window does not appear
    // with old content.
    RefreshContent();
    ShowRoot();
    MapActionMenu::CloseAll();
}

// There is no test for being shown: hiding a hidden window runs the hooks and the close sound
// again. The root is hidden before the callback or the queue hears of it, so either may open
// another window at once. A window with a callback does not tell the queue; one without a callback
// needs the panel manager and raises when it is missing.
void GameWindowBase::Hide()
{
    OnHiding();
    PlayCloseSound();
    HideRoot();
    if (WindowCloseCallback* callback = closeCallback)
    {
        // Cleared before the call: a callback that shows the window again keeps its new callback.
        closeCallback = nullptr;
        scriptrt::DelegateCall(callback);
        return;
    }
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    Checked::Ref(panels.GetWindowQueue(), "the window queue").NotifyWindowHidden(this);
}

void GameWindowBase::Toggle()
{
    if (IsShown())
        Hide();
    else
        Show();
}

void GameWindowBase::ShowRoot()
{
    if (VantoEngine::IsAlive(root))
        root->SetActive(true);
}

void GameWindowBase::HideRoot()
{
    if (!VantoEngine::IsAlive(root))
        return;
    // Must be read before the root is switched off. Hiding a root that is already inactive does
    // not count as a window closing.
    if (root->get_activeSelf())
        QuickTapGuard::NoteWindowClosed();
    root->SetActive(false);
}

void GameWindowBase::RefreshItems()
{
    // Tested once for the whole pass: an item that hides the window during its refresh does not
    // stop the items after it.
    if (!IsShown())
        return;
    RefreshContent();
    if (items == nullptr)
        return;
    // The index is moved on inside the body, and the count is read again on each pass because a
    // refresh may change the list.
    for (int32_t i = 0; i < items->Count();)
    {
        NationComponent* item = (*items)[i];
        const int32_t version = items->version;
        // A destroyed item is passed over but stays in the list until RemoveItem takes it out.
        if (VantoEngine::IsAlive(item))
        {
            item->Refresh();
            item->RefreshTooltip();
        }
        if (items->version == version)
        {
            ++i;
            continue;
        }
        // The refresh added or removed items (a row that leaves its window): go on after the item's place
        // now, or at the same index when it left, so that the items after it are not skipped.
        const int32_t at = IndexOf(*items, item);
        // Example with A, B, C at index 1: if B removes itself, C moves to 1 and the index stays.
        // If B removes A instead, B is now at 0 and the index becomes 1, which is C again.
        i = at >= 0 ? at + 1 : i;
    }
}

bool GameWindowBase::IsShown()
{
    // The root's own flag is read, so a window below an inactive parent still counts as shown.
    return !VantoEngine::IsAlive(root) || root->get_activeSelf();
}

void GameWindowBase::AddItem(NationComponent* item)
{
    if (items == nullptr)
        items = scriptrt::List<NationComponent*>::New();
    if (IndexOf(*items, item) < 0)
        items->Add(item);
}

void GameWindowBase::RemoveItem(NationComponent* item)
{
    if (items == nullptr)
        return;
    if (const int32_t at = IndexOf(*items, item); at >= 0)
        RemoveListItemAt(*items, at);
}

Nation* GameWindowBase::GetDisplayedNation()
{
    // Called only to raise when there is no session; its result is not needed.
    RequireSession();
    return Checked::Ref(GetSelectedNation(), "the shown-nation reader").GetShownNation(usePlayerNation);
}

Nation* GameWindowBase::GetPlayerNation()
{
    RequireSession();
    // Always asks for the player's nation, whatever usePlayerNation says.
    return Checked::Ref(GetSelectedNation(), "the shown-nation reader").GetShownNation(true);
}

ShownNationInfo* GameWindowBase::GetSelectedNation()
{
    return NationComponent::GetSelectedNation();
}

TooltipPanel* GameWindowBase::GetTooltipPanel()
{
    return NationComponent::GetTooltipPanel();
}

void GameWindowBase::HideWindowHolding(VantoEngine::Component& button, const GameWindowBase* opening)
{
    // The holder goes through its full Hide, so its own close callback runs as well.
    if (auto* holder = button.get_gameObject()->GetComponentInParent<GameWindowBase>();
        holder != nullptr && holder != opening)
        holder->Hide();
}

void GameWindowBase::ApplyUIFont(VantoEngine::Transform* transform)
{
    // A title's windows may wake before the session that lives beside them: their labels keep the font
    // they were built with, which is the session's default.
    GameSession* session = GameSession::GetCurrent();
    if (session == nullptr)
        return;
    ApplyUIFontOf(*session, Checked::Ref(transform, "the transform"));
}

// Goes through the whole subtree, each node before its children.
void GameWindowBase::ApplyUIFontOf(GameSession& session, VantoEngine::Transform& node)
{
    NationComponent::ApplyUiFontToObject(node.get_gameObject(), session);
    const int32_t count = node.get_childCount();
    for (int32_t i = 0; i < count; ++i)
        ApplyUIFontOf(session, Checked::Ref(node.GetChild(i), "the child"));
}

bool GameWindowBase::ShowBadgeParent(VantoEngine::UI::Text* label, bool shown)
{
    // The badge is the label's direct parent, so a label without a parent raises.
    VantoEngine::Transform* parent = Checked::Ref(label, "the badge label").get_transform()->get_parent();
    VantoEngine::GameObject* badge = Checked::Ref(parent, "the badge").get_gameObject();
    if (badge->get_activeSelf() != shown)
        badge->SetActive(shown);
    return shown;
}

void GameWindowBase::SetCountBadge(VantoEngine::UI::Text* label, int32_t count)
{
    // At zero the badge is hidden and its old text left alone. A negative count still shows, with
    // its minus sign.
    if (ShowBadgeParent(label, count != 0))
        label->set_text(Decimal(count));
}

void GameWindowBase::SetSignedCountBadge(VantoEngine::UI::Text* label, int32_t count, bool negative)
{
    // The flag flips the sign of the count: 4 with negative set reads "-4", and 4 without it reads
    // "4".
    if (ShowBadgeParent(label, count != 0))
        label->set_text(negative ? Badge(kBadgeNumberFormat, -count) : Decimal(count));
}

void GameWindowBase::SetRatioBadge(VantoEngine::UI::Text* label, int32_t needed, int32_t available, bool plain)
{
    const bool shown = ShowBadgeParent(label, needed != 0);
    // A plain badge ignores what is available. It sets white itself, since the label may still be
    // red from an earlier ratio, and it writes its text even when needed is 0 and the badge is
    // hidden.
    if (plain)
    {
        label->set_color(VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        label->set_text(Badge(kBadgeNumberFormat, needed));
        return;
    }
    if (!shown)
        return;
    label->set_color(available < needed ? VantoEngine::Color{1.0f, 0.0f, 0.0f, 1.0f}
                                        : VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    // The first number is capped at the need. With 5 needed, 2 available gives a red "2/5", and 9
    // available gives a white "5/5".
    label->set_text(Badge(kBadgeRatioFormat, std::min(available, needed), needed));
}

SCRIPTRT_CLASS(WindowCloseCallback, "Game.dll", "Game", "WindowCloseCallback", scriptrt::Delegate)
{
    c.Sealed();
    // The callback takes no arguments, so it is not told which window closed.
    scriptrt::DelegateSignature<void()>::Add(c);
}

SCRIPTRT_CLASS(GameWindowBase, "Game.dll", "Game", "GameWindowBase", TouchAlternativeBehaviour)
{
    using Self = GameWindowBase;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("queueMode", &Self::queueMode);
    c.AddField("canvasLayer", &Self::canvasLayer);
    c.AddField("sortOrder", &Self::sortOrder);
    c.AddField("sortGroup", &Self::sortGroup);
    c.AddField("pinned", &Self::pinned);
    c.AddField("pausesGame", &Self::pausesGame);
    c.AddField("closesOnEscape", &Self::closesOnEscape);
    c.AddField("locksQueue", &Self::locksQueue);
    c.AddField("usePlayerNation", &Self::usePlayerNation);
    c.AddField("root", &Self::root);
    c.AddField("followsGameTime", &Self::followsGameTime);
    c.AddField("mayOverlay", &Self::mayOverlay);
    c.AddField("touchOffsetX", &Self::touchOffsetX);
    c.AddMethod<&Self::Awake>("Awake", kHook);
    c.AddMethod<&Self::Start>("Start", kHook);
    // The engine's message is bound to the plain forwarding method, which calls the virtual
    // OnDestroy; a derived window's override is reached that way. Awake leads to Wake in the same
    // manner.
    c.AddMethod<&Self::OnDestroyMessage>("OnDestroy", kHook);
}
} // namespace Game
