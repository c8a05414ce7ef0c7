/*
 * Brings up the game's canvases and carries out what concerns all windows at once: attaching them,
 * closing them, finding the topmost and opening the action ring for the focused nation. Awake sets
 * the instance, installs the screen hooks and copies the canvas prefabs; Start relies on those
 * copies to fit their scalers, tie the HUD to the map camera and show the first windows. Closing
 * and finding both gather windows from the HUD and the three canvases through CollectWindows. The
 * menu calls first take a snapshot of facts, then one overload decides from it and OpenNationMenu
 * acts.
 */
#include "Game/UI/Foundation/PanelManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/HeadlessPlay.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/ActionRing/MapActionButton.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/CanvasContentRoot.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Popups/EventReportWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Provinces/ProvinceListPanel.h"
#include "Game/UI/ScreenHooks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Layout/CanvasScaler.h"

namespace Game
{
namespace
{
// Returns null and leaves scaler as it was when there is no live prefab. A copy without a
// CanvasScaler sets scaler to null, which FitToTouch passes over.
VantoEngine::GameObject* InstantiateCanvas(VantoEngine::GameObject* prefab, VantoEngine::UI::CanvasScaler*& scaler)
{
    if (!VantoEngine::IsAlive(prefab))
        return nullptr;
    auto* instance = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(prefab);
    // A prefab kept in the scene sleeps; its copy is the live canvas.
    instance->SetActive(true);
    scaler = instance->GetComponent<VantoEngine::UI::CanvasScaler>();
    return instance;
}

// Negative reference sizes count as zero: -5 by 600 becomes 0 by 600.
void FitToTouch(VantoEngine::UI::CanvasScaler* scaler, const DisplaySettings& settings)
{
    if (!VantoEngine::IsAlive(scaler))
        return;
    PanelManager::FitToReference(
        scaler, {std::max(0.0f, settings.GetReferenceWidth()), std::max(0.0f, settings.GetReferenceHeight())});
}

} // namespace

// Needs a live scaler, as it is used unchecked. Expand lets the canvas grow beyond the reference
// on one axis instead of cutting it: a reference of 1000 by 500 on a 2000 by 2000 screen gives a
// scale of 2 and a canvas of 1000 by 1000.
void PanelManager::FitToReference(VantoEngine::UI::CanvasScaler* scaler, VantoEngine::Vector2 resolution)
{
    scaler->set_scaleMode(VantoEngine::UI::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution(resolution);
    scaler->set_screenMatchMode(VantoEngine::UI::ScreenMatchMode::Expand);
}

// True only if the command line parses and asks for headless play. Arguments that fail to parse
// count as play with screens, and the error text is dropped.
bool PanelManager::PlayedWithoutScreens()
{
    HeadlessPlayOptions options;
    std::string error;
    return HeadlessPlay::ParseOptions(scriptrt::GetCommandLineArguments(), options, error) && options.headless;
}

// The static pointer may outlast its object, so callers get null instead of a destroyed manager.
PanelManager* PanelManager::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

void PanelManager::Awake()
{
    // Set before the hooks and canvases, because components waking inside the copies may already
    // ask for the manager. If two managers wake, the later one is the instance.
    s_Instance = this;
    if (PlayedWithoutScreens())
        ScreenHooks::InstallMapOnly();
    else
        ScreenHooks::Install();
    // mainCanvas is the catalog component on the copy, not the object. Without a catalog it is
    // null, and the steps that use it are skipped.
    if (VantoEngine::GameObject* main = InstantiateCanvas(mainCanvasPrefab, mainCanvasScaler))
        mainCanvas = main->GetComponent<WindowCatalog>();
    secondCanvas = InstantiateCanvas(secondCanvasPrefab, secondCanvasScaler);
    thirdCanvas = InstantiateCanvas(thirdCanvasPrefab, thirdCanvasScaler);
    if (VantoEngine::IsAlive(mainCanvas))
    {
        WindowQueue* queue = mainCanvas->GetComponent<WindowQueue>();
        if (VantoEngine::IsAlive(queue))
            windowQueue = queue;
    }
}

void PanelManager::OnDestroy()
{
    // When a new manager wakes before the old one is destroyed, the instance is already the new
    // one. The old one must then leave the hooks and the pointer alone.
    if (s_Instance != this)
        return;
    ScreenHooks::Clear();
    s_Instance = nullptr;
}

void PanelManager::Start()
{
    // With no scaler from a main canvas copy, the one on the manager's own object is used, so
    // touch fitting still has something to work on.
    if (!VantoEngine::IsAlive(mainCanvasScaler))
        mainCanvasScaler = GetComponent<VantoEngine::UI::CanvasScaler>();
    GameSession* session = GameSession::GetCurrent();
    if (DisplaySettings::HasInstance() && session != nullptr && session->UsesTouchInput())
    {
        const DisplaySettings& settings = *DisplaySettings::GetInstance();
        for (VantoEngine::UI::CanvasScaler* scaler : {mainCanvasScaler, secondCanvasScaler, thirdCanvasScaler})
            FitToTouch(scaler, settings);
    }
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    if (VantoEngine::IsAlive(hudCanvas) && camera != nullptr)
    {
        hudCanvas->set_worldCamera(camera->GetCamera());
        hudCanvas->set_planeDistance(1.0f);
    }
    // A map that outlived the scene it started in made its markers under that scene's registry, and they
    // went with it: its views make them again under this one (a view with a live marker keeps it).
    if (MapModeController* controller = MapModeController::GetCurrent())
        for (ProvinceView* view : controller->GetViews())
            if (VantoEngine::IsAlive(view))
                view->MakeMarker();
    // Comes after the scalers are fitted, so the first windows open on canvases that already have
    // their final scale.
    if (VantoEngine::IsAlive(mainCanvas))
        mainCanvas->ShowFirstSet();
}

// The canvas must have been made in Awake: it goes through Checked::Ref before AttachTo gets to
// its own quiet return for a dead canvas.
void PanelManager::AttachToSecondCanvas(VantoEngine::GameObject* window)
{
    AttachTo(&Checked::Ref(secondCanvas, "the second canvas"), window);
}

void PanelManager::AttachToThirdCanvas(VantoEngine::GameObject* window)
{
    AttachTo(&Checked::Ref(thirdCanvas, "the third canvas"), window);
}

void PanelManager::AttachTo(VantoEngine::GameObject* canvas, VantoEngine::GameObject* window)
{
    if (!VantoEngine::IsAlive(window) || !VantoEngine::IsAlive(canvas))
        return;
    // Inactive children are searched too, so a content root that is switched off still takes the
    // window. Without one the window hangs directly under the canvas.
    CanvasContentRoot* content = canvas->GetComponentInChildren<CanvasContentRoot>(true);
    VantoEngine::Transform* parent = VantoEngine::IsAlive(content) ? content->get_transform() : canvas->get_transform();
    window->get_transform()->SetParent(parent);
    // SetParent keeps the size in the world by changing the local scale: under a canvas scaled by
    // 2, a window of scale 1 would end at 0.5. Setting it to 1 lets the window follow the canvas.
    window->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
}

void PanelManager::ShowGameWindows()
{
    if (VantoEngine::IsAlive(mainCanvas))
        mainCanvas->ShowSecondSet();
}

// Hides the shown windows that are not standing, on all four canvases. Waiting windows are dropped
// first, so that a hide does not bring up the next one in the queue.
void PanelManager::CloseGameWindows()
{
    if (VantoEngine::IsAlive(windowQueue))
        windowQueue->DropWaiting();
    // On the collected heap: the windows are held while their hides run.
    GameList<GameWindowBase*> windows;
    // Two loops because the HUD and main canvas are held as components, the other two as objects.
    for (VantoEngine::Component* canvas :
         {static_cast<VantoEngine::Component*>(hudCanvas), static_cast<VantoEngine::Component*>(mainCanvas)})
        if (VantoEngine::IsAlive(canvas))
            CollectWindows(canvas->get_gameObject(), windows);
    for (VantoEngine::GameObject* canvas : {secondCanvas, thirdCanvas})
        if (VantoEngine::IsAlive(canvas))
            CollectWindows(canvas, windows);
    // The windows that opened the backdrop close it; what stays open of it goes last.
    for (GameWindowBase* window : windows)
        if (VantoEngine::IsAlive(window) && window != ModalBackdropSlot && !window->IsStanding() && window->IsShown())
            window->Hide();
    // A window's close may have asked for the next one.
    if (VantoEngine::IsAlive(windowQueue))
        windowQueue->DropWaiting();
    // One Close may not be enough if several windows opened the backdrop. The loop ends only when
    // IsShown turns false, so repeated Close calls must get it there.
    if (VantoEngine::IsAlive(ModalBackdropSlot))
        while (ModalBackdropSlot->IsShown())
            ModalBackdropSlot->Close();
}

// Returns null if no window qualifies. Standing windows and the backdrop do not count.
GameWindowBase* PanelManager::TopOpenWindow()
{
    GameList<GameWindowBase*> windows;
    for (VantoEngine::Component* canvas :
         {static_cast<VantoEngine::Component*>(hudCanvas), static_cast<VantoEngine::Component*>(mainCanvas)})
        if (VantoEngine::IsAlive(canvas))
            CollectWindows(canvas->get_gameObject(), windows);
    for (VantoEngine::GameObject* canvas : {secondCanvas, thirdCanvas})
        if (VantoEngine::IsAlive(canvas))
            CollectWindows(canvas, windows);
    GameWindowBase* top = nullptr;
    for (GameWindowBase* window : windows)
    {
        // A window may report itself shown while a parent is inactive, hence the last test. The
        // root must be alive because the comparison below uses its transform.
        if (!VantoEngine::IsAlive(window) || window == ModalBackdropSlot || window->IsStanding() ||
            !VantoEngine::IsAlive(window->GetRoot()) || !window->IsShown() || !window->get_isActiveAndEnabled())
            continue;
        // Keeps the topmost so far. With A under B under C, collected as B, A, C, top goes from B
        // to C and A never replaces it.
        if (top == nullptr ||
            DrawOrder::IsDrawnUnder(top->GetRoot()->get_transform(), window->GetRoot()->get_transform()))
            top = window;
    }
    return top;
}

// Hides the window in ItemMapWindowSlot if it would cover the one being opened. If the opening
// window is drawn above it, both stay.
void PanelManager::UncoverOpeningWindow(GameWindowBase* opening)
{
    GameWindowBase* tree = ItemMapWindowSlot;
    // The backdrop only dims what lies under the window it opens for.
    if (!VantoEngine::IsAlive(tree) || !VantoEngine::IsAlive(opening) || tree == opening ||
        opening == ModalBackdropSlot || !tree->IsShown())
        return;
    if (DrawOrder::IsDrawnUnder(opening->get_transform(), tree->get_transform()))
        tree->Hide();
}

// Includes inactive windows, so callers must test IsShown themselves. It appends, which lets one
// list gather several canvases.
void PanelManager::CollectWindows(VantoEngine::GameObject* canvas, GameList<GameWindowBase*>& windows)
{
    scriptrt::TypedArray<GameWindowBase*>* found = canvas->GetComponentsInChildren<GameWindowBase>(true);
    for (size_t i = 0; i < found->Length(); ++i)
        windows.push_back((*found)[i]);
}

// Needs a current session. The pointer and screen centre facts are left at their defaults for the
// callers to fill in.
NationMenuFacts PanelManager::CurrentNationMenuFacts()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    NationMenuFacts facts;
    facts.gameState = session.GetGameState();
    MapCameraController* camera = session.GetMapCamera();
    facts.hasMapCamera = VantoEngine::IsAlive(camera);
    facts.focused = facts.hasMapCamera ? camera->GetFocusedNation() : nullptr;
    facts.player = session.GetPlayerNation();
    // Read only once the phase and the focus allow a menu: the queue must exist then.
    if (facts.gameState == GameSession::kStatePlaying && facts.focused != nullptr)
        facts.queueHasCurrentWindow = Checked::Ref(GetWindowQueue(), "the window queue").HasCurrentWindow();
    facts.backdropShown = VantoEngine::IsAlive(ModalBackdropSlot) && ModalBackdropSlot->IsShown();
    return facts;
}

void PanelManager::ShowNationContextMenu(bool closeOthers)
{
    NationMenuFacts facts = CurrentNationMenuFacts();
    // Where the pointer is now: the release that asks for the menu may have pressed in this same frame.
    MapCameraController* camera = GameSession::GetCurrent()->GetMapCamera();
    facts.pointerOverUi = facts.hasMapCamera && camera->IsInputOverUiNow();
    ShowNationContextMenu(facts, closeOthers);
}

// Does not ask where the pointer is, since the menu's place does not depend on it.
void PanelManager::ShowNationContextMenuAtScreenCentre(bool closeOthers)
{
    NationMenuFacts facts = CurrentNationMenuFacts();
    facts.atScreenCentre = true;
    ShowNationContextMenu(facts, closeOthers);
}

// Returns null when a fact forbids the menu. The mouse and screen are read only after the checks
// have passed.
MapActionMenu* PanelManager::ShowNationContextMenu(const NationMenuFacts& facts, bool closeOthers)
{
    if (facts.gameState != GameSession::kStatePlaying || facts.focused == nullptr || facts.queueHasCurrentWindow)
        return nullptr;
    if (!facts.hasMapCamera || facts.backdropShown || facts.pointerOverUi)
        return nullptr;
    // A screen of 1920 by 1080 gives 960, 540. The cast comes before the halving, so a width of
    // 1365 gives 682.5.
    const VantoEngine::Vector3 at =
        facts.atScreenCentre ? VantoEngine::Vector3{static_cast<float>(VantoEngine::Screen::get_width()) * 0.5f,
                                                    static_cast<float>(VantoEngine::Screen::get_height()) * 0.5f, 0.0f}
                             : VantoEngine::Input::get_mousePosition();
    return OpenNationMenu(closeOthers, facts.focused == facts.player, at);
}

MapActionMenu* PanelManager::OpenNationMenu(bool closeOthers, bool ownNation, VantoEngine::Vector3 at)
{
    if (closeOthers)
        MapActionMenu::CloseAll();
    // The province ring is required even when the nation ring is wanted, because HideAll is called
    // on it. By this point closeOthers has already taken effect.
    if (!VantoEngine::IsAlive(ProvinceRingSlot))
        return nullptr;
    ProvinceRingSlot->HideAll();
    // The player's own land gets the province ring, another nation's the nation ring.
    MapActionMenu* menu = ownNation ? ProvinceRingSlot : NationRingSlot;
    // A destroyed ring is passed on as null, so Checked::Ref sees it as missing and not as a
    // pointer that still looks valid.
    Checked::Ref(VantoEngine::IsAlive(menu) ? menu : nullptr, "the action ring").OpenAt(at.x, at.y, 0.0f);
    return menu;
}

SCRIPTRT_CLASS(PanelManager, "Game.dll", "Game", "PanelManager", VantoEngine::NovaBehaviour)
{
    using Self = PanelManager;
    c.AddField("hudCanvas", &Self::hudCanvas);
    c.AddField("mainCanvasPrefab", &Self::mainCanvasPrefab);
    c.AddField("secondCanvasPrefab", &Self::secondCanvasPrefab);
    c.AddField("thirdCanvasPrefab", &Self::thirdCanvasPrefab);
// An entry X in the slot list is registered as "X" and bound to the member XSlot, so a new slot
// needs only its entry there to be registered.
#define GAME_PANEL_SLOT_REGISTRATION(Name, Type) c.AddField(#Name, &Self::Name##Slot);
    GAME_PANEL_SLOTS(GAME_PANEL_SLOT_REGISTRATION)
#undef GAME_PANEL_SLOT_REGISTRATION
    c.AddMethod<&Self::Awake>("Awake");
    // The engine finds its messages by these strings, so they must keep the engine's spelling even
    // if a method is renamed.
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
