#pragma once

// The popup and event windows on the windows' canvas: the popup window, the kit's hover tooltip window, the
// two event windows, the report window and the developer's event test window.

namespace VantoEngine
{
class Sprite;
class Transform;
} // namespace VantoEngine

namespace Game
{
class PopupWindow;
} // namespace Game

namespace Game::Authoring
{
class PopupsBuilder
{
public:
    static PopupWindow* BuildPopupWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildHoverTooltipWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildEventReportWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The window a report's alert opens: its title, its body and a close button.
    static void BuildReportWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    static void BuildScenarioEventPopup(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
    // The event test window that F9 opens with --debug-events (EventTestBuilder.cpp).
    static void BuildEventTestWindow(VantoEngine::Transform* canvas, VantoEngine::Sprite* sprite);
};
} // namespace Game::Authoring
