#pragma once

// The game scene's HUD and windows, built as live objects: the UI object with the panel registry and
// its three canvas prefabs (the main one with the window catalogue, the window queue, the backdrop,
// the popup window and the queued windows), the HUD canvas with the time bar, the event system with
// the standalone input module, and the popup icon library. Objects are made asleep under an inactive
// holder; Activate wakes them as a scene load does. One function per screen area, so a later screen
// adds its own beside them.

#include <vector>

#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class GameObject;
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class CategoryMenu;
class ItemModuleWindow;
class MapModeWindow;
class PanelManager;
class PopupWindow;
class TimeControlBar;
class UnitDeploymentPanel;
class WarDeclarationPreview;
} // namespace Game

namespace Game::Authoring
{
struct HudObjects
{
    // The scene's root objects, in waking order, and the canvas prefabs kept asleep beside them.
    std::vector<VantoEngine::GameObject*> roots;
    std::vector<VantoEngine::GameObject*> prefabs;
    PanelManager* panels = nullptr;
    TimeControlBar* timeBar = nullptr;
    MapModeWindow* mapModeWindow = nullptr;
    CategoryMenu* categoryMenu = nullptr;
    VantoEngine::GameObject* mainCanvasPrefab = nullptr;
    // The flat sprite every panel is drawn with, tinted from the palette.
    VantoEngine::Sprite* flatSprite = nullptr;
    // The drawn icons of the time bar, the map-mode strip and the category tabs: assets of their own too.
    std::vector<VantoEngine::Sprite*> icons;

    // Wakes the roots (the panel registry first, so windows find it).
    void Activate() const;
    // Destroys the roots, what the registry instantiated from them and the flat sprite with its texture.
    void Destroy() const;
};

class HudBuilder
{
public:
    static HudObjects Build();

    // The areas, each under the given parent.
    // These three add the icons they draw to `icons`.
    static TimeControlBar* BuildTimeBar(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                        std::vector<VantoEngine::Sprite*>& icons);
    static MapModeWindow* BuildMapModeWindow(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                             std::vector<VantoEngine::Sprite*>& icons);
    static PopupWindow* BuildPopupWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildBackdrop(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildTooltipPanel(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildQueuedWindows(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // One tray of alerts per channel at the right edge (NotificationsBuilder.cpp); adds the icons it draws.
    static void BuildNotificationTrays(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                       std::vector<VantoEngine::Sprite*>& icons);
    // The slider of the windows' fade speed at the bottom right, its handler on the windows' canvas
    // (TweenSpeedBuilder.cpp).
    static void BuildTweenSpeedSlider(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The kit's hover tooltip window and the two event windows (PopupsBuilder.cpp).
    static void BuildHoverTooltipWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildEventReportWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildScenarioEventPopup(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The province choice, the nation picker and the province release window (ProvincesBuilder.cpp).
    static void BuildMapPickWindows(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The national project window with its row prototypes (ProjectsBuilder.cpp).
    static void BuildProjectWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The tutorial window and the screen registry it registers with (TutorialsBuilder.cpp).
    static void BuildTutorialWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The dialog that spends a chosen share of a nation's stock (AmountDialogBuilder.cpp).
    static void BuildAmountDialog(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The nation record window with its three choice panels (NationRecordBuilder.cpp).
    static void BuildNationRecordWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The war notice, its deployment panel and the unit amount window (WarNoticeBuilder.cpp).
    static void BuildWarNoticeWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // One side's deployment panel with its row prototype and its own unit amount window in the canvas.
    static UnitDeploymentPanel* BuildDeploymentPanel(const char* name, VantoEngine::Transform* parent,
                                                     VantoEngine::Rect rect, VantoEngine::Transform* canvas,
                                                     VantoEngine::Sprite* sprite);
    // The war window with its deployment and order panels, and the front action window over it
    // (WarWindowBuilder.cpp).
    static void BuildWarWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The peace window with its tabs and term row template, and the province pick window
    // (PeaceBuilder.cpp).
    static void BuildPeaceWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The army's window (its panels made at its start from two prefab lists) and the war marker layer
    // under the canvas, where it stays while the window is hidden.
    static void BuildWarModuleWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The category menu's tab row, its window and item templates and the screen-link registry
    // (CategoryMenuBuilder.cpp).
    static CategoryMenu* BuildCategoryMenu(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                           std::vector<VantoEngine::Sprite*>& icons);
    // The player's item list window (ItemModuleBuilder.cpp).
    static ItemModuleWindow* BuildItemModuleWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The item request window and the item dependents window (ItemRequestBuilder.cpp).
    static void BuildItemRequestWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildItemDependentsWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildResolutionConfirmWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The saving notice (SaveLoadBuilder.cpp).
    static void BuildSavingNoticeWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The war-effort window with the war overview, the HUD button that toggles it, and the war action
    // result window (WarEffortBuilder.cpp); the window adds the icons it draws to `icons`.
    static void BuildWarEffortWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite,
                                     std::vector<VantoEngine::Sprite*>& icons);
    static void BuildWarEffortButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
    static void BuildWarActionResultWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The Stages screen: the player's stage over the ladder's action cards (StagesBuilder.cpp).
    static void BuildStagesWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The nation and province action rings in the HUD canvas (ActionRingBuilder.cpp); the rings add the
    // icons they draw to `icons`.
    static void BuildActionRings(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                 std::vector<VantoEngine::Sprite*>& icons);
    // The windows behind the nation ring's buttons: the war declaration (WarDeclarationBuilder.cpp) and the
    // bloc proposal dialog (BlocsBuilder.cpp).
    static void BuildWarDeclarationWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildBlocProposalWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The dialog the declaration window's Confirm shows first (WarPreviewBuilder.cpp).
    static WarDeclarationPreview* BuildWarDeclarationPreview(VantoEngine::Transform* canvas,
                                                             VantoEngine::Sprite* sprite);
    // The developer's event test window that F9 opens with --debug-events (EventTestBuilder.cpp).
    static void BuildEventTestWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The item tree window with its tab, page view and job slot bar (ItemTreeBuilder.cpp).
    static void BuildItemTreeWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static VantoEngine::Sprite* FlatSprite();
    // A sprite of one colour (the flat sprite is the white one).
    static VantoEngine::Sprite* SolidSprite(VantoEngine::Color colour, const char* name);
};
} // namespace Game::Authoring
