#pragma once

// The game scene's HUD and windows, built as live objects: the UI object with the panel registry and
// its three canvas prefabs (the main one with the window catalogue, the window queue, the backdrop,
// the popup window and the queued windows), the HUD canvas with the time bar, the event system with
// the standalone input module, and the popup icon library. Objects are made asleep under an inactive
// holder; Activate wakes them as a scene load does. Each family declares its own builders in its
// `<Family>Builder.h`; Build calls them all.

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
class GameHud;
class MapModeWindow;
class PanelManager;
class TimeControlBar;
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
    // Destroys the roots, what the registry instantiated from them and the flat sprite with its texture, and
    // forgets them: nothing else holds them, and a second call must not reach objects the collector took.
    void Destroy();
};

class HudBuilder
{
public:
    static HudObjects Build();

    // The areas, each under the given parent.
    // The time bar and the category menu add the icons they draw to `icons`.
    static TimeControlBar* BuildTimeBar(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                        std::vector<VantoEngine::Sprite*>& icons);
    // The HUD's widget prefabs asleep beside their anchors, which the HUD makes its widgets at when it
    // starts: the spending stock beside the date (widget slot A); and the developer's resource shortcuts.
    static void BuildHudWidgets(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite, GameHud* hud);
    // The shown nation's figures in a row below the time bar, each explained part by part on hover
    // (FigureBarBuilder.cpp).
    static void BuildFigureBar(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
    static void BuildBackdrop(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The plate under the cluster of window buttons at the right edge, built before them so that it lies
    // under them (IconClusterBuilder.cpp); its rectangle in reference pixels from the bottom left.
    static void BuildIconClusterPlate(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite);
    static VantoEngine::Rect IconClusterRect();
    static void BuildTooltipPanel(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildQueuedWindows(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The slider of the windows' fade speed at the bottom right, its handler on the windows' canvas
    // (TweenSpeedBuilder.cpp).
    static void BuildTweenSpeedSlider(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The frame-rate meter at the bottom left, asleep: the HUD wakes it for a start with the developer's
    // cheats (DebugAidsBuilder.cpp).
    static void BuildFrameRateMeter(VantoEngine::Transform* hudCanvas, GameHud* hud);
    // The dialog that spends a chosen share of a nation's stock (AmountDialogBuilder.cpp).
    static void BuildAmountDialog(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The information card window and the HUD's cards (InfoCardBuilder.cpp).
    static void BuildInfoCards(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite,
                               std::vector<VantoEngine::Sprite*>& icons);
    // The category menu's tab row, its window and item templates and the screen-link registry
    // (CategoryMenuBuilder.cpp).
    static CategoryMenu* BuildCategoryMenu(VantoEngine::Transform* hudCanvas, VantoEngine::Sprite* sprite,
                                           std::vector<VantoEngine::Sprite*>& icons);
    static VantoEngine::Sprite* FlatSprite();
    // A sprite of one colour (the flat sprite is the white one).
    static VantoEngine::Sprite* SolidSprite(VantoEngine::Color colour, const char* name);
};
} // namespace Game::Authoring
