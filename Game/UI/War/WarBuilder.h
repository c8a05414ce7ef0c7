#pragma once

// The war screens: the declaration and its preview, the war notice with its deployment panels, the war
// window with the front action window over it, the army's window, and the war effort with its button and
// the war action result window.

#include <vector>

#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class UnitDeploymentPanel;
class WarEffortBatchIcon;
class WarDeclarationPreview;
class WarEffortWindow;
} // namespace Game

namespace Game::Authoring
{
class WarBuilder
{
public:
    // The war declaration behind the nation ring's war button (WarDeclarationBuilder.cpp).
    static void BuildWarDeclarationWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The dialog the declaration window's Confirm shows first (WarPreviewBuilder.cpp).
    static WarDeclarationPreview* BuildWarDeclarationPreview(VantoEngine::Transform* canvas,
                                                             VantoEngine::Sprite* sprite);
    // The war notice, its deployment panel and the unit amount window (WarNoticeBuilder.cpp).
    static void BuildWarNoticeWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // One side's deployment panel with its row prototype and its own unit amount window in the canvas.
    static UnitDeploymentPanel* BuildDeploymentPanel(const char* name, VantoEngine::Transform* parent,
                                                     VantoEngine::Rect rect, VantoEngine::Transform* canvas,
                                                     VantoEngine::Sprite* sprite);
    // The war window with its deployment and order panels, and the front action window over it
    // (WarWindowBuilder.cpp).
    static void BuildWarWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The army's window (its panels made at its start from two prefab lists) and the war marker layer
    // under the canvas, where it stays while the window is hidden.
    static void BuildWarModuleWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The war-effort window with the war overview, the HUD button that toggles it, and the war action
    // result window (WarEffortBuilder.cpp); the window adds the icons it draws to `icons`.
    static void BuildWarEffortWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite,
                                     std::vector<VantoEngine::Sprite*>& icons);
    // Beside the overview: the nations' ranking, the army's panel with its trade window, the item chips the
    // army waits for and the player's enemies (WarEffortSideBuilder.cpp); the first three join the window's
    // panels.
    static void BuildWarEffortSide(WarEffortWindow* window, VantoEngine::Transform* panel, VantoEngine::Sprite* sprite);
    static void BuildWarEffortButton(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
    // The HUD icon strip's icon of a running batch of the player's (asleep under `parent`).
    static WarEffortBatchIcon* BuildBatchIconTemplate(VantoEngine::Transform* parent, VantoEngine::Sprite* sprite);
    static void BuildWarActionResultWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The unit order window and the unit detail window (UnitScreensBuilder.cpp).
    static void BuildUnitWindows(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The army page of the category window: the unit list over the order queue, inside the area.
    static void BuildUnitsContent(VantoEngine::Transform* content, VantoEngine::Rect area, VantoEngine::Sprite* sprite);
    // The HUD's tray of the player's running orders, one widget-kit row each (UnitScreensBuilder.cpp).
    static void BuildUnitOrderTray(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
