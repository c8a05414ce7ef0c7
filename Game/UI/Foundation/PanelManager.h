#pragma once

// The one place through which the game's code reaches its windows: it builds the three UI canvases
// from their prefabs at wake (the main canvas with the window catalogue and the window queue), holds
// one slot per window or panel (filled by each window as it wakes), parents windows under the second
// or third canvas, fits the canvases to touch input and the HUD canvas to the map camera at start,
// switches the catalogue to its second set when play starts, and shows the nation context menu. The
// model's screen hooks are installed while it lives.
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/PanelSlots.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class Canvas;
class GameObject;
namespace UI
{
class CanvasScaler;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class EventReportWindow;
class GameWindowBase;
class ModalBackdrop;
class Nation;
class NationComponent;
class MapActionButton;
class MapActionMenu;
class PopupWindow;
class ProvinceListPanel;
class TooltipPanel;
class WindowCatalog;
class WindowQueue;

// What the nation context menu depends on, read from the session, the queue, the backdrop and the
// pointer when it is asked for.
struct NationMenuFacts
{
    int32_t gameState = 0;
    Nation* focused = nullptr;
    Nation* player = nullptr;
    bool queueHasCurrentWindow = false;
    bool hasMapCamera = false;
    bool backdropShown = false;
    bool pointerOverUi = false;
    // Opens at the screen's centre instead of at the pointer.
    bool atScreenCentre = false;
};

class PanelManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PanelManager)
public:
    // Scales the canvas with the screen so that the whole reference resolution fits in it: the screens
    // are laid out on the reference, and at another aspect the canvas grows along one side instead of
    // cutting the reference's top or right off.
    static void FitToReference(VantoEngine::UI::CanvasScaler* scaler, VantoEngine::Vector2 resolution);

    // Scene data.
    VantoEngine::Canvas* hudCanvas = nullptr;
    VantoEngine::GameObject* mainCanvasPrefab = nullptr;
    VantoEngine::GameObject* secondCanvasPrefab = nullptr;
    VantoEngine::GameObject* thirdCanvasPrefab = nullptr;
    // State.
    VantoEngine::UI::CanvasScaler* mainCanvasScaler = nullptr;
    VantoEngine::UI::CanvasScaler* secondCanvasScaler = nullptr;
    VantoEngine::UI::CanvasScaler* thirdCanvasScaler = nullptr;
    VantoEngine::GameObject* secondCanvas = nullptr;
    VantoEngine::GameObject* thirdCanvas = nullptr;
    WindowCatalog* mainCanvas = nullptr;
    WindowQueue* windowQueue = nullptr;
#define GAME_PANEL_SLOT_FIELD(Name, Type) Type* Name##Slot = nullptr;
    GAME_PANEL_SLOTS(GAME_PANEL_SLOT_FIELD)
#undef GAME_PANEL_SLOT_FIELD

    // Engine messages.
    void Awake();
    void Start();
    // The model's screen hooks go with the registry.
    void OnDestroy();

    // The registry or none.
    static PanelManager* GetInstance();
    // A game played headless for a count of days is played without screens: the model gives the answers
    // it gives when no window exists, so that its days hash as those of a game that has no screens at all.
    static bool PlayedWithoutScreens();
    static void SetInstance(PanelManager* instance)
    {
        s_Instance = instance;
    }

#define GAME_PANEL_SLOT_ACCESSORS(Name, Type)                                                                          \
    Type* Get##Name() const                                                                                            \
    {                                                                                                                  \
        return Name##Slot;                                                                                             \
    }                                                                                                                  \
    void Set##Name(Type* value)                                                                                        \
    {                                                                                                                  \
        Name##Slot = value;                                                                                            \
    }
    GAME_PANEL_SLOTS(GAME_PANEL_SLOT_ACCESSORS)
#undef GAME_PANEL_SLOT_ACCESSORS

    VantoEngine::UI::CanvasScaler* GetMainCanvasScaler() const
    {
        return mainCanvasScaler;
    }
    WindowCatalog* GetMainCanvas() const
    {
        return mainCanvas;
    }
    VantoEngine::GameObject* GetSecondCanvas() const
    {
        return secondCanvas;
    }
    VantoEngine::GameObject* GetThirdCanvas() const
    {
        return thirdCanvas;
    }
    WindowQueue* GetWindowQueue() const
    {
        return windowQueue;
    }
    VantoEngine::Canvas* GetHudCanvas() const
    {
        return hudCanvas;
    }

    // Under the canvas's content root (the canvas itself without one), at local scale one.
    void AttachToSecondCanvas(VantoEngine::GameObject* window);
    void AttachToThirdCanvas(VantoEngine::GameObject* window);
    void ShowGameWindows();
    // Before a load replaces the running game: the queue's lines go unshown and every shown window but
    // the HUD's standing ones closes (each bound anew by whatever opens it again). The standing windows
    // stay and follow the loaded game from their next refresh.
    void CloseGameWindows();
    // The open window drawn over every other open one, the HUD's standing windows and the backdrop left
    // out; none when nothing is open.
    GameWindowBase* TopOpenWindow();
    // The item tree fills the screen over the map: a window opening under it (a HUD tab's, the item
    // window) would open unseen, so the tree closes for it.
    void UncoverOpeningWindow(GameWindowBase* opening);
    // The player's or the other nation's menu at the pointer, while a game is in progress, a nation is
    // focused and nothing modal or the UI is under the pointer.
    void ShowNationContextMenu(bool closeOthers);
    // The same at the screen's centre, wherever the pointer is (the menu key over the HUD).
    void ShowNationContextMenuAtScreenCentre(bool closeOthers);
    // The same over facts already read; gives the menu shown, or none. Every road to a nation's menu
    // (the map's menu key, double tap and right button, the HUD's focus change) ends here.
    MapActionMenu* ShowNationContextMenu(const NationMenuFacts& facts, bool closeOthers);

private:
    static void CollectWindows(VantoEngine::GameObject* canvas, GameList<GameWindowBase*>& windows);
    // The session's phase, focus, player, queue and backdrop as a menu needs them; the pointer not read.
    NationMenuFacts CurrentNationMenuFacts();
    static void AttachTo(VantoEngine::GameObject* canvas, VantoEngine::GameObject* window);
    // The player's ring (the province ring) or another nation's at the screen point, the others closed
    // first when asked and the player's ring's buttons always.
    MapActionMenu* OpenNationMenu(bool closeOthers, bool ownNation, VantoEngine::Vector3 at);
    static inline PanelManager* s_Instance = nullptr;
};
} // namespace Game
